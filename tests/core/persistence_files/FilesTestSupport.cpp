#include "FilesTestSupport.h"

#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/StorePersistence.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <random>

namespace qiro::filestest {

namespace {

// Every file of these tests stays inside one isolated folder. (The Qt
// application every core test needs comes from the shared test environment.)
class Environment : public ::testing::Environment {
public:
    void SetUp() override { TestDataIsolation::isolate(isolatedRoot().path()); }

    static QTemporaryDir& isolatedRoot() {
        static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/qiro-files-test-XXXXXX"));
        return root;
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

CivilCalendar calendar(const QString& zone) {
    return CivilCalendar(zone, 2);
}

Instant at(int year, int month, int day, int hour, int minute, const QString& zone) {
    return calendar(zone).instant(CivilDate{year, month, day}, hour, minute);
}

Instant pinnedNow() {
    return at(2025, 3, 14, 9, 0);
}

std::shared_ptr<FixedClock> fixedClock(Instant now) {
    return std::make_shared<FixedClock>(now);
}

Folder::Folder() : m_dir(Environment::isolatedRoot().path() + QStringLiteral("/case-XXXXXX")) {}

Folder::~Folder() {
    storeWriterQueue().sync();
}

QString Folder::path(const QString& name) const {
    return m_dir.filePath(name);
}

QStringList Folder::entries(const QString& subfolder) const {
    QDir dir(subfolder.isEmpty() ? m_dir.path() : path(subfolder));
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QStringList Folder::entriesStartingWith(const QString& prefix) const {
    QStringList found;
    for (const QString& name : entries())
        if (name.startsWith(prefix)) found.append(name);
    return found;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(bytes);
}

bool exists(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

Snapshot fullSnapshot() {
    const CivilCalendar cal = calendar();
    Snapshot s;
    const Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    Project work(QUuid::createUuid(), QStringLiteral("Work"), ProjectColor::blue, 1, false, true);
    work.brief = QStringLiteral("## Goals\n- ship");
    work.layout = ProjectLayout::board;
    work.collapsed = true;
    Project errands(QUuid::createUuid(), QStringLiteral("Errands ✓"), ProjectColor::rose, 2.5, false, false, work.id);
    errands.archived = true;
    errands.boardView = false;
    s.projects = {inbox, work, errands};

    ProjectSection later(QUuid::createUuid(), work.id, QStringLiteral("Later"), 1, false);
    later.collapsed = true;
    later.archived = false;
    s.sections = {later, ProjectSection(QUuid::createUuid(), work.id, QStringLiteral("Done"), 2, true)};

    TaskItem plain(QUuid::createUuid(), QStringLiteral("Buy milk"), QString(), Priority::p4, inbox.id, std::nullopt, {},
                   std::nullopt, at(2025, 3, 1, 8, 15), 0, 0);
    TaskFields f;
    f.id = QUuid::createUuid();
    f.content = QStringLiteral("Write \"report\", \\ with / and\nnew line");
    f.description = QStringLiteral("Notes 🙂");
    f.priority = Priority::p2;
    f.projectID = work.id;
    f.labels = {QStringLiteral("Work"), QStringLiteral("deep_focus")};
    f.due = Due(at(2025, 3, 20), false, QStringLiteral("every friday"), true);
    f.startDate = at(2025, 3, 17);
    f.sectionID = later.id;
    f.completedByOrlo = false;
    f.unread = true;
    f.createdAt = Instant{763000000.25};
    f.childOrder = 2.5;
    f.dayOrder = 1e15;
    f.isCollapsed = true;
    f.setResult(TaskResult(TaskResult::Kind::draft, QStringLiteral("note"), QStringLiteral("body"), QStringLiteral("Send"),
                   QStringLiteral("ana@example.com"), at(2025, 3, 2, 10, 0), std::nullopt, std::nullopt));
    DirectRun run(QUuid::createUuid(), f.id, DirectRun::Mode::openRouter, QStringLiteral("model-x"));
    run.turns = 3;
    run.spentMicros = 1200;
    run.startedAt = at(2025, 3, 2, 9, 0);
    f.setDirectRun(run);
    f.setKivNoteBlock(KivNoteBlock(QStringLiteral("kept"), 4));
    f.setQuestion(AgentQuestion(QStringLiteral("Which?"), {QStringLiteral("A"), QStringLiteral("B")}, true, QStringLiteral("A")));
    f.status = TaskStatus::needsApproval;
    f.setAssignee(QStringLiteral("ana"));
    f.setOrigin(QStringLiteral("mail"));
    const TaskItem rich(f);
    TaskItem child(QUuid::createUuid(), QStringLiteral("Outline"), QString(), Priority::p1, work.id, rich.id(), {},
                   Due(at(2025, 3, 18, 14, 30), true, QString(), false), at(2025, 3, 1), 1, 0);
    child.setCompletedAt(at(2025, 3, 3, 12, 0));
    child.setStatus(TaskStatus::done);
    child.setSectionID(later.id);
    TaskItem archivedTask(QUuid::createUuid(), QStringLiteral("Old errand"), QString(), Priority::p3, errands.id,
                          std::nullopt, {QStringLiteral("errand")}, std::nullopt, at(2025, 2, 1), -1, 0);
    s.tasks = {plain, rich, child, archivedTask};

    Comment full(QUuid::createUuid(), rich.id(), QStringLiteral("Draft ready"), Comment::Author::agent,
                 at(2025, 3, 2, 10, 5), QStringLiteral("Dear Ana"), QStringLiteral("ana@example.com"), true,
                 LearnedLine(QStringLiteral("Likes tea"), QStringLiteral("About"), LearnedLine::Home::about,
                             LearnedLine::State::added, LearnedLine::Home::about),
                 QStringLiteral("kiv"), *f.result());
    Comment bare(QUuid::createUuid(), plain.id(), QStringLiteral("remember oat"), Comment::Author::user,
                 at(2025, 3, 2, 11, 0));
    bare.draft = QStringLiteral("draft only");
    s.comments = {full, bare};

    s.reminders = {Reminder(QUuid::createUuid(), rich.id(), Reminder::Kind::absolute(at(2025, 3, 19, 8, 0)), true),
                   Reminder(QUuid::createUuid(), child.id(), Reminder::Kind::relative(45))};
    s.reminderSettings.isEnabled = false;
    s.reminderSettings.minutesBefore = 10;
    s.reminderSettings.excludedTaskIDs = {plain.id()};
    s.resetSubtasks = false;
    s.completions = {
        CompletionRecord{QUuid::createUuid(), child.id(), QStringLiteral("Outline"), work.id, at(2025, 3, 3, 12, 0)}};
    s.labels = {QStringLiteral("Work"), QStringLiteral("deep_focus"), QStringLiteral("errand")};
    s.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600}, DayBlock::Kind::task(rich.id())),
                   DayBlock(QUuid::createUuid(), at(2025, 3, 15), DaySpan{60, 90},
                            DayBlock::Kind::ghost(QStringLiteral("Lunch")))};
    s.aboutMe = QStringLiteral("I like short answers.");
    (void)cal;
    return s;
}

Snapshot largeSnapshot(int count, unsigned seed) {
    std::mt19937 random(seed);
    Snapshot s;
    s.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false),
                  Project(QUuid::createUuid(), QStringLiteral("Home"), ProjectColor::sage, 1, false, false),
                  Project(QUuid::createUuid(), QStringLiteral("Work"), ProjectColor::blue, 2, false, false)};
    const QStringList labels{QStringLiteral("errand"), QStringLiteral("call"), QStringLiteral("deep")};
    s.labels = labels;
    s.tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QUuid project = s.projects.at(static_cast<qsizetype>(random() % 3)).id;
        std::optional<Due> due;
        if (random() % 3 == 0)
            due = Due(at(2025, 4, 1 + static_cast<int>(random() % 28)), false, QStringLiteral("apr"), false);
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task number %1 with some words").arg(i),
                   i % 5 == 0 ? QStringLiteral("A longer description for task %1").arg(i) : QString(),
                   static_cast<Priority>(1 + random() % 4), project, std::nullopt,
                   random() % 4 == 0 ? QStringList{labels.at(static_cast<qsizetype>(random() % 3))} : QStringList{},
                   due, Instant{760000000.0 + i}, i, 0);
        if (i % 7 == 0) t.setCompletedAt(Instant{762000000.0 + i});
        s.tasks.append(t);
    }
    return s;
}

}  // namespace qiro::filestest
