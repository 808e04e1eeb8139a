// The view preferences between the model and its files: the restore after the
// first frame and its merge, the save chain, the quit-time finish, and the
// mended faults (a save before the restore, bad values, unreadable files,
// silent failures, owner-only files).

#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Preferences/ViewPreferenceJobs.h"
#include "Qiro/Preferences/ViewPreferences.h"
#include "Qiro/Preferences/ViewPreferencesFiles.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "app/support/ModelRig.h"
#include "support/PlainFileAccess.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Preferences/LaunchPreferences.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/Saving/WindowNotices.h"
#include "QiroCore/Assistant/TalkArchive.h"
#include "Qiro/WindowState/WindowState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <mutex>
#include <sys/stat.h>

namespace qiro {
namespace {

using test::ModelRig;
using test::RecordingFiles;
using Kind = Destination::Kind;

const QUuid kA = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-00000000000a}"));

QList<QUuid> ids(int count) {
    QList<QUuid> out;
    for (int i = 0; i < count; ++i)
        out << QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i + 1, 12, 10, QLatin1Char('0')));
    return out;
}

// Collects the warnings of the views category while it lives.
class ViewsLog {
public:
    ViewsLog() {
        std::lock_guard lock(mutex());
        lines().clear();
        m_previous = qInstallMessageHandler(&ViewsLog::handle);
    }
    ~ViewsLog() { qInstallMessageHandler(m_previous); }
    QStringList taken() const {
        std::lock_guard lock(mutex());
        return lines();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (!context.category || QLatin1String(context.category) != QLatin1String("com.fernwick.qiro.views"))
            return;
        std::lock_guard lock(mutex());
        lines() << message;
    }
    QtMessageHandler m_previous;
};

class ViewPreferencesFiles : public ::testing::Test {
protected:
    QString file() const { return folder.filePath(QStringLiteral("store.views.json")); }

    void writeFile(const QByteArray& data) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    QByteArray readFile() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ViewPreferences onDisk() const {
        const std::optional<DecodedViewPreferences> d = decodeViewPreferences(readFile());
        EXPECT_TRUE(d);
        return d ? d->record : ViewPreferences();
    }

    void start() {
        ModelRig::Options options;
        options.viewsFile = file();
        options.viewPreferenceFiles = files;
        options.document = document;
        rig = std::make_unique<ModelRig>(options);
    }
    AppModel& model() { return *rig->model; }
    void drain() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig->model->preferences()->idle(); }, 10000));
    }
    // The first frame, 0.1 seconds on: the model becomes interactive and restores.
    void firstFrame() {
        model().windowState()->noteFirstFrame();
        rig->advance(0.1);
        ASSERT_TRUE(model().windowState()->isInteractive());
        drain();
    }

    QTemporaryDir folder;
    std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
    Snapshot document;
    std::unique_ptr<ModelRig> rig;
};

// MARK: Restore and merge

TEST_F(ViewPreferencesFiles, TheRestoreMergesAndLiveValuesWin) {
    ViewPreferences stored;
    PageViewOptions fileInbox;
    fileInbox.sort = PageViewOptions::Sort::name;
    PageViewOptions fileToday;
    fileToday.layout = ProjectLayout::board;
    stored.options = {{QStringLiteral("inbox"), fileInbox}, {QStringLiteral("today"), fileToday}};
    SavedFilter fileFilter;
    fileFilter.id = QUuid::createUuid();
    fileFilter.name = QStringLiteral("From the file");
    stored.filters = {fileFilter};
    const QList<QUuid> n = ids(10);  // A = n[0], B = n[1], ... J = n[9]
    stored.recentTasks = n.mid(1, 9);
    writeFile(stored.encode());
    start();

    PageViewOptions liveInbox;
    liveInbox.sort = PageViewOptions::Sort::priority;
    model().page()->setViewOptions({{QStringLiteral("inbox"), liveInbox}});
    SavedFilter liveFilter;
    liveFilter.id = QUuid::createUuid();
    model().page()->setSavedFilters({liveFilter});
    model().preferences()->setRecentTaskIDs({n[0], n[1]});
    firstFrame();

    EXPECT_EQ(model().preferences()->recentTaskIDs(), n.mid(0, 8)) << "[A, B] with [B...J] gives [A...H]";
    EXPECT_EQ(model().page()->viewOptions().value(QStringLiteral("inbox")), liveInbox) << "live options win";
    EXPECT_EQ(model().page()->viewOptions().value(QStringLiteral("today")), fileToday);
    EXPECT_EQ(model().page()->savedFilters(), (QList<SavedFilter>{liveFilter, fileFilter}));
    // Without a transcript the restore writes the merged state at once.
    EXPECT_EQ(onDisk().recentTasks, n.mid(0, 8));
    EXPECT_EQ(files->writes(file()), 1);
}

