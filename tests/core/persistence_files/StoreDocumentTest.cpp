// The store document: round trips of everything the store holds, the layout
// of the compact form, and how every table reader treats odd cells.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Rules/ProjectTree.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

const QString kProjectA = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString kProjectB = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000002");
const QString kProjectC = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000003");
const QString kTask = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000001");

// A compact document with three projects and one task whose cells a case edits.
Json oneTaskDocument() {
    Json tasks = Json::object();
    tasks["n"] = 1;
    tasks["i"] = Json::array({kTask.toStdString()});
    tasks["c"] = Json::array({"Call"});
    for (const char* key : {"desc", "a", "l", "dd", "dt", "ds", "dr", "x", "k", "s", "e"})
        tasks[key] = Json::array({nullptr});
    tasks["p"] = Json::array({4});
    tasks["j"] = Json::array({0});
    tasks["t"] = Json::array({100});
    tasks["o"] = Json::array({0});
    tasks["y"] = Json::array({0});
    Json doc = Json::object();
    doc["tasks"] = tasks;
    doc["version"] = 5;
    doc["projects"] = Json::array();
    for (const QString& id : {kProjectA, kProjectB, kProjectC})
        doc["projects"].push_back(Json{{"i", id.toStdString()}, {"n", "P"}, {"col", "blue"}, {"o", 0}});
    return doc;
}

QByteArray bytesOf(const Json& doc) {
    return QByteArray::fromStdString(writeJson(doc));
}

Snapshot decodeJson(const Json& doc, bool repair = false) {
    return StoreFormat::decode(bytesOf(doc), repair);
}

TEST(StoreDocument, EverythingTheStoreHoldsComesBackDirectRunIncluded) {
    const Snapshot original = fullSnapshot();
    const Snapshot back = StoreFormat::decode(StoreFormat::encode(original), false);
    EXPECT_EQ(back, original);
    ASSERT_TRUE(back.tasks.at(1).directRun());
    EXPECT_EQ(back.tasks.at(1).directRun()->turns, 3);
    EXPECT_EQ(back.tasks.at(1).completedByOrlo(), std::optional<bool>(false));
}

TEST(StoreDocument, EmptySnapshotWritesOnlyTheRequiredKeys) {
    const QByteArray bytes = StoreFormat::encode(Snapshot{});
    EXPECT_TRUE(bytes.startsWith("{\"tasks\":{\"n\":0,\"i\":[],\"c\":[],"));
    const Json doc = parseJson(bytes.toStdString());
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"comments", "completions", "labels", "projects", "tasks", "version"}));
    EXPECT_EQ(doc["version"], 5);
    EXPECT_EQ(StoreFormat::decode(bytes, false), Snapshot{});
}

TEST(StoreDocument, SnapshotOfAnOlderVersionIsWrittenAsVersionFive) {
    Snapshot old;
    old.version = 3;
    EXPECT_EQ(parseJson(StoreFormat::encode(old).toStdString())["version"], 5);
}

