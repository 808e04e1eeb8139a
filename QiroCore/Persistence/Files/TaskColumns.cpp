// The task column table of the store document.
//
// {"n": rows, "i": [...], "c": [...], ... "e": [...]}: one array per key, element
// k of each belonging to task k.
//   "i" id, "c" content, "desc" description or null, "p" priority 1-4,
//   "j" position of the project in the document's project list (or its
//   identifier text when the list does not hold it), "a" parent or null,
//   "l" labels or null, "dd"/"dt"/"ds"/"dr" due date, has-time (true or null),
//   words, recurring (true or null), "t" created, "x" completed or null,
//   "o" childOrder, "y" dayOrder, "k" collapsed (true or null), "s" status text
//   or null for open, "e" the extras object or null.
// Extras hold the rarely set fields under their own names: "startDate",
// "sectionID", "completedByOrlo", "unread", "assignee", "origin", "result",
// "kivNoteBlock", "question", and "directRun".
//
// Writing builds the 18 columns in parallel, one per thread; reading decodes
// chunks of at least 128 rows in parallel. One failing row fails the table.

#include "QiroCore/Foundation/JsonText.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/ParallelFor.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreFormatDates.h"

#include <QHash>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace qiro::StoreFormat {

namespace {

using jsontext::appendNumber;
using jsontext::appendString;
using jsontext::appendUuid;

// The extras keys; stored files depend on these spellings.
constexpr std::string_view kStartDate = "startDate";
constexpr std::string_view kSectionID = "sectionID";
constexpr std::string_view kCompletedByOrlo = "completedByOrlo";
constexpr std::string_view kUnread = "unread";
constexpr std::string_view kAssignee = "assignee";
constexpr std::string_view kOrigin = "origin";
constexpr std::string_view kResult = "result";
constexpr std::string_view kKivNoteBlock = "kivNoteBlock";
constexpr std::string_view kQuestion = "question";
constexpr std::string_view kDirectRun = "directRun";

bool hasExtras(const TaskFields& f) {
    return f.startDate || f.sectionID || f.completedByOrlo || f.unread || f.assignee() || f.origin() || f.result() ||
           f.kivNoteBlock() || f.question() || f.directRun();
}

Json extrasObject(const TaskFields& f) {
    Json o = Json::object();
    if (f.startDate) o[kStartDate] = encodeDate(*f.startDate);
    if (f.sectionID) o[kSectionID] = uuidToJson(*f.sectionID);
    if (f.completedByOrlo) o[kCompletedByOrlo] = *f.completedByOrlo;
    if (f.unread) o[kUnread] = *f.unread;
    if (f.assignee()) o[kAssignee] = toJson(*f.assignee());
    if (f.origin()) o[kOrigin] = toJson(*f.origin());
    if (f.result()) o[kResult] = f.result()->toJson();
    if (f.kivNoteBlock()) o[kKivNoteBlock] = f.kivNoteBlock()->toJson();
    if (f.question()) o[kQuestion] = f.question()->toJson();
    if (f.directRun()) o[kDirectRun] = f.directRun()->toJson();
    return o;
}

// Writes the element of one column for one task. `projectPosition` maps project
// ids to their position in the document's list.
using Positions = QHash<QUuid, qsizetype>;
using ElementWriter = void (*)(std::string& out, const TaskFields& f, const Positions& projectPosition);

void writeNull(std::string& out) {
    out += "null";
}

struct ColumnSpec {
    std::string_view key;
    ElementWriter write;
};

const std::array<ColumnSpec, 18> kColumns{{
    {"i", [](std::string& out, const TaskFields& f, const Positions&) { appendUuid(out, f.id); }},
    {"c", [](std::string& out, const TaskFields& f, const Positions&) { appendString(out, f.content); }},
    {"desc",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.description.isEmpty())
             writeNull(out);
         else
             appendString(out, f.description);
     }},
    {"p", [](std::string& out, const TaskFields& f, const Positions&) { out += char('0' + rawValue(f.priority)); }},
    {"j",
     [](std::string& out, const TaskFields& f, const Positions& positions) {
         const auto it = positions.constFind(f.projectID);
         if (it != positions.constEnd())
             out += std::to_string(it.value());
         else
             appendUuid(out, f.projectID);  // a reader takes the identifier text instead of a position
     }},
    {"a",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.parentID)
             appendUuid(out, *f.parentID);
         else
             writeNull(out);
     }},
    {"l",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.labels.isEmpty()) {
             writeNull(out);
             return;
         }
         out += '[';
         for (qsizetype i = 0; i < f.labels.size(); ++i) {
             if (i > 0) out += ',';
             appendString(out, f.labels.at(i));
         }
         out += ']';
     }},
    {"dd",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.due)
             appendNumber(out, f.due->date.secondsSince2001, "tasks.dd");
         else
             writeNull(out);
     }},
    {"dt",
     [](std::string& out, const TaskFields& f, const Positions&) { out += f.due && f.due->hasTime ? "true" : "null"; }},
    {"ds",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.due)
             appendString(out, f.due->string);
         else
             writeNull(out);
     }},
    {"dr", [](std::string& out, const TaskFields& f,
              const Positions&) { out += f.due && f.due->isRecurring ? "true" : "null"; }},
    {"t", [](std::string& out, const TaskFields& f,
             const Positions&) { appendNumber(out, f.createdAt.secondsSince2001, "tasks.t"); }},
    {"x",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.completedAt)
             appendNumber(out, f.completedAt->secondsSince2001, "tasks.x");
         else
             writeNull(out);
     }},
    {"o", [](std::string& out, const TaskFields& f, const Positions&) { appendNumber(out, f.childOrder, "tasks.o"); }},
    {"y", [](std::string& out, const TaskFields& f, const Positions&) { appendNumber(out, f.dayOrder, "tasks.y"); }},
    {"k", [](std::string& out, const TaskFields& f, const Positions&) { out += f.isCollapsed ? "true" : "null"; }},
    {"s",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (f.status == TaskStatus::open)
             writeNull(out);
         else
             jsontext::appendUtf8(out, rawValue(f.status));
     }},
    {"e",
     [](std::string& out, const TaskFields& f, const Positions&) {
         if (!hasExtras(f))
             writeNull(out);
         else
             out += writeJson(extrasObject(f));
     }},
}};

