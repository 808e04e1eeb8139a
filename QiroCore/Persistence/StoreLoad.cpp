// Loading: the whole store file into one Snapshot, table by table in the order
// project, section, task, comment, completion, reminder, day_block, label, meta.
// A required value that is missing (NULL, or an id blob that is not 16 bytes)
// or a JSON column that does not decode fails the whole load; nothing partial
// is ever returned. References between records are not checked.

#include "QiroCore/Foundation/TextArena.h"
#include "QiroCore/Persistence/CivilDays.h"
#include "QiroCore/Persistence/LabelArrayReader.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qiro {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextCache = std::unordered_map<std::string, QString, TextHash, std::equal_to<>>;
constexpr std::size_t kMostCachedTexts = 4096;

// One row of one table being read, with the words for a failure.
class RowReader {
public:
    RowReader(const Statement& statement, const Table& table, qsizetype row)
        : m_statement(statement), m_table(table), m_row(row) {}

    template <typename T>
    T required(std::optional<T> value, int column) const {
        if (!value) fail(column, "missing");
        return std::move(*value);
    }
    QUuid id(int column) const { return required(m_statement.columnID(column), column); }
    QString text(int column) const { return required(m_statement.columnText(column), column); }
    QString text(int column, TextArena& arena) const {
        return arena.fromUtf8(required(m_statement.columnRawText(column), column));
    }
    double real(int column) const { return required(m_statement.columnReal(column), column); }
    std::int64_t integer(int column) const { return required(m_statement.columnInt(column), column); }
    Instant date(int column) const { return {real(column)}; }
    std::optional<Instant> optDate(int column) const {
        const std::optional<double> seconds = m_statement.columnReal(column);
        return seconds ? std::optional<Instant>(Instant{*seconds}) : std::nullopt;
    }

    // A record kept as JSON text; absent for NULL. The value's path is built
    // only for a failure: the record is then decoded once more with it, so the
    // error names where it is.
    template <typename Record>
    std::optional<Record> json(int column) const {
        const std::optional<std::string_view> text = m_statement.columnRawText(column);
        if (!text) return std::nullopt;
        try {
            return Record::fromJson(parseJson(*text));
        } catch (const JsonError&) {
        }
        try {
            return Record::fromJson(parseJson(*text), path(column));
        } catch (const JsonError& error) {
            throw CorruptDataError(QString::fromStdString(error.what()));
        }
    }
    QStringList stringList(int column, LabelArrayReader& reader) const {
        const std::optional<std::string_view> text = m_statement.columnRawText(column);
        if (!text) return {};
        try {
            return reader.read(*text, [&] { return path(column); });
        } catch (const JsonError& error) {
            throw CorruptDataError(QString::fromStdString(error.what()));
        }
    }
    // A text that many rows repeat (a due's words): one QString per distinct text.
    QString repeatedText(int column, TextCache& cache) const {
        const std::optional<std::string_view> raw = m_statement.columnRawText(column);
        if (!raw || raw->empty()) return {};
        if (const auto known = cache.find(*raw); known != cache.end()) return known->second;
        QString text = m_statement.columnText(column).value_or(QString());
        if (cache.size() < kMostCachedTexts) cache.emplace(std::string(*raw), text);
        return text;
    }

    [[noreturn]] void fail(int column, const char* problem) const {
        throw CorruptDataError(QString::fromStdString(path(column) + ": " + problem));
    }

private:
    std::string path(int column) const {
        return m_table.name + "[" + std::to_string(m_row) + "]." + m_table.columns.at(column);
    }

    const Statement& m_statement;
    const Table& m_table;
    qsizetype m_row;
};

// The highest row number of `table`: an upper bound of its row count, read
// from the end of its tree without a scan. Lists are reserved to it so they do
// not grow (and copy) while a large store loads; what a generous bound
// reserves beyond the rows is never touched, so it takes no memory.
qsizetype highestRow(SQLite& sql, const Table& table) {
    Statement statement = sql.prepare("SELECT max(pos) FROM " + table.name);
    const std::optional<std::int64_t> highest = statement.step() ? statement.columnInt(0) : std::nullopt;
    while (statement.step()) {
    }
    constexpr std::int64_t kMostReserved = 10'000'000;
    return static_cast<qsizetype>(std::clamp<std::int64_t>(highest.value_or(0), 0, kMostReserved));
}

