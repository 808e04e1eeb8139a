// Entry of the journeys: a loopback of their own where the system allows it,
// a Qt event loop for the accessibility bus and the processes, and the
// desktop torn down once every journey ran.

#include "Desktop.h"
#include "PrivateNetwork.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    // First: every thread and process made later shares the namespace.
    QString why;
    if (!qiro::e2e::enterPrivateNetwork(&why))
        std::fprintf(stderr, "journeys on the machine's network (%s)\n", qPrintable(why));
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    qiro::e2e::Desktop::shutDown();
    return result;
}
