#pragma once
// A shell as main() builds it, on a scratch store (isolated for the test),
// whose owner's hand-off server is a fake on loopback: the shell's own signed
// transport, pointed at the fake instead of the typed https address. Verbs
// for what a person does: leave the enrolment ticket and tell Qiro, type in
// the command bar or a task's message box, click an item of the window.

#include "FakeHandoffServer.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/AgentSystemEvents.h"
#include "QiroCore/Model/TaskItem.h"

#include <QJsonObject>
#include <QTest>

namespace qiro::test {

class ShellRig : public ShellFixture {
protected:
    static constexpr int kPatience = 10000;

    void SetUp() override;
    void TearDown() override;

    // Starts the shell and waits for its window and the work after its first frame.
    void start();
    // The owner's setup leaves an enrolment ticket (address and code) in the
    // agent folder before Qiro starts; `tellQiro` sends "EnrollmentReady"
    // and waits until the hand-off server is this computer's connection.
    void leaveTicket();
    void tellQiroTheTicketIsReady();

    AppModel& model() { return *shell->model(); }
    Store& store() { return *shell->store(); }
    TaskItem task(const QUuid& id);
    QUuid addTask(const QString& title, const std::function<void(TaskItem&)>& edit = {});
    QQuickItem* item(const QString& objectName) { return findItem(*window, objectName); }
    // Waits for the item to be in the window and visible.
    QQuickItem* waitForItem(const QString& objectName);
    // Waits until the item stands still inside the window (panes slide in).
    void waitAtRest(QQuickItem* item);
    void click(QQuickItem* item);
    // The window's focus is in that item (or an item inside it).
    bool focusIsIn(const QString& objectName);

    // Types (Latin-1) into the focused item.
    void typeText(const QString& text);
    // Types into the command bar and presses Return.
    void sendInTalk(const QString& words);
    // Opens the task in the side pane, types into its message box and presses Return.
    void sendInTaskChat(const QUuid& taskID, const QString& words);

    // What the fake server answers on /v1/talk next: a chat reply.
    void answerTalk(const QString& reply);
    // The JSON of the Talk steps the fake received.
    QList<QJsonObject> talkSteps() const;

    // Runs on the shell before it starts (model clients of fakes on loopback).
    std::function<void(AppShell&)> beforeStart;

    FakeHandoffServer server;
    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AgentSystemEvents* desktop = nullptr;
    QString agentFolder;
};

}  // namespace qiro::test
