// Test entry for the application tests: they need a QGuiApplication, which
// gtest_main does not make.

#include "Qiro/Shell/AppShell.h"

#include "support/QmlWarningGuard.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <gmock/gmock.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleMock(&argc, argv);
    // The cases that only take pictures for a person are disabled, so a run
    // without pictures neither runs nor skips them; asked for pictures, the
    // program runs them too.
    if (!qEnvironmentVariableIsEmpty("QIRO_SHOTS_DIR"))
        ::testing::GTEST_FLAG(also_run_disabled_tests) = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The software scene graph paints the same pixels on every machine and
    // needs no GPU, so tests can read colours back from a grabbed window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QGuiApplication app(argc, argv);
    qiro::testsupport::installQmlWarningGuard();
    qiro::AppShell::configureApplication();
    return RUN_ALL_TESTS();
}