TEST(StoreDocument, RefusesDocumentsWithoutVersionProjectsOrTasks) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
    };
    const Case cases[] = {
        {"version 6", [](Json& d) { d["version"] = 6; }},
        {"version 0", [](Json& d) { d["version"] = 0; }},
        {"version -1", [](Json& d) { d["version"] = -1; }},
        {"version as text", [](Json& d) { d["version"] = "5"; }},
        {"no version", [](Json& d) { d.erase("version"); }},
        {"no projects", [](Json& d) { d.erase("projects"); }},
        {"projects as object", [](Json& d) { d["projects"] = Json::object(); }},
        {"no tasks", [](Json& d) { d.erase("tasks"); }},
        {"top level array", [](Json& d) { d = Json::array({1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = oneTaskDocument();
        c.edit(doc);
        EXPECT_THROW(decodeJson(doc), DocumentCorruptError);
    }
}

TEST(StoreDocument, VersionAndTasksKindChooseTheForm) {
    Json compact = oneTaskDocument();
    compact["version"] = 4;
    EXPECT_EQ(decodeJson(compact).version, 5);
    EXPECT_EQ(decodeJson(compact).tasks.size(), 1);

    Json keyed = Json::object();
    keyed["version"] = 4;
    keyed["projects"] = Json::array();
    keyed["tasks"] =
        Json::array({Json{{"i", kTask.toStdString()}, {"c", "Keyed"}, {"j", kProjectA.toStdString()}, {"t", 5}}});
    const Snapshot s = decodeJson(keyed);
    ASSERT_EQ(s.tasks.size(), 1);
    EXPECT_EQ(s.tasks.first().content(), QStringLiteral("Keyed"));
    EXPECT_EQ(s.version, 4);
}

TEST(StoreDocument, SettingsAtTheirDefaultAreLeftOutAndReadBack) {
    struct Case {
        const char* name;
        Json value;
        bool expected;
    };
    const Case cases[] = {
        {"true", true, true}, {"false", false, false}, {"zero", 0, false}, {"one", 1, true}, {"text", "no", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = oneTaskDocument();
        doc["resetSubtasks"] = c.value;
        EXPECT_EQ(decodeJson(doc).resetSubtasks, c.expected);
    }
    Json doc = oneTaskDocument();
    EXPECT_TRUE(decodeJson(doc).resetSubtasks);
    EXPECT_EQ(decodeJson(doc).reminderSettings, ReminderSettings{});
    doc["labels"] = Json::array({"a", 1, nullptr, "b"});
    EXPECT_EQ(decodeJson(doc).labels, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    doc["aboutMe"] = "";
    EXPECT_EQ(decodeJson(doc).aboutMe, std::optional<QString>(QString()));
    doc["reminders"] = Json::array();
    doc["dayBlocks"] = Json::array();
    doc["sections"] = Json::array();
    EXPECT_TRUE(decodeJson(doc).reminders.isEmpty());
}

TEST(StoreDocument, ABadDateInANestedRecordFailsTheWholeRead) {
    Json doc = oneTaskDocument();
    doc["reminders"] = Json::array({Json{
        {"id", kTask.toStdString()}, {"taskID", kTask.toStdString()}, {"kind", {{"absolute", {{"_0", "soon"}}}}}}});
    try {
        decodeJson(doc);
        FAIL() << "read a document with a bad date";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("soon"), std::string::npos) << e.what();
    }
}

TEST(TaskColumns, OddCellsGiveDefaultsAndBrokenOnesFailTheTable) {
    struct Case {
        const char* name;
        const char* key;
        Json cell;
        std::function<void(const TaskItem&)> check;  // empty: the table must fail
    };
    const Case cases[] = {
        {"position with a fraction", "j", 1.9,
         [](const TaskItem& t) { EXPECT_EQ(uuidString(t.projectID()), kProjectB); }},
        {"position past the list", "j", 3, {}},
        {"negative position", "j", -1, {}},
        {"position as identifier text", "j", "CCCCCCCC-0000-4000-8000-000000000009",
         [](const TaskItem& t) {
             EXPECT_EQ(uuidString(t.projectID()), QStringLiteral("CCCCCCCC-0000-4000-8000-000000000009"));
         }},
        {"position not finite", "j", 1e300, {}},
        {"priority with a fraction", "p", 2.7, [](const TaskItem& t) { EXPECT_EQ(t.priority(), Priority::p2); }},
        {"priority zero", "p", 0, [](const TaskItem& t) { EXPECT_EQ(t.priority(), Priority::p4); }},
        {"priority as text", "p", "2", [](const TaskItem& t) { EXPECT_EQ(t.priority(), Priority::p4); }},
        {"unknown status", "s", "later", [](const TaskItem& t) { EXPECT_EQ(t.status(), TaskStatus::open); }},
        {"needs approval", "s", "needs_approval",
         [](const TaskItem& t) { EXPECT_EQ(t.status(), TaskStatus::needsApproval); }},
        {"labels mixed", "l", Json::array({"a", 3, "b"}),
         [](const TaskItem& t) {
             EXPECT_EQ(t.labels(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
         }},
        {"labels as one text", "l", "a", [](const TaskItem& t) { EXPECT_TRUE(t.labels().isEmpty()); }},
        {"no due whatever the flags say", "dt", true, [](const TaskItem& t) { EXPECT_FALSE(t.due()); }},
        {"empty extras", "e", Json::object(), [](const TaskItem& t) { EXPECT_FALSE(t.startDate()); }},
        {"extras as text are ignored", "e", "x", [](const TaskItem& t) { EXPECT_FALSE(t.unread()); }},
        {"extras with a wrongly typed flag", "e", Json{{"unread", "yes"}}, {}},
        {"extras with unknown keys", "e", Json{{"later", 1}, {"unread", false}},
         [](const TaskItem& t) { EXPECT_EQ(t.unread(), std::optional<bool>(false)); }},
        {"identifier in braces", "i", "{BBBBBBBB-0000-4000-8000-000000000001}", {}},
        {"content as number", "c", 5, {}},
        {"created as boolean", "t", true, {}},
        {"description as number", "desc", 3, [](const TaskItem& t) { EXPECT_TRUE(t.description().isEmpty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = oneTaskDocument();
        doc["tasks"][c.key] = Json::array({c.cell});
        if (!c.check) {
            EXPECT_THROW(decodeJson(doc), DocumentCorruptError);
            continue;
        }
        const Snapshot s = decodeJson(doc);
        ASSERT_EQ(s.tasks.size(), 1);
        c.check(s.tasks.first());
    }
}

TEST(TaskColumns, DueCellsAndFlagCells) {
    Json doc = oneTaskDocument();
    doc["tasks"]["dd"] = Json::array({500.5});
    doc["tasks"]["dt"] = Json::array({1});
    doc["tasks"]["ds"] = Json::array({7});
    doc["tasks"]["dr"] = Json::array({"yes"});
    doc["tasks"]["k"] = Json::array({2});
    const TaskItem t = decodeJson(doc).tasks.first();
    ASSERT_TRUE(t.due());
    EXPECT_EQ(*t.due(), Due(Instant{500.5}, true, QString(), false));
    EXPECT_TRUE(t.isCollapsed());
}

TEST(TaskColumns, ColumnsMustAllBeThereWithNElements) {
    for (const char* key :
         {"i", "c", "desc", "p", "j", "a", "l", "dd", "dt", "ds", "dr", "t", "x", "o", "y", "k", "s", "e"}) {
        SCOPED_TRACE(key);
        Json missing = oneTaskDocument();
        missing["tasks"].erase(key);
        EXPECT_THROW(decodeJson(missing), DocumentCorruptError);
        Json longer = oneTaskDocument();
        longer["tasks"][key].push_back(nullptr);
        EXPECT_THROW(decodeJson(longer), DocumentCorruptError);
    }
    Json empty = oneTaskDocument();
    empty["tasks"]["n"] = 0;
    for (auto it = empty["tasks"].begin(); it != empty["tasks"].end(); ++it)
        if (it.key() != "n") it.value() = Json::array();
    EXPECT_TRUE(decodeJson(empty).tasks.isEmpty());
}

TEST(TaskColumns, WrittenCellsAreNullAtTheirDefaultAndNumbersKeepTheirForm) {
    const QUuid project = QUuid::createUuid();
    TaskItem whole(QUuid::createUuid(), QStringLiteral("a"), QString(), Priority::p4, project, std::nullopt, {},
                   Due(Instant{10}, false, QString(), false), Instant{3.0}, 1e15, 0);
    TaskItem quarter(QUuid::createUuid(), QStringLiteral("b"), QString(), Priority::p1, project, std::nullopt, {},
                     std::nullopt, Instant{3.25}, 2.5, 0);
    quarter.setUnread(false);
    const Project p(project, QStringLiteral("P"), ProjectColor::blue, 0, false, false);
    const Json table = parseJson(StoreFormat::encodeTasks({whole, quarter}, {p}));
    EXPECT_EQ(table["t"].dump(), "[3,3.25]");
    EXPECT_EQ(table["o"].dump(), "[1e+15,2.5]");
    EXPECT_EQ(table["desc"].dump(), "[null,null]");
    EXPECT_EQ(table["l"].dump(), "[null,null]");
    EXPECT_EQ(table["dt"].dump(), "[null,null]");
    EXPECT_EQ(table["ds"].dump(), "[\"\",null]");
    EXPECT_EQ(table["k"].dump(), "[null,null]");
    EXPECT_EQ(table["s"].dump(), "[null,null]");
    EXPECT_EQ(table["p"].dump(), "[4,1]");
    EXPECT_EQ(table["j"].dump(), "[0,0]");
    EXPECT_EQ(table["e"].dump(), "[null,{\"unread\":false}]");
}

TEST(TaskColumns, ATaskWhoseProjectIsMissingKeepsTheDocumentReadable) {
    Snapshot s = fullSnapshot();
    TaskItem stray = s.tasks.first();
    stray.setId(QUuid::createUuid());
    stray.setProjectID(QUuid::createUuid());  // a project the document does not hold
    s.tasks.append(stray);
    const Snapshot back = StoreFormat::decode(StoreFormat::encode(s), false);
    EXPECT_EQ(back, s);
}

TEST(TaskColumns, OneBrokenRowAmongTenThousandFailsTheTable) {
    Snapshot s = largeSnapshot(10000);
    Json doc = parseJson(StoreFormat::encode(s).toStdString());
    EXPECT_EQ(StoreFormat::decode(doc, false).tasks.size(), 10000);
    doc["tasks"]["i"][7777] = "not an id";
    EXPECT_THROW(StoreFormat::decode(doc, false), DocumentCorruptError);
}

TEST(TaskColumns, LargeTablesRoundTripInOrder) {
    const Snapshot s = largeSnapshot(5000, 11);
    EXPECT_EQ(StoreFormat::decode(StoreFormat::encode(s), false), s);
}

TEST(StoreDocumentRecords, ProjectObjectsKeepOnlyWhatIsSet) {
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    inbox.archived = true;  // an archived Inbox is no archived project
    const Json o = StoreFormat::encodeProject(inbox);
    EXPECT_FALSE(o.contains("archived"));
    EXPECT_EQ(o["inbox"], true);
    EXPECT_FALSE(StoreFormat::decodeProject(o).archived);

    Json bare{{"i", kProjectA.toStdString()}, {"n", "Bare"}};
    const Project p = StoreFormat::decodeProject(bare);
    EXPECT_EQ(p.color, ProjectColor::slate);
    EXPECT_EQ(p.childOrder, 0);
    EXPECT_FALSE(p.isInbox);
    bare["layout"] = "gallery";
    EXPECT_FALSE(StoreFormat::decodeProject(bare).layout);
    bare["archived"] = 1;
    EXPECT_EQ(StoreFormat::decodeProject(bare).archived, std::optional<bool>(true));
    bare["parent"] = nullptr;
    EXPECT_THROW(StoreFormat::decodeProject(bare), DocumentCorruptError);
    bare["parent"] = "not an id";
    EXPECT_THROW(StoreFormat::decodeProject(bare), DocumentCorruptError);
}

Json commentTable(int n) {
    Json t{{"n", n}};
    for (const char* key : {"i", "task", "b", "au", "at"}) {
        t[key] = Json::array();
        for (int i = 0; i < n; ++i) {
            if (std::string(key) == "b")
                t[key].push_back("body");
            else if (std::string(key) == "at")
                t[key].push_back(i);
            else if (std::string(key) == "au")
                t[key].push_back(nullptr);
            else
                t[key].push_back(uuidString(QUuid::createUuid()).toStdString());
        }
    }
    return t;
}

TEST(StoreDocumentRecords, CommentSparseLists) {
    Json t = commentTable(3);
    t["au"] = Json::array({"agent", "user", "Agent"});
    t["sy"] = Json::array({2, 0, "x"});
    t["dr"] = Json::array({Json::array({1, "draft", ""}), "skipped"});
    t["ln"] = Json::array({Json::array({0, "line", "About", "about", "asked", "nowhere"})});
    const QList<Comment> comments = StoreFormat::decodeComments(t);
    ASSERT_EQ(comments.size(), 3);
    EXPECT_EQ(comments[0].author, Comment::Author::agent);
    EXPECT_EQ(comments[1].author, Comment::Author::user);
    EXPECT_EQ(comments[2].author, Comment::Author::user);
    EXPECT_EQ(comments[0].system, std::optional<bool>(true));
    EXPECT_FALSE(comments[1].system);
    EXPECT_EQ(comments[2].system, std::optional<bool>(true));
    EXPECT_EQ(comments[1].draft, std::optional<QString>(QStringLiteral("draft")));
    EXPECT_FALSE(comments[1].draftTo);
    ASSERT_TRUE(comments[0].learned);
    EXPECT_FALSE(comments[0].learned->addedTo);

    struct Case {
        const char* name;
        const char* key;
        Json list;
    };
    const Case broken[] = {
        {"system index equal to the count", "sy", Json::array({3})},
        {"draft with two elements", "dr", Json::array({Json::array({1, "draft"})})},
        {"home in capitals", "ln", Json::array({Json::array({0, "l", "s", "About", "asked", ""})})},
        {"receipt index as text", "rr", Json::array({Json::array({"0", "{}"})})},
        {"receipt as number", "rr", Json::array({Json::array({0, 5})})},
        {"actor index negative", "ac", Json::array({Json::array({-1, "kiv"})})},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.name);
        Json bad = commentTable(3);
        bad[c.key] = c.list;
        EXPECT_THROW(StoreFormat::decodeComments(bad), DocumentCorruptError);
    }
    Json noAuthor = commentTable(0);
    EXPECT_TRUE(StoreFormat::decodeComments(noAuthor).isEmpty());
    noAuthor.erase("au");
    EXPECT_THROW(StoreFormat::decodeComments(noAuthor), DocumentCorruptError);
}

TEST(StoreDocumentRecords, IdentifierReader) {
    const std::string canonical = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
    EXPECT_TRUE(StoreFormat::uuid(canonical));
    EXPECT_TRUE(StoreFormat::uuid(std::string("3f2504e0-4f89-41d3-9a0c-0305e82c3301")));
    EXPECT_EQ(StoreFormat::uuid(canonical), StoreFormat::uuid(std::string("3f2504E0-4f89-41D3-9a0c-0305E82c3301")));
    for (const std::string& bad :
         {"{" + canonical + "}", std::string("3F2504E04F8941D39A0C0305E82C3301"),
          std::string("3F2504E-04F89-41D3-9A0C-0305E82C3301"), std::string("3F2504E0-4F89-41D3-9A0C-0305E82C330G"),
          std::string("3F2504E0-4F89-41D3-9A0C-0305E82C33\xC3\xA9")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(StoreFormat::uuid(bad));
    }
}

TEST(StoreDocument, ProjectTreeIsRepairedForTheStoreAndRefusedForChosenFiles) {
    Json doc = oneTaskDocument();
    doc["projects"][1]["parent"] = kProjectC.toStdString();
    doc["projects"][2]["parent"] = kProjectB.toStdString();  // B and C form a loop
    EXPECT_THROW(decodeJson(doc, false), ProjectListError);
    const Snapshot repaired = decodeJson(doc, true);
    EXPECT_NO_THROW(StoreFormat::validateProjectLinks(repaired.projects));

    Json missing = oneTaskDocument();
    missing["projects"][1]["parent"] = "DDDDDDDD-0000-4000-8000-000000000000";
    EXPECT_THROW(decodeJson(missing, false), ProjectListError);
    EXPECT_FALSE(decodeJson(missing, true).projects.at(1).parentID);

    Json twice = oneTaskDocument();
    twice["projects"][2]["i"] = kProjectA.toStdString();
    EXPECT_THROW(decodeJson(twice, true), ProjectListError);
}

}  // namespace
}  // namespace qiro