TEST_F(ViewPreferencesFiles, TheOlderBareFormRestoresPageOptionsAndIsRewritten) {
    writeFile(R"({"inbox":{"grouping":"Priority"}})");
    start();
    firstFrame();
    EXPECT_EQ(model().page()->viewOptions().size(), 1);
    EXPECT_EQ(model().page()->viewOptions().value(QStringLiteral("inbox")).grouping,
              PageViewOptions::Grouping::priority);
    const std::optional<DecodedViewPreferences> d = decodeViewPreferences(readFile());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->form, DecodedViewPreferences::Form::current);
    EXPECT_TRUE(readFile().startsWith(R"({"options":{"inbox":)"));
}

TEST_F(ViewPreferencesFiles, ASaveWritesTheCurrentFormAndLeavesDefaultsOut) {
    start();
    firstFrame();
    EXPECT_EQ(readFile(), QByteArray(R"({"options":{},"filters":[]})"));
    model().display().setDisplayPreferences(AppAppearance::dark, 2, 2);
    model().page()->togglePlanHidden();
    model().preferences()->noteRecentTask(kA);
    drain();
    const ViewPreferences r = onDisk();
    EXPECT_EQ(r.appearance, AppAppearance::dark);
    EXPECT_EQ(r.textSize, 2);
    EXPECT_EQ(r.firstDay, 2);
    EXPECT_EQ(r.planHidden, true);
    EXPECT_EQ(r.recentTasks, QList<QUuid>{kA});
    EXPECT_FALSE(r.talk) << "the main file never carries the transcript";
    EXPECT_TRUE(QFile::exists(transcriptFileFor(file()))) << "the transcript has its own file";
}

// The onboarding progress is read as a record: a key with a bad value (a null
// task) is left out when it is written back; an older file's transcript moves
// to its own file.
TEST_F(ViewPreferencesFiles, OnboardingProgressIsWrittenBackAsReadAndAnOlderTranscriptMovesToItsFile) {
    writeFile(R"({"options":{},"filters":[],"talk":{"messages":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("owner":true,"text":"old words","tasks":[],"chips":[],"created":[]}],"commands":[],)"
              R"("firstUse":1,"usedAdd":false},"start":{"task":null,"finished":true}})");
    start();
    firstFrame();
    model().page()->togglePlanHidden();
    drain();
    const ViewPreferences r = onDisk();
    EXPECT_EQ(r.start, Json::parse(R"({"finished":true})"));
    EXPECT_FALSE(r.talk);
    ASSERT_EQ(model().talkArchive().messages.size(), 1);
    EXPECT_EQ(model().talkArchive().messages[0].text, QStringLiteral("old words"));
    QFile transcript(transcriptFileFor(file()));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    EXPECT_TRUE(transcript.readAll().contains("old words"));
}

TEST_F(ViewPreferencesFiles, WithoutAFileNothingIsReadOrWritten) {
    ModelRig rig;  // a launch measurement run: no file
    rig.model->windowState()->noteFirstFrame();
    rig.advance(0.1);
    rig.model->page()->setPageLayout(ProjectLayout::board, Destination::fixed(Kind::inbox));
    rig.model->page()->togglePlanHidden();
    rig.model->preferences()->finish();
    EXPECT_TRUE(rig.model->preferences()->idle());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// MARK: The chain

TEST_F(ViewPreferencesFiles, EachSaveWritesTheStateOfItsTurnInOrder) {
    start();
    firstFrame();
    const int before = files->writes(file());
    model().page()->setPageLayout(ProjectLayout::board, Destination::fixed(Kind::inbox));
    model().page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Kind::inbox));
    EXPECT_FALSE(model().preferences()->idle()) << "the jobs run later, never inside the change";
    drain();
    EXPECT_EQ(files->writes(file()) - before, 2);
    EXPECT_EQ(onDisk().options.value(QStringLiteral("inbox")).layout, ProjectLayout::calendar);
}