// Steps through every row of `table` in `pos` order.
template <typename ReadRow>
void readTable(SQLite& sql, const Table& table, ReadRow readRow) {
    Statement statement = sql.prepare(StoreDatabase::selectSQL(table));
    qsizetype row = 0;
    while (statement.step()) readRow(RowReader(statement, table, row++), statement);
}

}  // namespace

Snapshot StoreDatabase::load(const CivilCalendar& calendar) {
    SQLite& sql = *m_sql;
    CivilDays days(calendar);
    Snapshot s;

    readTable(sql, tables::project, [&](const RowReader& r, const Statement& st) {
        Project p;
        p.id = r.id(0);
        p.name = r.text(1);
        const std::optional<std::string_view> color = st.columnRawText(2);
        p.color = (color ? projectColorFromRaw(*color) : std::nullopt).value_or(ProjectColor::slate);
        p.childOrder = r.real(3);
        p.parentID = st.columnID(4);
        p.collapsed = st.columnBool(5);
        p.isInbox = st.columnBool(6).value_or(false);
        p.isFavorite = st.columnBool(7).value_or(false);
        p.archived = st.columnBool(8);
        p.boardView = st.columnBool(9);
        const std::optional<std::string_view> layout = st.columnRawText(10);
        p.layout = layout ? projectLayoutFromRaw(*layout) : std::nullopt;
        p.brief = st.columnText(11);
        s.projects.append(std::move(p));
    });

    readTable(sql, tables::section, [&](const RowReader& r, const Statement& st) {
        ProjectSection section;
        section.id = r.id(0);
        section.projectID = r.id(1);
        section.name = r.text(2);
        section.order = r.real(3);
        section.collapsed = st.columnBool(4);
        section.archived = st.columnBool(5);
        section.isDone = st.columnBool(6).value_or(false);
        s.sections.append(std::move(section));
    });

    // Label lists and due words repeat across tasks: each distinct text is
    // decoded once and its copies share one QString (or list).
    LabelArrayReader labels;
    TextCache dueWords;
    // Titles, notes and comment bodies: texts nearly every row has share blocks.
    TextArena texts;
    const qsizetype taskRows = highestRow(sql, tables::task);
    s.tasks.reserve(taskRows);
    TaskItem::reserveBoxes(taskRows);
    readTable(sql, tables::task, [&](const RowReader& r, const Statement& st) {
        TaskFields f;
        f.id = r.id(0);
        f.projectID = r.id(1);
        f.parentID = st.columnID(2);
        f.sectionID = st.columnID(3);
        f.content = r.text(4, texts);
        f.description = r.text(5, texts);
        const std::optional<std::int64_t> priority = st.columnInt(6);
        f.priority = (priority ? priorityFromRaw(*priority) : std::nullopt).value_or(Priority::p4);
        f.labels = r.stringList(7, labels);
        // A due with a time is an instant; one without is a civil day plus offset.
        if (const std::optional<double> dueAt = st.columnReal(8))
            f.due = Due(Instant{*dueAt}, true, r.repeatedText(10, dueWords), st.columnBool(11).value_or(false));
        else if (const std::optional<std::int64_t> dueDay = st.columnInt(9))
            f.due = Due(days.date(*dueDay, st.columnReal(25)), false, r.repeatedText(10, dueWords),
                        st.columnBool(11).value_or(false));
        if (const std::optional<std::int64_t> startDay = st.columnInt(12))
            f.startDate = days.date(*startDay, st.columnReal(26));
        f.createdAt = r.date(13);
        f.completedAt = r.optDate(14);
        f.completedByOrlo = st.columnBool(15);
        f.unread = st.columnBool(16);
        f.childOrder = r.real(17);
        f.dayOrder = r.real(18);
        f.isCollapsed = st.columnBool(19).value_or(false);
        const std::optional<std::string_view> status = st.columnRawText(20);
        f.status = (status ? taskStatusFromRaw(*status) : std::nullopt).value_or(TaskStatus::open);
        f.setResult(r.json<TaskResult>(21));
        f.setQuestion(r.json<AgentQuestion>(22));
        f.setAssignee(st.columnText(23));
        f.setOrigin(st.columnText(24));
        f.setDirectRun(r.json<DirectRun>(27));
        f.setKivNoteBlock(r.json<KivNoteBlock>(28));
        s.tasks.append(TaskItem(std::move(f)));
    });

    s.comments.reserve(highestRow(sql, tables::comment));
    readTable(sql, tables::comment, [&](const RowReader& r, const Statement& st) {
        Comment c;
        c.id = r.id(0);
        c.taskID = r.id(1);
        c.body = r.text(2, texts);
        const std::optional<std::string_view> author = st.columnRawText(3);
        c.author = author && *author == "agent" ? Comment::Author::agent : Comment::Author::user;
        // Column 4 (`actor`) is kept for the record only.
        c.at = r.date(5);
        c.draft = st.columnText(6);
        c.draftTo = st.columnText(7);
        c.system = st.columnBool(8);
        c.learned = r.json<LearnedLine>(9);
        c.actor = st.columnText(10);
        c.resultReceipt = r.json<TaskResult>(11);
        s.comments.append(std::move(c));
    });

    readTable(sql, tables::completion, [&](const RowReader& r, const Statement&) {
        s.completions.append(CompletionRecord{r.id(0), r.id(1), r.text(2), r.id(3), r.date(4)});
    });

    readTable(sql, tables::reminder, [&](const RowReader& r, const Statement& st) {
        Reminder::Kind kind;
        if (const std::optional<double> fireAt = st.columnReal(2))
            kind = Reminder::Kind::absolute(Instant{*fireAt});
        else if (const std::optional<std::int64_t> minutes = st.columnInt(3))
            kind = Reminder::Kind::relative(*minutes);
        else
            r.fail(2, "neither fire_at nor minutes_before");
        s.reminders.append(Reminder(r.id(0), r.id(1), kind, st.columnBool(4)));
    });

    readTable(sql, tables::dayBlock, [&](const RowReader& r, const Statement& st) {
        DayBlock block;
        block.id = r.id(0);
        block.day = days.date(r.integer(1), st.columnReal(6));
        block.span = DaySpan{r.integer(2), r.integer(3)};
        if (const std::optional<QUuid> task = st.columnID(4))
            block.kind = DayBlock::Kind::task(*task);
        else if (std::optional<QString> ghost = st.columnText(5))
            block.kind = DayBlock::Kind::ghost(std::move(*ghost));
        else
            r.fail(4, "neither task_id nor ghost");
        s.dayBlocks.append(std::move(block));
    });

    readTable(sql, tables::label, [&](const RowReader& r, const Statement&) { s.labels.append(r.text(0)); });

    Statement meta = sql.prepare("SELECT key, value FROM meta");
    while (meta.step()) {
        if (sqlite3_column_type(meta.handle(), 0) != SQLITE_TEXT) continue;
        const std::string_view key = *meta.columnRawText(0);
        if (key == "about_me") {
            s.aboutMe = meta.columnText(1);
        } else if (key == "reset_subtasks") {
            s.resetSubtasks = meta.columnBool(1).value_or(true);
        } else if (key == "reminder_settings") {
            const std::optional<std::string_view> text = meta.columnRawText(1);
            try {
                s.reminderSettings = text ? ReminderSettings::fromJson(parseJson(*text), "meta.reminder_settings")
                                          : ReminderSettings{};
            } catch (const JsonError& error) {
                throw CorruptDataError(QString::fromStdString(error.what()));
            }
        }
    }
    return s;
}

}  // namespace qiro
