#include "PersistenceTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qiro::testing {

QUuid idFor(int n) {
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

StoreFolder::StoreFolder() { m_dir.setAutoRemove(true); }

QString StoreFolder::path(const QString& name) const { return m_dir.filePath(name); }

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

int permissionBits(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

std::optional<std::int64_t> queryInt(SQLite& sql, const std::string& query) {
    Statement statement = sql.prepare(query);
    if (!statement.step()) return std::nullopt;
    return statement.columnInt(0);
}

std::optional<QString> queryText(SQLite& sql, const std::string& query) {
    Statement statement = sql.prepare(query);
    if (!statement.step()) return std::nullopt;
    return statement.columnText(0);
}

std::int64_t countRows(SQLite& sql, const std::string& table) {
    return queryInt(sql, "SELECT count(*) FROM " + table).value_or(-1);
}

std::shared_ptr<FixedClock> fixedClock() { return std::make_shared<FixedClock>(Instant{kNow}); }

std::shared_ptr<StoreDatabase> openStore(const QString& path, std::shared_ptr<const Clock> clock) {
    return StoreDatabase::open(path, StoreDatabase::FolderMode::AsFound, std::move(clock));
}

CivilCalendar berlin() { return CivilCalendar(QStringLiteral("Europe/Berlin")); }
CivilCalendar utc() { return CivilCalendar(QStringLiteral("UTC")); }

namespace {

constexpr int kProjects = 6;

QUuid projectID(int seed, int n) { return idFor(seed * 1'000'000 + n); }

}  // namespace

TaskItem sampleTask(int n, const QUuid& project, const CivilCalendar& calendar) {
    TaskFields f;
    f.id = idFor(10'000'000 + n);
    f.content = QStringLiteral("Task %1 ünïcödé").arg(n);
    f.description = n % 3 == 0 ? QStringLiteral("Notes for %1\nsecond line").arg(n) : QString();
    f.priority = static_cast<Priority>(1 + n % 4);
    f.projectID = project;
    if (n % 7 == 3) f.parentID = idFor(10'000'000 + n - 1);
    if (n % 5 == 1) f.labels = QStringList{QStringLiteral("home"), QStringLiteral("errand_%1").arg(n % 3)};
    const Instant day = calendar.startOfDay(Instant{kNow + 86400.0 * (n % 40 - 10)});
    switch (n % 4) {
    case 0: f.due = Due(day.adding(9 * 3600 + 0.25), true, QStringLiteral("at 9"), n % 8 == 0); break;
    case 1: f.due = Due(day, false, QStringLiteral("today"), false); break;
    case 2: f.due = Due(day.adding(6 * 3600), false, QString(), true); break;
    default: break;
    }
    if (n % 6 == 2) f.startDate = day.adding(-86400.0 * 2);
    if (n % 9 == 4) f.sectionID = idFor(2'000'000 + n % 3);
    if (n % 11 == 5) f.completedByOrlo = n % 2 == 0;
    if (n % 13 == 6) f.unread = true;
    f.createdAt = Instant{kNow - 86400.0 * 30 + n * 17.5};
    if (n % 10 == 9) f.completedAt = Instant{kNow - 3600.0 + n};
    f.childOrder = n * 1.5;
    f.dayOrder = n % 17;
    f.isCollapsed = n % 19 == 0;
    if (n % 23 == 7) f.setQuestion(AgentQuestion(QStringLiteral("Which one?"), {QStringLiteral("a"), QStringLiteral("b")},
                                                true, std::nullopt));
    if (n % 29 == 8) f.setKivNoteBlock(KivNoteBlock(QStringLiteral("note/with slash"), 4));
    if (n % 31 == 9)
        f.setResult(TaskResult(TaskResult::Kind::draft, QStringLiteral("Drafted"), QStringLiteral("Body"),
                              QStringLiteral("Send"), std::nullopt, Instant{kNow}, std::nullopt, std::nullopt));
    if (n % 37 == 10) f.setDirectRun(DirectRun(idFor(3'000'000 + n), f.id, DirectRun::Mode::localModel,
                                              QStringLiteral("llama")));
    f.status = n % 41 == 11 ? TaskStatus::needsApproval : TaskStatus::open;
    if (n % 43 == 12) f.setAssignee(QStringLiteral("someone"));
    if (n % 47 == 13) f.setOrigin(QStringLiteral("todoist"));
    return TaskItem(std::move(f));
}

Snapshot sampleSnapshot(int tasks, int seed) {
    const CivilCalendar calendar = berlin();
    Snapshot s;
    for (int p = 0; p < kProjects; ++p) {
        Project project(p == 0 ? Project::inboxID() : projectID(seed, p), QStringLiteral("Project %1").arg(p),
                        kAllProjectColors[p % 6], p, p == 0, p == 2, p == 5 ? std::optional(projectID(seed, 4)) : std::nullopt);
        if (p == 3) {
            project.layout = ProjectLayout::board;
            project.brief = QStringLiteral("A brief");
            project.archived = false;
        }
        if (p == 4) project.collapsed = true;
        s.projects.append(project);
    }
    for (int k = 0; k < 3; ++k) {
        ProjectSection section(idFor(2'000'000 + k), s.projects[1].id, QStringLiteral("Section %1").arg(k), k, k == 2);
        if (k == 1) section.collapsed = true;
        s.sections.append(section);
    }
    for (int n = 0; n < tasks; ++n) s.tasks.append(sampleTask(n, s.projects[n % kProjects].id, calendar));
    for (int n = 0; n < std::min(tasks, 50); n += 5) {
        Comment comment(idFor(4'000'000 + n), s.tasks[n].id(), QStringLiteral("Comment on %1").arg(n),
                        n % 10 == 0 ? Comment::Author::agent : Comment::Author::user, Instant{kNow - n});
        if (n % 15 == 0) comment.learned = LearnedLine(QStringLiteral("Likes tea"), QStringLiteral("Habits"),
                                                       LearnedLine::Home::about, LearnedLine::State::added,
                                                       LearnedLine::Home::about);
        if (n % 20 == 5) comment.actor = QStringLiteral("helper");
        s.comments.append(comment);
    }
    for (int n = 0; n < std::min(tasks, 30); n += 3)
        s.completions.append(CompletionRecord{idFor(5'000'000 + n), s.tasks[n].id(), s.tasks[n].content(),
                                              s.tasks[n].projectID(), Instant{kNow - 100.0 * n}});
    for (int n = 0; n < std::min(tasks, 20); n += 4)
        s.reminders.append(Reminder(idFor(6'000'000 + n), s.tasks[n].id(),
                                    n % 8 == 0 ? Reminder::Kind::absolute(Instant{kNow + n * 60.0})
                                               : Reminder::Kind::relative(15),
                                    n == 4 ? std::optional(true) : std::nullopt));
    for (int n = 0; n < 4; ++n) {
        DayBlock block;
        block.id = idFor(7'000'000 + n);
        block.day = calendar.startOfDay(Instant{kNow + 86400.0 * n});
        block.span = DaySpan{9 * 60 + n * 30, 10 * 60 + n * 30};
        block.kind = n % 2 == 0 && tasks > n ? DayBlock::Kind::task(s.tasks[n].id())
                                             : DayBlock::Kind::ghost(QStringLiteral("Focus %1").arg(n));
        s.dayBlocks.append(block);
    }
    s.labels = QStringList{QStringLiteral("home"), QStringLiteral("errand_0"), QStringLiteral("errand_1"),
                           QStringLiteral("errand_2")};
    s.reminderSettings.minutesBefore = 15;
    s.reminderSettings.excludedTaskIDs = {idFor(10'000'000), idFor(10'000'001)};
    s.resetSubtasks = seed % 2 == 0;
    s.aboutMe = QStringLiteral("About seed %1").arg(seed);
    return s;
}

}  // namespace qiro::testing