// A task chat's reply that lists tasks keeps the list in the transcript's
// file, so a pointing word after a restart still finds them.
TEST_F(ViewPreferencesFiles, ATaskChatReplysListIsWrittenWithTheTranscript) {
    start();
    firstFrame();
    const QUuid task = rig->addTask(QStringLiteral("Trip"));
    const QUuid subtask = rig->addTask(QStringLiteral("Call Anna"), task);
    const QString transcript = transcriptFileFor(file());
    const int before = files->writes(transcript);
    model().taskDetail()->recordTaskChatChange(QStringLiteral("One left."), task, std::nullopt, false, {subtask},
                                               false);
    EXPECT_FALSE(model().preferences()->idle()) << "a save waits";
    drain();
    EXPECT_GT(files->writes(transcript), before);
    QFile written(transcript);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString kept = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(kept.contains(subtask.toString(QUuid::WithoutBraces), Qt::CaseInsensitive)) << kept.toStdString();
}

TEST_F(ViewPreferencesFiles, QuittingFinishesTheWaitingJobsAtOnce) {
    start();
    model().page()->togglePlanHidden();  // before the restore: restore, then save
    model().display().setDisplayPreferences(AppAppearance::light);
    model().preferences()->finish();
    EXPECT_TRUE(model().preferences()->idle());
    const ViewPreferences r = onDisk();
    EXPECT_EQ(r.planHidden, true);
    EXPECT_EQ(r.appearance, AppAppearance::light);
}

TEST_F(ViewPreferencesFiles, AJobWhoseModelIsGoneWritesNothing) {
    start();
    firstFrame();
    const int before = files->writes(file());
    model().page()->togglePlanHidden();
    rig.reset();  // the model goes before the job's turn
    ViewPreferenceJobs::queue().sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(files->writes(file()), before);
}

// MARK: Faults

TEST_F(ViewPreferencesFiles, ASaveBeforeTheRestoreKeepsTheFilesFiltersAndOptions) {
    // Regression: a save scheduled before the restore wrote the launch-time
    // state over the file, losing its saved filters, page options and recent tasks.
    ViewPreferences stored;
    SavedFilter filter;
    filter.id = QUuid::createUuid();
    filter.name = QStringLiteral("Errands");
    stored.filters = {filter};
    stored.options = {{QStringLiteral("upcoming"), PageViewOptions()}};
    stored.recentTasks = QList<QUuid>{kA};
    writeFile(stored.encode());
    start();
    model().page()->setPageLayout(ProjectLayout::board, Destination::fixed(Kind::inbox));  // before the first frame
    drain();
    const ViewPreferences r = onDisk();
    EXPECT_EQ(r.filters, QList<SavedFilter>{filter});
    EXPECT_TRUE(r.options.contains(QStringLiteral("upcoming")));
    EXPECT_EQ(r.options.value(QStringLiteral("inbox")).layout, ProjectLayout::board);
    EXPECT_EQ(r.recentTasks, QList<QUuid>{kA});
    EXPECT_EQ(model().page()->savedFilters(), QList<SavedFilter>{filter});

    const int writes = files->writes(file());
    firstFrame();
    EXPECT_EQ(files->writes(file()), writes) << "the restore runs once per process";
}