// MARK: Reading

// A flag cell: true from true or a number that is not zero; false from
// everything else, a missing element included.
bool flagAt(const Column& column, std::size_t row) {
    const Json& value = column[row];
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    return false;
}

// The integer part of a number, toward zero; none when it is not finite or does
// not fit 64 bits.
std::optional<std::int64_t> integerPart(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(v));
}

// A failing row throws this; it never leaves the chunk.
struct RowFailed {};

void applyExtras(const Json& extras, TaskFields& f) {
    const std::string path = "tasks.e";
    for (auto it = extras.begin(); it != extras.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (value.is_null()) continue;
        const std::string at = path + "." + key;
        if (key == kStartDate)
            f.startDate = decodeDate(value, at);
        else if (key == kSectionID)
            f.sectionID = jsonUuid(value, at);
        else if (key == kCompletedByOrlo)
            f.completedByOrlo = jsonBoolean(value, at);
        else if (key == kUnread)
            f.unread = jsonBoolean(value, at);
        else if (key == kAssignee)
            f.setAssignee(jsonString(value, at));
        else if (key == kOrigin)
            f.setOrigin(jsonString(value, at));
        else if (key == kResult)
            f.setResult(TaskResult::fromJson(value, at));
        else if (key == kKivNoteBlock)
            f.setKivNoteBlock(KivNoteBlock::fromJson(value, at));
        else if (key == kQuestion)
            f.setQuestion(AgentQuestion::fromJson(value, at));
        else if (key == kDirectRun)
            f.setDirectRun(DirectRun::fromJson(value, at));
    }
}

}  // namespace

std::string encodeTasks(const QList<TaskItem>& tasks, const QList<Project>& projects) {
    QHash<QUuid, qsizetype> positions;
    positions.reserve(projects.size());
    // Inserted from the end, so a repeated id keeps its first position.
    for (qsizetype i = projects.size() - 1; i >= 0; --i) positions.insert(projects.at(i).id, i);

    std::array<std::string, kColumns.size()> texts;
    parallelFor(kColumns.size(), [&](std::size_t c) {
        const ColumnSpec& spec = kColumns[c];
        std::string& out = texts[c];
        out.reserve(static_cast<std::size_t>(tasks.size()) * 8 + 16);
        out += '"';
        out += spec.key;
        out += "\":[";
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (i > 0) out += ',';
            spec.write(out, tasks.at(i).fields(), positions);
        }
        out += ']';
    });

    std::size_t total = 32;
    for (const std::string& t : texts) total += t.size() + 1;
    std::string table;
    table.reserve(total);
    table += "{\"n\":";
    table += std::to_string(tasks.size());
    for (const std::string& t : texts) {
        table += ',';
        table += t;
    }
    table += '}';
    return table;
}

