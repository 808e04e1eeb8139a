// Test entry for the design tests: a QGuiApplication (offscreen, software
// scene graph, so grabbed pixels are the same everywhere), the kit's style,
// pinned words, and a desktop that offers no appearance, so no test reads
// the real desktop's settings.

#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Platform/DesktopAppearance.h"

#include "support/QmlWarningGuard.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <gmock/gmock.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleMock(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QGuiApplication app(argc, argv);
    qiro::testsupport::installQmlWarningGuard();
    qiro::configureDesignStyle();
    qiro::text::setCollationLocale(QStringLiteral("en_US"));
    qiro::DesktopAppearance quietDesktop;
    qiro::DesktopAppearance::install(&quietDesktop);
    const int result = RUN_ALL_TESTS();
    qiro::DesktopAppearance::install(nullptr);
    return result;
}