TEST_F(ViewPreferencesFiles, OneBadValueNeitherResetsTheRestNorIsTheFileLost) {
    // Regression: an unknown appearance or one mistyped page entry made the
    // whole record unreadable, and the next save overwrote the file.
    writeFile(R"({"options":{"inbox":{"sort":42},"today":{"grouping":"Priority"}},)"
              R"("filters":[],"appearance":"Sepia","textSize":2,"recentTasks":["00000000-0000-4000-8000-00000000000A"]})");
    ViewsLog log;
    start();
    EXPECT_EQ(model().display().appearance(), AppAppearance::system);
    EXPECT_EQ(model().display().textSizeStep(), 2) << "the launch read keeps the good values";
    firstFrame();
    EXPECT_EQ(model().page()->viewOptions().keys(), QList<QString>{QStringLiteral("today")});
    EXPECT_EQ(model().preferences()->recentTaskIDs(), QList<QUuid>{kA});
    EXPECT_EQ(onDisk().textSize, 2);
    EXPECT_FALSE(log.taken().isEmpty()) << "each dropped value is logged";
}

TEST_F(ViewPreferencesFiles, AFileThatIsNoObjectIsCopiedAsideBeforeItIsReplaced) {
    const QByteArray damaged = "[\"not\", \"an object\"]";
    writeFile(damaged);
    start();
    firstFrame();
    const QStringList aside =
        QDir(folder.path()).entryList({QStringLiteral("store.views.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile copy(folder.filePath(aside.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
    EXPECT_EQ(readFile(), QByteArray(R"({"options":{},"filters":[]})")) << "then the save replaced it";
}

TEST_F(ViewPreferencesFiles, AFailedWriteIsLoggedAndTheNextChangeWritesAgain) {
    start();
    firstFrame();
    ViewsLog log;
    files->setFailing(true);
    model().page()->setPageLayout(ProjectLayout::board, Destination::fixed(Kind::inbox));
    drain();
    EXPECT_EQ(files->failures(), 2) << "the main file and the transcript";
    ASSERT_FALSE(log.taken().isEmpty());
    EXPECT_TRUE(log.taken().first().contains(QStringLiteral("Couldn't save the view preferences")));
    EXPECT_EQ(model().page()->viewOptions().value(QStringLiteral("inbox")).layout, ProjectLayout::board)
        << "kept in the model";
    files->setFailing(false);
    model().page()->togglePlanHidden();
    drain();
    const ViewPreferences r = onDisk();
    EXPECT_EQ(r.options.value(QStringLiteral("inbox")).layout, ProjectLayout::board);
    EXPECT_EQ(r.planHidden, true);
}

TEST_F(ViewPreferencesFiles, AnUnreadableFileIsLoggedAndGivesTheEmptyRecord) {
    writeFile(R"({"planHidden":true})");
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::WriteOwner));
    const test::PlainFileAccess plain(folder.path());
    ASSERT_FALSE(QFile(file()).open(QIODevice::ReadOnly)) << "the file is still readable";
    ViewsLog log;
    const ViewPreferences r = readViewPreferences(file(), *files);
    EXPECT_EQ(r, ViewPreferences());
    ASSERT_EQ(log.taken().size(), 1);
    EXPECT_TRUE(log.taken().first().startsWith(QStringLiteral("Couldn't read the view preferences")))
        << log.taken().first().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files), QStringList())
        << "a file it cannot read is no damaged file to keep aside";
}

TEST_F(ViewPreferencesFiles, BothFilesAreOwnerOnlyFromTheStart) {
    // Regression: the files were written with the process umask, so the
    // transcript could be readable by others.
    const mode_t old = ::umask(022);
    ViewPreferences r;
    r.planHidden = true;
    writeViewPreferences(r, QByteArray(R"({"messages":[]})"), file(), *StoreFileSystem::live());
    start();
    firstFrame();
    model().page()->togglePlanHidden();
    drain();
    ::umask(old);
    for (const QString& path : {file(), transcriptFileFor(file())}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
    }
    QFile transcript(transcriptFileFor(file()));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    // Not a transcript when read, so the live one replaced it.
    EXPECT_TRUE(transcript.readAll().contains("\"firstUse\""));
}

TEST_F(ViewPreferencesFiles, MissingFoldersAreMadeForTheFile) {
    const QString nested = folder.filePath(QStringLiteral("a/b/store.views.json"));
    writeViewPreferences(ViewPreferences(), std::nullopt, nested, *files);
    EXPECT_TRUE(QFile::exists(nested));
}

}  // namespace
}  // namespace qiro

