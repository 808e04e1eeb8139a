#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/WindowState/WindowState.h"

#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace qiro::test {

ShellFixture::ShellFixture()
    : storeFolder(scratch.filePath(QStringLiteral("stores/work"))),
      storeFile(storeFolder + QStringLiteral("/store.json")) {
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    storeEnv = std::make_unique<ScopedEnv>("QIRO_STORE", QFile::encodeName(storeFile));
    runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
}

std::unique_ptr<AppShell> ShellFixture::makeShell(const QStringList& arguments, bool trayAvailable) {
    return std::make_unique<AppShell>(LaunchOptions::parse(QStringList{QStringLiteral("qiro")} + arguments),
                                      fakes.services(startTime(), trayAvailable));
}

std::unique_ptr<AppShell> ShellFixture::startShell(const QStringList& arguments, bool trayAvailable) {
    auto shell = makeShell(arguments, trayAvailable);
    shell->start();
    return shell;
}

std::unique_ptr<AppShell> ShellFixture::startReturningShell(QSize size, int patienceMs) {
    returningUser();
    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        ADD_FAILURE() << "the window did not show";
        return nullptr;
    }
    if (size.isValid())
        window->resize(size);
    if (!QTest::qWaitFor([&] { return shell->model()->windowState()->isInteractive(); }, patienceMs)) {
        ADD_FAILURE() << "the window never took input";
        return nullptr;
    }
    return shell;
}

void ShellFixture::returningUser() {
    QDir().mkpath(storeFolder);
    QFile views(storeFolder + QStringLiteral("/store.views.json"));
    ASSERT_TRUE(views.open(QIODevice::WriteOnly));
    views.write("{}");
}

QQuickItem* ShellFixture::findItem(QQuickWindow& window, const QString& objectName) {
    // Popups (dialogs) live in the overlay, which hangs below the content item's parent.
    QQuickItem* root = window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
    return test::findItem(root, objectName);
}

void ShellFixture::shoot(AppShell& shell, const QString& name) {
    const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
    if (folder.isEmpty() || !shell.mainWindow() || !shell.tokens())
        return;
    QDir().mkpath(folder);
    const bool wasDark = shell.tokens()->dark();
    for (const bool dark : {false, true}) {
        shell.tokens()->setDark(dark);
        shell.mainWindow()->grabWindow().save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    }
    shell.tokens()->setDark(wasDark);
}

int ShellFixture::runUntilQuit() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    return QCoreApplication::exec();
}

}  // namespace qiro::test
