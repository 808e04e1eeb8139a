// The transcript file's direct writer and reader against the general JSON
// path: the same bytes out, and for every text the same archive in or the
// same refusal.

#include "QiroCore/Assistant/TalkArchive.h"
#include "QiroCore/Assistant/TalkArchiveText.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TaskItem someTask(const QString& title) {
    return TaskItem(QUuid::createUuid(), title, QStringLiteral("line one\nline \"two\""), Priority::p2,
                    QUuid::createUuid(), std::nullopt, {QStringLiteral("home")}, std::nullopt, Instant{790'000'000.5},
                    3, 4);
}

// Every field of every record, and texts that need escaping.
TalkArchive everything() {
    TalkArchive archive(Instant{800'000'000.125});
    archive.usedAdd = true;
    archive.lastResult = QList<QUuid>{QUuid::createUuid(), QUuid::createUuid()};
    archive.timeZone = QStringLiteral("Europe/Berlin");
    archive.commands = {TalkCommand{QUuid::createUuid(), QStringLiteral("plan"), QStringLiteral("plan my \"day\"")}};
    Snapshot store;
    store.tasks = {someTask(QStringLiteral("Kept"))};
    TalkPending pending;
    pending.ids = {store.tasks[0].id()};
    pending.expected = store.tasks;
    pending.expectedStore = store;
    archive.setPending(pending);
    archive.taskToolPending = QMap<QUuid, TalkPending>{{QUuid::createUuid(), TalkPending()}};

    const QString awkward = QStringLiteral("\uFEFFquote \" backslash \\ slash / newline \n tab \t cr \r bell ") +
                            QChar(7) + QStringLiteral(" nul ") + QChar(0) + QStringLiteral(" del ") + QChar(0x7F) +
                            QStringLiteral(" caf\u00E9 \u2028 \U0001F600 \u4E2D");
    TalkMessage owner = TalkMessage::fromOwner(awkward);

    TalkMessage listed = TalkMessage::reply(QStringLiteral("Two tasks."));
    listed.tasks = *archive.lastResult;
    listed.chips = {listed.tasks[0]};
    listed.resultKind = QStringLiteral("query");
    listed.displayLimit = 0;
    listed.confirmation = pending.id;
    listed.pick = QUuid();
    listed.outcome = QStringLiteral("Cancelled");
    listed.field = TalkIntent::Field::due;

    TalkMessage changed = TalkMessage::reply(QStringLiteral("Deleted 1 task."));
    changed.created = {someTask(QStringLiteral("New"))};
    TalkChange change;
    change.action = TalkIntent::Action::complete;
    change.before = {someTask(QStringLiteral("Before"))};
    change.after = change.before;
    changed.change = change;
    TalkEffect effect;
    Snapshot after = store;
    after.tasks.append(someTask(QStringLiteral("Added")));
    effect.delta = TalkStoreDelta::between(store, after);
    effect.zoneBefore = QStringLiteral("UTC");
    effect.zoneAfter = QStringLiteral("Europe/Berlin");
    effect.runtimeKey = QUuid::createUuid();
    changed.effect = effect;
    changed.entities = QList<TalkEntityRow>{TalkEntityRow::fresh(QStringLiteral("Project"), QStringLiteral("Garden"),
                                                                 QStringLiteral("Deleted"))};
    changed.deleted = QList<TaskItem>{someTask(QStringLiteral("Gone"))};
    InstructionEdit edit;
    edit.name = QStringLiteral("About me");
    edit.old = QStringLiteral("I garden.");
    edit.new_ = QStringLiteral("I garden on Sundays.");
    changed.proposal = edit;
    changed.displayLimit = -9'223'372'036'854'775'807LL - 1;

    TalkMessage emptyLists = TalkMessage::reply(QString());
    emptyLists.deleted = QList<TaskItem>{};
    emptyLists.entities = QList<TalkEntityRow>{};
    archive.messages = {owner, listed, changed, emptyLists};
    return archive;
}

std::string throughJson(const TalkArchive& archive) {
    return writeJson(archive.toJson());
}

// What the general path reads from `text`, written back; "refused" when it refuses.
std::string reference(std::string_view text) {
    try {
        return throughJson(TalkArchive::fromJson(parseJson(text)));
    } catch (const std::exception&) {
        return "refused";
    }
}

std::string direct(std::string_view text) {
    try {
        return throughJson(TalkArchiveText::read(text));
    } catch (const JsonError&) {
        return "refused";
    }
}

TEST(TalkArchiveText, WritesTheBytesOfTheJsonFormAndReadsThemBack) {
    const TalkArchive archive = everything();
    const std::string expected = throughJson(archive);
    const QByteArray written = TalkArchiveText::write(archive);
    EXPECT_EQ(written.toStdString(), expected);
    EXPECT_EQ(archive.encode().toStdString(), expected) << "the archive's own encoding is this writer";

    const TalkArchive back = TalkArchiveText::read(std::string_view(written.constData(), std::size_t(written.size())));
    EXPECT_EQ(throughJson(back), expected);
    ASSERT_EQ(back.messages.size(), archive.messages.size());
    for (qsizetype i = 0; i < back.messages.size(); ++i) {
        EXPECT_EQ(back.messages[i].id, archive.messages[i].id) << "stored ids are kept";
        EXPECT_EQ(back.messages[i].text, archive.messages[i].text);
    }
    EXPECT_TRUE(back.messages[0].text.startsWith(QChar(0xFEFF))) << "a leading U+FEFF is text, not a mark";
    EXPECT_EQ(back.pending()->id, archive.pending()->id);
    EXPECT_EQ(TalkArchiveText::write(TalkArchive(Instant{1})).toStdString(), throughJson(TalkArchive(Instant{1})));
}