// MARK: A damaged transcript

namespace qiro {
namespace {

// A transcript of one message, as the model writes it, and the same cut short.
const QByteArray kTranscript =
    R"({"messages":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","owner":true,"text":"old words","tasks":[],)"
    R"("chips":[],"created":[]}],"commands":[],"firstUse":1,"usedAdd":false})";

class DamagedTranscript : public ViewPreferencesFiles {
protected:
    QString transcript() const { return transcriptFileFor(file()); }
    void writeTranscript(const QByteArray& bytes) {
        QFile f(transcript());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readTranscript() const {
        QFile f(transcript());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList copies() const {
        return QDir(folder.path()).entryList({QStringLiteral("store.views.json.talk.json.unreadable-*")}, QDir::Files);
    }
    int conversationNotices() {
        int count = 0;
        WindowNotices& notices = *model().notices();
        for (int row = 0; row < notices.rowCount(); ++row)
            count += notices.data(notices.index(row), WindowNotices::KeyRole).toString() ==
                     QLatin1String("unreadableConversation");
        return count;
    }
};

TEST_F(DamagedTranscript, ATranscriptCutShortIsCopiedAsideBeforeAnythingWritesAndTheOwnerIsToldOnce) {
    writeFile("{}");
    const QByteArray cut = kTranscript.left(kTranscript.size() - 10);
    writeTranscript(cut);
    start();
    firstFrame();
    drain();

    ASSERT_EQ(copies().size(), 1);
    QFile copy(folder.filePath(copies().first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), cut) << "the copy holds every byte the owner had";
    EXPECT_TRUE(readTranscript().contains("\"firstUse\"")) << "then the new conversation replaced it";
    ASSERT_EQ(conversationNotices(), 1);
    const QString said = model().notices()->text(QStringLiteral("unreadableConversation"));
    EXPECT_THAT(said.toStdString(), ::testing::HasSubstr("couldn't read your conversation with Kiv"));
    EXPECT_THAT(said.toStdString(),
                ::testing::HasSubstr(QDir::toNativeSeparators(folder.filePath(copies().first())).toStdString()));

    // Later saves neither copy again nor say it again; closed, it stays closed.
    model().page()->togglePlanHidden();
    drain();
    EXPECT_EQ(copies().size(), 1);
    EXPECT_EQ(conversationNotices(), 1);
    model().notices()->dismiss(QStringLiteral("unreadableConversation"));
    model().page()->togglePlanHidden();
    drain();
    EXPECT_EQ(conversationNotices(), 0);
}

TEST_F(DamagedTranscript, ATranscriptThatCannotBeCopiedAsideIsNeverWrittenOver) {
    writeFile("{}");
    const QByteArray cut = kTranscript.left(kTranscript.size() - 10);
    writeTranscript(cut);
    files->setFailingCopies(true);
    start();
    firstFrame();
    model().page()->togglePlanHidden();
    drain();
    rig->model->preferences()->finish();

    EXPECT_EQ(readTranscript(), cut);
    EXPECT_EQ(files->writes(transcript()), 0);
    EXPECT_GE(files->writes(file()), 1) << "the rest of the view preferences is saved";
    EXPECT_TRUE(onDisk().planHidden.value_or(false));
    EXPECT_THAT(model().notices()->text(QStringLiteral("unreadableConversation")).toStdString(),
                ::testing::HasSubstr("leaves the file as it is"));
}

TEST_F(DamagedTranscript, AnOlderFilesTranscriptThatDoesNotReadIsCopiedAsideWithTheFile) {
    const QByteArray older = R"({"options":{},"filters":[],"talk":{"messages":"not a list"}})";
    writeFile(older);
    start();
    firstFrame();
    drain();
    const QStringList aside =
        QDir(folder.path()).entryList({QStringLiteral("store.views.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile copy(folder.filePath(aside.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), older);
    EXPECT_EQ(conversationNotices(), 1);
}

}  // namespace
}  // namespace qiro
