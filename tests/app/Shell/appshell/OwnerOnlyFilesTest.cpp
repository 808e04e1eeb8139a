// Under a umask of 000 every file and folder Qiro writes is the owner's
// alone: through the real shell (the store folder and the folder made above
// it, the store, its backups, the view preferences, the window's place, the
// calendar preference, the voice file, the settings file, Qt's cache folders)
// and through the login item's autostart writer (the config folder and the
// autostart folder it makes, and the entry whose Exec= line runs at login).

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Page/Page.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Platform/LoginItem.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Store/Store.h"

#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace qiro {
namespace {

constexpr int kShellPatience = 10000;

// The process umask for one scope.
class ProcessUmask {
public:
    explicit ProcessUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ProcessUmask() { ::umask(m_previous); }
    ProcessUmask(const ProcessUmask&) = delete;
    ProcessUmask& operator=(const ProcessUmask&) = delete;

private:
    mode_t m_previous;
};

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Every file and folder below `folder` (itself included) whose mode is not
// 0600 for a file or 0700 for a folder, as "path 0644".
QStringList notOwnerOnly(const QString& folder) {
    QStringList wrong;
    const auto check = [&](const QString& path) {
        const QFileInfo info(path);
        const int expected = info.isDir() ? 0700 : 0600;
        const int mode = modeOf(path);
        if (mode != expected)
            wrong << path + QStringLiteral(" 0") + QString::number(mode, 8);
    };
    check(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    return wrong;
}

class OwnerOnlyFiles : public test::ShellFixture {};

TEST_F(OwnerOnlyFiles, EverythingTheShellWritesIsOwnerOnlyUnderAnOpenUmask) {
    const QString cacheHome = scratch.filePath(QStringLiteral("cache"));
    test::ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString stores = scratch.filePath(QStringLiteral("stores"));
    ASSERT_FALSE(QFileInfo::exists(stores));
    ProcessUmask open(0);

    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kShellPatience));
    AppModel& model = *shell->model();
    Store& store = *shell->store();

    // The store, a backup, the view preferences and the voice file.
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Pay rent")));
    store.backupNow();
    model.page()->setPlanHidden(!model.page()->planHidden());
    (void)TalkInstructions::readVoicePreferences(TalkInstructions::voiceFileFor(storeFolder + QStringLiteral("/store.views.json")));
    // The calendar, attached as on the owner's own store: its preference file
    // and the settings file holding the folder.
    const QString calendars = scratch.filePath(QStringLiteral("calendars"));
    ASSERT_TRUE(QDir().mkpath(calendars));
    ASSERT_EQ(::chmod(QFile::encodeName(calendars).constData(), 0700), 0);  // the test's own
    QSettings().setValue(QStringLiteral("calendar/folder"), calendars);
    shell->steps().attachCalendar();
    CalendarIntegration& calendar = *model.dayPlanner()->calendar();
    calendar.setEnabledToday(true);
    ASSERT_TRUE(calendar.enabled());
    // Quitting keeps the window's place.
    window->resize(900, 640);
    QTimer::singleShot(0, shell.get(), [&] { shell->quit(AppShell::QuitSource::command); });
    EXPECT_EQ(runUntilQuit(), 0);
    shell.reset();

    ASSERT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.window.json")));
    ASSERT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.calendar.json")));
    ASSERT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.json")));
    ASSERT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/talk-instructions.md")));
    EXPECT_EQ(notOwnerOnly(stores).join(u'\n').toStdString(), "");

    // Qt's cache folders: what Qt puts in them is the owner's through them.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString shaders = cacheHome + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi();
    for (const QString& folder : {cacheHome, own, own + QStringLiteral("/qmlcache"), shaders})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();

    // The settings file, when this process keeps it in this test's config
    // folder (Qt picks it once a process; the journey at an open umask
    // checks it in every run).
    const QString settings = QSettings().fileName();
    if (settings.startsWith(scratch.path())) {
        ASSERT_TRUE(QFileInfo::exists(settings));
        EXPECT_EQ(modeOf(settings), 0600) << settings.toStdString();
        EXPECT_EQ(modeOf(QFileInfo(settings).absolutePath()), 0700);
    }
}

TEST_F(OwnerOnlyFiles, TheLoginItemAndTheFoldersItMakesAreOwnerOnlyUnderAnOpenUmask) {
    const QString config = scratch.filePath(QStringLiteral("fresh/config"));
    test::ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(config));
    ProcessUmask open(0);
    const std::unique_ptr<LoginItem> item = LoginItem::createDefault();
    ASSERT_TRUE(item->setRegistered(true));
    ASSERT_TRUE(item->isRegistered());
    const QString entry = config + QStringLiteral("/autostart/com.fernwick.qiro.desktop");
    ASSERT_TRUE(QFileInfo::exists(entry));
    EXPECT_EQ(notOwnerOnly(scratch.filePath(QStringLiteral("fresh"))).join(u'\n').toStdString(), "");

    // Written again over an entry an older version left open: owner-only.
    ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), 0666), 0);
    ASSERT_TRUE(item->setRegistered(true));
    EXPECT_EQ(modeOf(entry), 0600);
}

}  // namespace
}  // namespace qiro