TEST(TalkArchiveText, ReadsAndRefusesWhatTheJsonReaderDoes) {
    const std::string id = "\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"";
    const auto archive = [](const std::string& messages) {
        return "{\"messages\":[" + messages + "],\"commands\":[],\"firstUse\":1,\"usedAdd\":false}";
    };
    const auto message = [&](const std::string& extra, const std::string& text = "\"hi\"") {
        return "{\"id\":" + id + ",\"owner\":true,\"text\":" + text + ",\"tasks\":[],\"chips\":[],\"created\":[]" +
               extra + "}";
    };
    const std::string task = writeJson(someTask(QStringLiteral("T")).toJson());
    const std::string texts[] = {
        archive(message("")),
        archive(""),
        " \n{ \"messages\" : [ " + message(" , \"later\" : { \"a\" : [1, 2.5, null, true] } ") + " ] , "
            "\"commands\":[],\"firstUse\":1,\"usedAdd\":false , \"extra\": \"x\"} \n",
        "\xEF\xBB\xBF" + archive(message("")),
        archive(message(",\"resultKind\":null,\"outcome\":null,\"confirmation\":null,\"field\":null")),
        archive(message(",\"displayLimit\":1.0")),
        archive(message(",\"displayLimit\":1e2")),
        archive(message(",\"displayLimit\":-0")),
        archive(message(",\"displayLimit\":1.5")),
        archive(message(",\"displayLimit\":9223372036854775808")),
        archive(message(",\"displayLimit\":01")),
        archive(message(",\"displayLimit\":\"3\"")),
        archive(message(",\"field\":\"due\"")),
        archive(message(",\"field\":\"bogus\"")),
        archive(message(",\"text\":\"second\"")),
        archive(message("", "\"\\ud83d\\ude00 \\u00e9 \\/ \\\"\"")),
        archive(message("", "\"\\ud800\"")),
        archive(message("", "\"\\udc00x\"")),
        archive(message("", "\"\\x\"")),
        archive(message("", "\"a\tb\"")),
        archive(message("", "\"caf\xC3\xA9\"")),
        archive(message("", "\"bad \xC3\"")),
        archive(message("", "\"overlong \xC0\xAF\"")),
        archive(message("", "\"surrogate \xED\xA0\x80\"")),
        archive(message("", "null")),
        archive(message("", "7")),
        archive("{\"id\":\"6f9619ff-8b86-d011-b42d-00c04fc964ff\",\"owner\":false,\"text\":\"\",\"tasks\":[" + id +
                "],\"chips\":[],\"created\":[]}"),
        archive("{\"id\":\"00000000-0000-0000-0000-000000000000\",\"owner\":false,\"text\":\"\",\"tasks\":[],"
                "\"chips\":[],\"created\":[]}"),
        archive("{\"id\":\"nope\",\"owner\":false,\"text\":\"\",\"tasks\":[],\"chips\":[],\"created\":[]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":[null],\"chips\":[],\"created\":[]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":null,\"chips\":[],\"created\":[]}"),
        archive("{\"id\":" + id + ",\"owner\":\"yes\",\"text\":\"\",\"tasks\":[],\"chips\":[],\"created\":[]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":[],\"chips\":[]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":[],\"chips\":[],\"created\":[ " + task +
                " ]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":[],\"chips\":[],\"created\":[ ]}"),
        archive("{\"id\":" + id + ",\"owner\":false,\"text\":\"\",\"tasks\":[],\"chips\":[],\"created\":{}}"),
        archive("1"),
        archive(message("") + ","),
        archive(message("")) + "x",
        "{\"messages\":null,\"commands\":[],\"firstUse\":1,\"usedAdd\":false}",
        "{\"commands\":[],\"firstUse\":1,\"usedAdd\":false}",
        "{\"messages\":[],\"commands\":[],\"firstUse\":1}",
        "[]",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(direct(text), reference(text));
    }

    // A waiting change's whole store: its task list has its own coder.
    TalkPending pending;
    Snapshot store;
    store.tasks = {someTask(QStringLiteral("One")), someTask(QStringLiteral("Two"))};
    pending.expectedStore = store;
    const std::string tree = writeJson(pending.toJson());
    const std::string taskID = uuidString(store.tasks[1].id()).toStdString();
    std::string badTask = tree;
    badTask.replace(badTask.find(taskID), taskID.size(), "nope");
    std::string noTasks = tree;
    noTasks.replace(noTasks.find("\"tasks\":["), 9, "\"tasks\":null,\"x\":[");
    for (const std::string& value : {tree, badTask, noTasks, std::string("{}"), std::string("{\"expectedStore\":[]}")}) {
        const std::string text =
            "{\"messages\":[],\"commands\":[],\"firstUse\":1,\"usedAdd\":false,\"pending\":" + value + "}";
        SCOPED_TRACE(text.substr(0, 200));
        EXPECT_EQ(direct(text), reference(text));
    }
    EXPECT_NE(direct("{\"messages\":[],\"commands\":[],\"firstUse\":1,\"usedAdd\":false,\"pending\":" + tree + "}"),
              "refused");
}

}  // namespace
}  // namespace qiro
