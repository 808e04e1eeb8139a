// The records of the store document other than the task table: project
// objects, the completion and comment column tables with the comment table's
// sparse lists, the element readers shared with the task table, and the check
// of project parent links.
//
// Project object keys: "i" id, "n" name, "col" colour, "o" childOrder, and only
// when set: "archived" (true, never for the Inbox), "board", "layout", "inbox"
// (true), "fav" (true), "brief", "parent", "collapsed" (true).
// Completion table: "n", "i", "task", "c" content, "j" project, "at".
// Comment table: "n", "i", "task", "b" body, "au" (null for the owner,
// "agent"), "at", and sparse lists written only when not empty: "rr" [index,
// receipt JSON text], "ac" [index, actor], "dr" [index, draft, draftTo or ""],
// "sy" [index, ...] of system comments, "ln" [index, line, section, home,
// state, addedTo or ""].

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/RecordJson.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Rules/ProjectTree.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cmath>

namespace qiro {

DocumentCorruptError::DocumentCorruptError(const QString& detail)
    : Error(QStringLiteral("The file is damaged or isn't a Kiv document, so it can't be read."), detail) {}

namespace StoreFormat {

namespace {

[[noreturn]] void corrupt(const std::string& what) {
    throw DocumentCorruptError(QString::fromStdString(what));
}

// The truth of a number or boolean; none for every other kind of value.
std::optional<bool> truthOf(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    return std::nullopt;
}

Json date(Instant t, std::string_view key) {
    return recordjson::date(t, key);
}

// Hex digit values; 0xFF for every byte that is no hex digit.
constexpr std::array<std::uint8_t, 256> kHexValue = [] {
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table) v = 0xFF;
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    return table;
}();

// The offsets of the 32 hex digits in the 36-character form.
constexpr std::array<std::uint8_t, 32> kDigitOffsets = [] {
    std::array<std::uint8_t, 32> offsets{};
    int n = 0;
    for (int i = 0; i < 36; ++i) {
        if (i != 8 && i != 13 && i != 18 && i != 23) offsets[n++] = static_cast<std::uint8_t>(i);
    }
    return offsets;
}();

}  // namespace

// MARK: Element readers

std::size_t rowCount(const Json& table, std::string_view what) {
    const Json* n = jsonMember(table, "n");
    if (!n || !n->is_number()) corrupt(std::string(what) + ".n is not a number");
    const double value = n->get<double>();
    // A count beyond what any array can hold fails the column length check anyway.
    if (!(value >= 0) || value >= 9.0e15) corrupt(std::string(what) + ".n is not a row count");
    return static_cast<std::size_t>(value);
}

Column column(const Json& table, std::string_view key, std::size_t rows) {
    const Json* value = jsonMember(table, key);
    if (!value || !value->is_array()) corrupt("column \"" + std::string(key) + "\" is missing or not an array");
    const auto& array = value->get_ref<const Json::array_t&>();
    if (array.size() != rows) corrupt("column \"" + std::string(key) + "\" does not hold exactly n elements");
    return Column{array.data(), array.size()};
}

const std::string* stringAt(const Column& column, std::size_t index) {
    if (index >= column.count) return nullptr;
    const Json& value = column[index];
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

std::optional<double> numberAt(const Column& column, std::size_t index) {
    if (index >= column.count) return std::nullopt;
    const Json& value = column[index];
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::optional<QUuid> uuid(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t high = kHexValue[static_cast<unsigned char>(text[kDigitOffsets[2 * i]])];
        const std::uint8_t low = kHexValue[static_cast<unsigned char>(text[kDigitOffsets[2 * i + 1]])];
        if (high == 0xFF || low == 0xFF) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return QUuid(static_cast<uint>(bytes[0]) << 24 | static_cast<uint>(bytes[1]) << 16 |
                     static_cast<uint>(bytes[2]) << 8 | bytes[3],
                 static_cast<ushort>(bytes[4] << 8 | bytes[5]), static_cast<ushort>(bytes[6] << 8 | bytes[7]), bytes[8],
                 bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

std::optional<QUuid> uuid(const std::string* text) {
    if (!text) return std::nullopt;
    return uuid(std::string_view(*text));
}

// MARK: Projects

Json encodeProject(const Project& project) {
    Json o = Json::object();
    o["i"] = uuidToJson(project.id);
    o["n"] = toJson(project.name);
    o["col"] = recordjson::rawJson(rawValue(project.color));
    o["o"] = recordjson::finiteNumber(project.childOrder, "projects.o");
    if (project.archived.value_or(false) && !project.isInbox) o["archived"] = true;
    if (project.boardView) o["board"] = *project.boardView;
    if (project.layout) o["layout"] = recordjson::rawJson(rawValue(*project.layout));
    if (project.isInbox) o["inbox"] = true;
    if (project.isFavorite) o["fav"] = true;
    if (project.brief) o["brief"] = toJson(*project.brief);
    if (project.parentID) o["parent"] = uuidToJson(*project.parentID);
    if (project.collapsed.value_or(false)) o["collapsed"] = true;
    return o;
}

Project decodeProject(const Json& object) {
    if (!object.is_object()) corrupt("a project is not an object");
    const Json* id = jsonMember(object, "i");
    const std::optional<QUuid> projectID = uuid(id && id->is_string() ? &id->get_ref<const std::string&>() : nullptr);
    if (!projectID) corrupt("a project has no identifier");
    const Json* name = jsonMember(object, "n");
    if (!name || !name->is_string()) corrupt("a project has no name");

    Project p;
    p.id = *projectID;
    p.name = text::fromUtf8(name->get_ref<const std::string&>());
    p.color = ProjectColor::slate;
    if (const Json* col = jsonMember(object, "col"); col && col->is_string()) {
        if (std::optional<ProjectColor> c = projectColorFromRaw(col->get_ref<const std::string&>())) p.color = *c;
    }
    if (const Json* o = jsonMember(object, "o"); o && o->is_number()) p.childOrder = o->get<double>();
    p.isInbox = truthOf(jsonMember(object, "inbox")).value_or(false);
    p.isFavorite = truthOf(jsonMember(object, "fav")).value_or(false);
    p.archived = truthOf(jsonMember(object, "archived"));
    p.boardView = truthOf(jsonMember(object, "board"));
    if (const Json* layout = jsonMember(object, "layout"); layout && layout->is_string())
        p.layout = projectLayoutFromRaw(layout->get_ref<const std::string&>());
    if (const Json* brief = jsonMember(object, "brief"); brief && brief->is_string())
        p.brief = text::fromUtf8(brief->get_ref<const std::string&>());
    if (const Json* parent = jsonMember(object, "parent")) {
        const std::optional<QUuid> parentID =
            uuid(parent->is_string() ? &parent->get_ref<const std::string&>() : nullptr);
        if (!parentID) corrupt("a project's parent is not an identifier");
        p.parentID = parentID;
    }
    p.collapsed = truthOf(jsonMember(object, "collapsed"));
    return p;
}

// MARK: Completions

Json encodeCompletions(const QList<CompletionRecord>& completions) {
    Json ids = Json::array(), tasks = Json::array(), contents = Json::array(), projects = Json::array(),
         times = Json::array();
    for (const CompletionRecord& r : completions) {
        ids.push_back(uuidToJson(r.id));
        tasks.push_back(uuidToJson(r.taskID));
        contents.push_back(toJson(r.content));
        projects.push_back(uuidToJson(r.projectID));
        times.push_back(date(r.at, "completions.at"));
    }
    Json table = Json::object();
    table["n"] = completions.size();
    table["i"] = std::move(ids);
    table["task"] = std::move(tasks);
    table["c"] = std::move(contents);
    table["j"] = std::move(projects);
    table["at"] = std::move(times);
    return table;
}

QList<CompletionRecord> decodeCompletions(const Json& table) {
    const std::size_t n = rowCount(table, "completions");
    const Column ids = column(table, "i", n), tasks = column(table, "task", n), contents = column(table, "c", n),
                 projects = column(table, "j", n), times = column(table, "at", n);
    QList<CompletionRecord> rows;
    rows.reserve(static_cast<qsizetype>(n));
    for (std::size_t r = 0; r < n; ++r) {
        const std::optional<QUuid> id = uuid(stringAt(ids, r));
        const std::optional<QUuid> task = uuid(stringAt(tasks, r));
        const std::optional<QUuid> project = uuid(stringAt(projects, r));
        const std::string* content = stringAt(contents, r);
        const std::optional<double> at = numberAt(times, r);
        if (!id || !task || !project || !content || !at) corrupt("completion " + std::to_string(r) + " is incomplete");
        rows.append(CompletionRecord{*id, *task, text::fromUtf8(*content), *project, Instant{*at}});
    }
    return rows;
}

// MARK: Comments

Json encodeComments(const QList<Comment>& comments) {
    Json ids = Json::array(), tasks = Json::array(), bodies = Json::array(), authors = Json::array(),
         times = Json::array();
    Json receipts = Json::array(), actors = Json::array(), drafts = Json::array(), system = Json::array(),
         learned = Json::array();
    for (qsizetype i = 0; i < comments.size(); ++i) {
        const Comment& c = comments.at(i);
        ids.push_back(uuidToJson(c.id));
        tasks.push_back(uuidToJson(c.taskID));
        bodies.push_back(toJson(c.body));
        authors.push_back(c.author == Comment::Author::agent ? Json("agent") : Json(nullptr));
        times.push_back(date(c.at, "comments.at"));
        if (c.resultReceipt) receipts.push_back(Json::array({i, writeJson(c.resultReceipt->toJson())}));
        if (c.actor) actors.push_back(Json::array({i, toJson(*c.actor)}));
        if (c.draft) drafts.push_back(Json::array({i, toJson(*c.draft), toJson(c.draftTo.value_or(QString()))}));
        if (c.system.value_or(false)) system.push_back(i);
        if (c.learned) {
            const LearnedLine& l = *c.learned;
            learned.push_back(Json::array({i, toJson(l.line), toJson(l.section), std::string(rawValue(l.home)),
                                           std::string(rawValue(l.state)),
                                           l.addedTo ? std::string(rawValue(*l.addedTo)) : std::string()}));
        }
    }
    Json table = Json::object();
    table["n"] = comments.size();
    table["i"] = std::move(ids);
    table["task"] = std::move(tasks);
    table["b"] = std::move(bodies);
    table["au"] = std::move(authors);
    table["at"] = std::move(times);
    if (!receipts.empty()) table["rr"] = std::move(receipts);
    if (!actors.empty()) table["ac"] = std::move(actors);
    if (!drafts.empty()) table["dr"] = std::move(drafts);
    if (!system.empty()) table["sy"] = std::move(system);
    if (!learned.empty()) table["ln"] = std::move(learned);
    return table;
}

namespace {

// The comment index of a sparse entry's first element.
std::size_t entryIndex(const Json& value, std::size_t count, std::string_view list) {
    if (!value.is_number()) corrupt(std::string(list) + " entry has no index");
    const double index = value.get<double>();
    if (!(index >= 0) || std::trunc(index) >= static_cast<double>(count))
        corrupt(std::string(list) + " entry names no comment");
    return static_cast<std::size_t>(index);
}

const Json::array_t* sparseList(const Json& table, std::string_view key) {
    const Json* value = jsonMember(table, key);
    return value && value->is_array() ? &value->get_ref<const Json::array_t&>() : nullptr;
}

const std::string& stringElement(const Json& entry, std::size_t at, std::string_view list) {
    const Json& value = entry[at];
    if (!value.is_string()) corrupt(std::string(list) + " entry holds a value that is not text");
    return value.get_ref<const std::string&>();
}

}  // namespace

QList<Comment> decodeComments(const Json& table) {
    const std::size_t n = rowCount(table, "comments");
    const Column ids = column(table, "i", n), tasks = column(table, "task", n), bodies = column(table, "b", n),
                 authors = column(table, "au", n), times = column(table, "at", n);
    QList<Comment> rows;
    rows.reserve(static_cast<qsizetype>(n));
    for (std::size_t r = 0; r < n; ++r) {
        const std::optional<QUuid> id = uuid(stringAt(ids, r));
        const std::optional<QUuid> task = uuid(stringAt(tasks, r));
        const std::string* body = stringAt(bodies, r);
        const std::optional<double> at = numberAt(times, r);
        if (!id || !task || !body || !at) corrupt("comment " + std::to_string(r) + " is incomplete");
        const std::string* author = stringAt(authors, r);
        const Comment::Author who = author && *author == "agent" ? Comment::Author::agent : Comment::Author::user;
        rows.append(Comment(*id, *task, text::fromUtf8(*body), who, Instant{*at}));
    }

    if (const Json::array_t* list = sparseList(table, "rr")) {
        for (const Json& entry : *list) {
            if (!entry.is_array()) continue;
            if (entry.size() != 2) corrupt("rr entry has the wrong length");
            const std::size_t i = entryIndex(entry[0], n, "rr");
            const std::string& text = stringElement(entry, 1, "rr");
            rows[static_cast<qsizetype>(i)].resultReceipt = TaskResult::fromJson(parseJson(text), "comments.rr");
        }
    }
    if (const Json::array_t* list = sparseList(table, "ac")) {
        for (const Json& entry : *list) {
            if (!entry.is_array()) continue;
            if (entry.size() != 2) corrupt("ac entry has the wrong length");
            const std::size_t i = entryIndex(entry[0], n, "ac");
            rows[static_cast<qsizetype>(i)].actor = text::fromUtf8(stringElement(entry, 1, "ac"));
        }
    }
    if (const Json::array_t* list = sparseList(table, "dr")) {
        for (const Json& entry : *list) {
            if (!entry.is_array()) continue;
            if (entry.size() != 3) corrupt("dr entry has the wrong length");
            const std::size_t i = entryIndex(entry[0], n, "dr");
            Comment& c = rows[static_cast<qsizetype>(i)];
            c.draft = text::fromUtf8(stringElement(entry, 1, "dr"));
            const std::string& to = stringElement(entry, 2, "dr");
            c.draftTo = to.empty() ? std::nullopt : std::optional<QString>(text::fromUtf8(to));
        }
    }
    if (const Json::array_t* list = sparseList(table, "sy")) {
        for (const Json& entry : *list) {
            if (!entry.is_number()) continue;
            rows[static_cast<qsizetype>(entryIndex(entry, n, "sy"))].system = true;
        }
    }
    if (const Json::array_t* list = sparseList(table, "ln")) {
        for (const Json& entry : *list) {
            if (!entry.is_array()) continue;
            if (entry.size() != 6) corrupt("ln entry has the wrong length");
            const std::size_t i = entryIndex(entry[0], n, "ln");
            const std::optional<LearnedLine::Home> home = learnedLineHomeFromRaw(stringElement(entry, 3, "ln"));
            const std::optional<LearnedLine::State> state = learnedLineStateFromRaw(stringElement(entry, 4, "ln"));
            if (!home || !state) corrupt("ln entry has an unknown home or state");
            rows[static_cast<qsizetype>(i)].learned =
                LearnedLine(text::fromUtf8(stringElement(entry, 1, "ln")),
                            text::fromUtf8(stringElement(entry, 2, "ln")), *home, *state,
                            learnedLineHomeFromRaw(stringElement(entry, 5, "ln")));
        }
    }
    return rows;
}

// MARK: Project links

void validateProjectLinks(const QList<Project>& projects) {
    QHash<QUuid, std::optional<QUuid>> parentOf;
    parentOf.reserve(projects.size());
    for (const Project& p : projects) {
        if (parentOf.contains(p.id)) throw ProjectListError(ProjectListError::Defect::duplicateID);
        parentOf.insert(p.id, p.parentID);
    }
    for (const Project& p : projects) {
        if (p.parentID && !parentOf.contains(*p.parentID))
            throw ProjectListError(ProjectListError::Defect::missingParent);
    }
    // Each chain is walked once: a project already known to reach the top is a
    // safe place to stop.
    QSet<QUuid> reachesTop;
    for (const Project& p : projects) {
        QSet<QUuid> seen;
        QUuid current = p.id;
        while (!reachesTop.contains(current)) {
            if (seen.contains(current)) throw ProjectListError(ProjectListError::Defect::parentLoop);
            seen.insert(current);
            const std::optional<QUuid>& parent = parentOf.value(current);
            if (!parent) break;
            current = *parent;
        }
        reachesTop.unite(seen);
    }
}

}  // namespace StoreFormat

}  // namespace qiro
