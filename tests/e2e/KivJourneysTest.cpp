// Kiv through the real program against a local model server: the fake
// Ollama on 127.0.0.1:11434 (the only address Qiro asks), chosen on the
// start page as a person chooses it. In Talk and in a task's chat: a
// question answered (its words shown, nothing changed), a change proposed
// (nothing changed yet), confirmed with the owner's Confirm (in the store),
// and undone (gone from the store again).

#include "FakeOllama.h"
#include "JourneyFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace qiro::e2e::kiv {
namespace {

const QString kButton = QStringLiteral("push button");

// A reply as a model following Qiro's intent schema writes it: all 27 keys,
// `fields` over the defaults.
QByteArray intent(const QJsonObject& fields) {
    QJsonObject o{
        {QStringLiteral("read"), QStringLiteral("none")}, {QStringLiteral("readIDs"), QJsonArray()},
        {QStringLiteral("holder"), QStringLiteral("any")}, {QStringLiteral("kind"), QStringLiteral("query")},
        {QStringLiteral("due"), QStringLiteral("any")}, {QStringLiteral("from"), QString()},
        {QStringLiteral("to"), QString()}, {QStringLiteral("completedFrom"), QString()},
        {QStringLiteral("completedTo"), QString()}, {QStringLiteral("project"), QString()},
        {QStringLiteral("label"), QString()}, {QStringLiteral("priority"), 0},
        {QStringLiteral("status"), QStringLiteral("open")}, {QStringLiteral("text"), QString()},
        {QStringLiteral("section"), QString()}, {QStringLiteral("parent"), QString()},
        {QStringLiteral("hasReminder"), false}, {QStringLiteral("field"), QStringLiteral("none")},
        {QStringLiteral("limit"), 8}, {QStringLiteral("action"), QStringLiteral("none")},
        {QStringLiteral("scope"), QStringLiteral("last")}, {QStringLiteral("selection"), QStringLiteral("all")},
        {QStringLiteral("index"), 0}, {QStringLiteral("date"), QString()},
        {QStringLiteral("reply"), QString()}, {QStringLiteral("title"), QString()},
        {QStringLiteral("operations"), QJsonArray()},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it)
        o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// One operation of an intent: all 17 keys, `fields` over the defaults.
QJsonObject operation(const QJsonObject& fields) {
    QJsonObject o{
        {QStringLiteral("action"), QString()}, {QStringLiteral("scope"), QStringLiteral("named")},
        {QStringLiteral("target"), QString()}, {QStringLiteral("project"), QString()},
        {QStringLiteral("section"), QString()}, {QStringLiteral("destination"), QString()},
        {QStringLiteral("value"), QString()}, {QStringLiteral("values"), QJsonArray()},
        {QStringLiteral("number"), 0}, {QStringLiteral("notes"), QString()},
        {QStringLiteral("due"), QString()}, {QStringLiteral("start"), QString()},
        {QStringLiteral("recurrence"), QString()}, {QStringLiteral("reminder"), QString()},
        {QStringLiteral("reminderOffset"), 0}, {QStringLiteral("duration"), 0},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QByteArray chatReply(const QString& reply) {
    return intent({{QStringLiteral("kind"), QStringLiteral("chat")}, {QStringLiteral("reply"), reply}});
}

// One operation per title: a new task ("taskCreate", named by its value) or
// a subtask of the open task ("taskSubtask").
QJsonArray creations(const char* action, const QStringList& titles) {
    const bool subtasks = qstrcmp(action, "taskSubtask") == 0;
    QJsonArray operations;
    for (const QString& title : titles)
        operations.append(operation({{QStringLiteral("action"), QString::fromLatin1(action)},
                                     {QStringLiteral("scope"), subtasks ? QStringLiteral("open") : QStringLiteral("named")},
                                     {QStringLiteral("value"), title}}));
    return operations;
}

QByteArray toolsReply(const QJsonArray& operations) {
    return intent({{QStringLiteral("kind"), QStringLiteral("tools")}, {QStringLiteral("operations"), operations}});
}

QSet<QString> setOf(const QStringList& list) {
    return QSet<QString>(list.cbegin(), list.cend());
}

class KivJourneys : public JourneyFixture {
protected:
    void SetUp() override {
        JourneyFixture::SetUp();
        if (HasFatalFailure())
            return;
        QString problem;
        ASSERT_TRUE(m_ollama.start(&problem)) << problem.toStdString();
    }
    void TearDown() override {
        for (const QString& chat : m_ollama.unanswered())
            ADD_FAILURE() << "Qiro asked the model what no step expected: " << chat.toStdString();
        JourneyFixture::TearDown();
    }

    // As a person connects Kiv on a first start: past the first step, the
    // local door, the second of the two models the server lists.
    void connectLocalModel() {
        find(nameStartsWith(QStringLiteral("heading"), QStringLiteral("Step 1 of")), QStringLiteral("the start page"));
        key("Escape");
        click(find(kButton, QStringLiteral("Free Local Model")));
        find(QStringLiteral("heading"), QStringLiteral("Step 2 of 3. Pick a local model"));
        click(find(QStringLiteral("list item"), QStringLiteral("qwen2.5:7b")));
        click(find(kButton, QStringLiteral("Use qwen2.5")));
        // Connected, the start page is back at its first step; the sidebar's Inbox leaves it.
        find(nameStartsWith(QStringLiteral("heading"), QStringLiteral("Step 1 of")), QStringLiteral("the start page again"));
        click(kButton, QStringLiteral("Inbox"));
        find(QStringLiteral("heading"), QStringLiteral("Inbox"));
        waitForStore([&](const StoreFile&) { return viewPreference("localModel") == QLatin1String("qwen2.5:7b"); },
                     QStringLiteral("the chosen model in the view preferences"));
    }

    QString viewPreference(const char* key) {
        QFile views(run().storeFolder() + QStringLiteral("/store.views.json"));
        if (!views.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(views.readAll()).object().value(QLatin1String(key)).toString();
    }

    // Words on screen, whole: a message of Talk or of a task's chat.
    Element shown(const QString& words) {
        return find(named(QStringLiteral("label"), words), QStringLiteral("the words \"") + words + u'"');
    }

    // The chats Qiro sent, each checked as Ollama reads it: the chosen model,
    // one answer (no stream), the intent schema as the format, Qiro's
    // instructions and the owner's message with its context. Returns the
    // message's context, read as JSON.
    QJsonObject chat(qsizetype index) {
        const QList<FakeOllama::Request> chats = m_ollama.chats();
        if (index >= chats.size())
            fail(QStringLiteral("Qiro sent %1 chats, not %2").arg(chats.size()).arg(index + 1));
        const QJsonObject body = chats[index].chat;
        EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("qwen2.5:7b"));
        EXPECT_EQ(body.value(QStringLiteral("stream")), QJsonValue(false));
        EXPECT_TRUE(body.value(QStringLiteral("format")).toObject().value(QStringLiteral("properties")).toObject()
                        .contains(QStringLiteral("operations")))
            << "the intent schema is not the chat's format";
        const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("system"));
        EXPECT_FALSE(messages.at(0).toObject().value(QStringLiteral("content")).toString().isEmpty());
        return QJsonDocument::fromJson(chats[index].userMessage.toUtf8()).object();
    }

    // The titles of the Inbox's open tasks, and of one task's subtasks, as stored.
    QStringList inboxTitles() {
        return column(QStringLiteral("SELECT content FROM task WHERE parent_id IS NULL AND completed_at IS NULL AND "
                                     "project_id = (SELECT id FROM project WHERE is_inbox = 1) ORDER BY pos"));
    }
    QStringList subtasksOf(const QString& title) {
        return column(QStringLiteral("SELECT content FROM task WHERE parent_id = (SELECT id FROM task WHERE content = ?) "
                                     "ORDER BY pos"),
                      {title});
    }
    QStringList column(const QString& sql, const QVariantList& arguments = {}) {
        const StoreFile file = store();
        const std::optional<QList<QVariantList>> rows = file.rows(sql, arguments);
        if (!rows)
            fail(QStringLiteral("the store file cannot be read: ") + file.problem());
        QStringList values;
        for (const QVariantList& row : *rows)
            values << row.value(0).toString();
        return values;
    }

    FakeOllama m_ollama{{{QStringLiteral("llama3.2:3b"), 2019393189}, {QStringLiteral("qwen2.5:7b"), 4683087332}}};
};

// Talk, opened with Ctrl+K: a question is answered with the model's words
// and changes nothing; a request the model turns into four new tasks waits
// for the owner (nothing stored, nothing listed) until Confirm adds them to
// the Inbox; Talk's Undo takes all four away again.
TEST_F(KivJourneys, TalkAnswersAndAppliesAConfirmedChangeThatUndoTakesBack) {
    start();
    connectLocalModel();
    addTasks({QStringLiteral("Pay rent today p1"), QStringLiteral("Water the plants")});
    const QStringList before{QStringLiteral("Pay rent"), QStringLiteral("Water the plants")};
    waitForStore([&](const StoreFile&) { return inboxTitles() == before; }, QStringLiteral("two tasks"));

    const QString question = QStringLiteral("Which task should I do first?");
    const QString answer = QStringLiteral("Start with Pay rent: it is due today and marked priority 1.");
    const QString request = QStringLiteral("add milk, eggs, bread and jam");
    const QStringList groceries{QStringLiteral("Milk"), QStringLiteral("Eggs"), QStringLiteral("Bread"),
                                QStringLiteral("Jam")};
    m_ollama.answer(question, chatReply(answer));
    m_ollama.answer(request, toolsReply(creations("taskCreate", groceries)));

    key("k", {"Control_L"});
    const Element input = find([](const Element& e) {
        return e.role == QLatin1String("text") && e.name == QLatin1String("Talk to Kiv input") && e.is(Element::focused);
    }, QStringLiteral("Talk's input with the keyboard"));
    desktop().type(question + u'\n');
    shown(question);
    shown(answer);
    shoot(QStringLiteral("talk-answer"));
    const QJsonObject asked = chat(0);
    EXPECT_EQ(asked.value(QStringLiteral("message")).toString(), question);
    EXPECT_EQ(inboxTitles(), before) << "a question changed the tasks";

    desktop().type(request + u'\n');
    shown(QStringLiteral("Apply this change to 4 tasks?"));
    const Element confirm = find(kButton, QStringLiteral("Confirm"));
    shoot(QStringLiteral("talk-confirm"));
    const QJsonObject requested = chat(1);
    EXPECT_EQ(requested.value(QStringLiteral("message")).toString(), request);
    // The history carries the exchange before.
    const QJsonArray history = requested.value(QStringLiteral("history")).toArray();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history.at(1).toObject().value(QStringLiteral("text")).toString(), answer);
    // Waiting for the owner: nothing added yet.
    EXPECT_EQ(inboxTitles(), before) << "applied before the owner confirmed";
    EXPECT_FALSE(shows(nameStartsWith(QStringLiteral("list item"), QStringLiteral("Milk."))));

    click(confirm);
    waitForStore([&](const StoreFile&) { return inboxTitles() == before + groceries; },
                 QStringLiteral("the four tasks in the Inbox"));
    shown(QStringLiteral("Added 4 tasks."));
    row(QStringLiteral("Jam"));
    shoot(QStringLiteral("talk-confirmed"));

    // Talk's own Undo, in the sheet above its input.
    const Element close = find(kButton, QStringLiteral("Close Talk"));
    const QRect sheet(input.extents.left() - 40, close.extents.top(), close.extents.right() - input.extents.left() + 40,
                      input.extents.bottom() - close.extents.top());
    click(find([&](const Element& e) { return e.role == kButton && e.name == QLatin1String("Undo") && sheet.contains(e.middle()); },
               QStringLiteral("Talk's Undo")));
    waitForStore([&](const StoreFile&) { return inboxTitles() == before; }, QStringLiteral("the four tasks undone"));
    shown(QStringLiteral("Undone."));
    waitGone(nameStartsWith(QStringLiteral("list item"), QStringLiteral("Jam.")), QStringLiteral("the row of Jam"));
    EXPECT_EQ(store().taskCount(), 2);
    EXPECT_EQ(m_ollama.chats().size(), 2) << "Confirm and Undo are the app's own, not the model's";
    expectAlive(QStringLiteral("Talk"));
    quit();
    EXPECT_EQ(viewPreference("localModel"), QStringLiteral("qwen2.5:7b"));
}

// A task's chat in its pane: a question about the task is answered on the
// task (both kept as its comments, the answer as Kiv's); a request the
// model turns into four subtasks waits for the owner's Confirm under the
// question it asks, then adds them under the task; "Undo Kiv's change"
// removes them again.
TEST_F(KivJourneys, ATasksChatAnswersAndAppliesAConfirmedChangeThatUndoTakesBack) {
    start();
    connectLocalModel();
    addTasks({QStringLiteral("Water the plants"), QStringLiteral("Pay rent")});
    waitForStore([&](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));

    const QString question = QStringLiteral("How often should I water them?");
    const QString answer = QStringLiteral("Once a week is enough for most house plants.");
    const QString request = QStringLiteral("Can you add the steps as subtasks?");
    const QStringList steps{QStringLiteral("Fill the can"), QStringLiteral("Water the ferns"),
                            QStringLiteral("Water the cactus"), QStringLiteral("Empty the saucers")};
    m_ollama.answer(question, chatReply(answer));
    m_ollama.answer(request, toolsReply(creations("taskSubtask", steps)));

    click(row(QStringLiteral("Water the plants")));
    // The message box, once the pane has slid in.
    click(findSettled(named(QStringLiteral("text"), QStringLiteral("Message Kiv about this task")),
                      QStringLiteral("the task's message box")));
    typeIntoFocusedField(question + u'\n');
    shown(answer);
    shoot(QStringLiteral("chat-answer"));
    const QJsonObject asked = chat(0);
    EXPECT_EQ(asked.value(QStringLiteral("message")).toString(), question);
    EXPECT_EQ(asked.value(QStringLiteral("task")).toObject().value(QStringLiteral("title")).toString(),
              QStringLiteral("Water the plants"));
    const QString comments = QStringLiteral(
        "SELECT author || ': ' || body FROM comment WHERE task_id = (SELECT id FROM task WHERE content = ?) ORDER BY at, pos");
    waitForStore([&](const StoreFile&) {
        return column(comments, {QStringLiteral("Water the plants")})
               == QStringList{QStringLiteral("user: ") + question, QStringLiteral("agent: ") + answer};
    }, QStringLiteral("the question and Kiv's answer as the task's comments"));
    EXPECT_TRUE(subtasksOf(QStringLiteral("Water the plants")).isEmpty());

    desktop().type(request + u'\n');
    // The owner asked a question, so Kiv's own names every subtask.
    QStringList named;
    for (const QString& step : steps)
        named << u'\u201C' + step + u'\u201D';
    shown(QStringLiteral("Add the subtasks ") + named.mid(0, named.size() - 1).join(QStringLiteral(", ")) +
          QStringLiteral(", and ") + named.last() + QStringLiteral(" to \u201CWater the plants\u201D in Inbox?"));
    const Element pane = find(QStringLiteral("panel"), QStringLiteral("Task: Water the plants"));
    const Element confirm = find([&](const Element& e) {
        return e.role == kButton && e.name == QLatin1String("Confirm") && pane.extents.contains(e.middle());
    }, QStringLiteral("the chat's Confirm"));
    shoot(QStringLiteral("chat-confirm"));
    EXPECT_EQ(chat(1).value(QStringLiteral("message")).toString(), request);
    EXPECT_TRUE(subtasksOf(QStringLiteral("Water the plants")).isEmpty()) << "applied before the owner confirmed";

    click(confirm);
    waitForStore([&](const StoreFile&) { return subtasksOf(QStringLiteral("Water the plants")) == steps; },
                 QStringLiteral("the four subtasks under Water the plants"));
    shoot(QStringLiteral("chat-confirmed"));
    click(find(kButton, QStringLiteral("Undo Kiv's change")));
    waitForStore([&](const StoreFile&) { return subtasksOf(QStringLiteral("Water the plants")).isEmpty(); },
                 QStringLiteral("the subtasks undone"));
    EXPECT_EQ(setOf(store().taskTitles()), (QSet<QString>{QStringLiteral("Water the plants"), QStringLiteral("Pay rent")}));
    EXPECT_EQ(m_ollama.chats().size(), 2) << "Confirm and Undo are the app's own, not the model's";
    expectAlive(QStringLiteral("the task's chat"));
    quit();
}

}  // namespace
}  // namespace qiro::e2e::kiv