QList<TaskItem> decodeTasks(const Json& table, const QList<Project>& projects) {
    if (!table.is_object()) throw DocumentCorruptError(QStringLiteral("tasks is not a table"));
    const std::size_t n = rowCount(table, "tasks");
    std::array<Column, kColumns.size()> columns;
    for (std::size_t c = 0; c < kColumns.size(); ++c) columns[c] = column(table, kColumns[c].key, n);
    const Column &ids = columns[0], &contents = columns[1], &descriptions = columns[2], &priorities = columns[3],
                 &projectCells = columns[4], &parents = columns[5], &labels = columns[6], &dueDates = columns[7],
                 &dueTimes = columns[8], &dueWords = columns[9], &dueRepeats = columns[10], &created = columns[11],
                 &completed = columns[12], &childOrders = columns[13], &dayOrders = columns[14],
                 &collapsed = columns[15], &statuses = columns[16], &extras = columns[17];

    std::vector<std::optional<TaskItem>> slots(n);
    const std::size_t chunkSize = std::max<std::size_t>(n, 2048) / 16;
    const std::size_t chunks = (n + chunkSize - 1) / chunkSize;
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> firstFailure{n};

    auto decodeRow = [&](std::size_t r) {
        std::optional<QUuid> projectID;
        if (const std::optional<double> position = numberAt(projectCells, r)) {
            const std::optional<std::int64_t> p = integerPart(*position);
            if (p && *p >= 0 && *p < projects.size()) projectID = projects.at(static_cast<qsizetype>(*p)).id;
        } else {
            projectID = uuid(stringAt(projectCells, r));
        }
        const std::optional<QUuid> id = uuid(stringAt(ids, r));
        const std::string* content = stringAt(contents, r);
        const std::optional<double> createdAt = numberAt(created, r);
        if (!id || !projectID || !content || !createdAt) throw RowFailed{};

        TaskFields f;
        f.id = *id;
        f.content = text::fromUtf8(*content);
        f.projectID = *projectID;
        f.createdAt = Instant{*createdAt};
        if (const std::string* d = stringAt(descriptions, r)) f.description = text::fromUtf8(*d);
        if (const std::optional<double> p = numberAt(priorities, r)) {
            if (const std::optional<std::int64_t> q = integerPart(*p))
                f.priority = priorityFromRaw(*q).value_or(Priority::p4);
        }
        f.parentID = uuid(stringAt(parents, r));
        if (const Json& l = labels[r]; l.is_array()) {
            for (const Json& label : l) {
                if (label.is_string()) f.labels.append(text::fromUtf8(label.get_ref<const std::string&>()));
            }
        }
        if (const std::optional<double> dd = numberAt(dueDates, r)) {
            const std::string* words = stringAt(dueWords, r);
            f.due = Due(Instant{*dd}, flagAt(dueTimes, r), words ? text::fromUtf8(*words) : QString(),
                        flagAt(dueRepeats, r));
        }
        if (const std::optional<double> x = numberAt(completed, r)) f.completedAt = Instant{*x};
        f.childOrder = numberAt(childOrders, r).value_or(0);
        f.dayOrder = numberAt(dayOrders, r).value_or(0);
        f.isCollapsed = flagAt(collapsed, r);
        if (const std::string* s = stringAt(statuses, r))
            f.status = taskStatusFromRaw(std::string_view(*s)).value_or(TaskStatus::open);
        if (const Json& e = extras[r]; e.is_object()) {
            try {
                applyExtras(e, f);
            } catch (const std::exception&) {
                throw RowFailed{};
            }
        }
        slots[r].emplace(std::move(f));
    };

    parallelFor(chunks, [&](std::size_t c) {
        const std::size_t begin = c * chunkSize;
        const std::size_t end = std::min(begin + chunkSize, n);
        for (std::size_t r = begin; r < end; ++r) {
            try {
                decodeRow(r);
            } catch (...) {
                failed.store(true);
                std::size_t expected = firstFailure.load();
                while (r < expected && !firstFailure.compare_exchange_weak(expected, r)) {
                }
            }
        }
    });
    if (failed.load()) throw DocumentCorruptError(QStringLiteral("task %1 cannot be read").arg(firstFailure.load()));

    QList<TaskItem> tasks;
    tasks.reserve(static_cast<qsizetype>(n));
    for (std::optional<TaskItem>& slot : slots) tasks.append(std::move(*slot));
    return tasks;
}

}  // namespace qiro::StoreFormat
