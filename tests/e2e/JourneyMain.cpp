// Entry of the journeys: a Qt event loop for the accessibility bus and the
// processes, and the desktop torn down once every journey ran.

#include "Desktop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    qiro::e2e::Desktop::shutDown();
    return result;
}
