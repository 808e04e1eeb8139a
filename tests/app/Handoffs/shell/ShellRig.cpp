#include "ShellRig.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "QiroCore/Handoff/AgentFolder.h"
#include "QiroCore/Handoff/AgentHTTP.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

namespace qiro::test {

namespace {

// An address the enrolment accepts (https on the hosting platform's domain).
const QString kServerAddress = QStringLiteral("https://kiv-home.example") + agentDomainSuffix();
const QString kTicketCode = QStringLiteral("owner-ticket-0123456789abcdefghijkl");

}  // namespace

void ShellRig::SetUp() {
    // The key file and the agent folder go beside the store, never the owner's.
    TestDataIsolation::isolate(scratch.path());
    returningUser();
    agentFolder = storeFolder + QStringLiteral("/Agent");
}

void ShellRig::TearDown() {
    shell.reset();
}

void ShellRig::start() {
    shell = makeShell();
    AgentConnection::Services services;
    services.transport = [this](const AgentEndpoint&, const QString& keyFile) {
        return std::shared_ptr<AgentTransport>(new AgentHTTP(*AgentEndpoint::parse(server.url()), keyFile, true),
                                               [](AgentHTTP* http) { http->deleteLater(); });
    };
    services.pathMonitor = false;
    services.systemEvents = [this] {
        auto events = std::make_unique<AgentSystemEvents>();
        desktop = events.get();
        return events;
    };
    shell->setAgentServices(std::move(services));
    if (beforeStart)
        beforeStart(*shell);
    shell->start();
    window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kPatience));
}

void ShellRig::leaveTicket() {
    server.allowEnrollmentCode(kTicketCode);
    AgentFolder::writeServerAddress(kServerAddress, agentFolder);
    QFile code(agentFolder + QStringLiteral("/enrollment-code"));
    ASSERT_TRUE(code.open(QIODevice::WriteOnly));
    code.write(kTicketCode.toUtf8());
    code.close();
    code.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ShellRig::tellQiroTheTicketIsReady() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop != nullptr; }, kPatience));
    Q_EMIT desktop->enrollmentReady();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().handoffs()->hasHandoffConnection() && model().handoffs()->sendsHandoffsToServer(); },
                                kPatience))
        << "enrolled devices: " << server.enrolledDevices().size();
    ASSERT_FALSE(model().talkSession()->routerKey().has_value()) << "the hand-off server is the only connection";
    ASSERT_FALSE(model().preferences()->localModelName().has_value());
}

TaskItem ShellRig::task(const QUuid& id) {
    const std::optional<TaskItem> found = store().task(id);
    EXPECT_TRUE(found.has_value());
    return found.value_or(TaskItem());
}

QUuid ShellRig::addTask(const QString& title, const std::function<void(TaskItem&)>& edit) {
    const qsizetype order = store().snapshot().tasks.size();
    TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, store().inbox().id, std::nullopt, {}, std::nullopt,
               store().now(), double(order), double(order));
    if (edit)
        edit(t);
    EXPECT_TRUE(store().insertTask(t)) << title.toStdString();
    return t.id();
}

QQuickItem* ShellRig::waitForItem(const QString& objectName) {
    QQuickItem* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        found = item(objectName);
        return found && found->isVisible() && found->width() > 0;
    }, kPatience);
    EXPECT_TRUE(shown) << "no visible " << objectName.toStdString();
    return shown ? found : nullptr;
}

void ShellRig::waitAtRest(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    // The side pane slides in: wait until the item has stayed put in the window for a few frames (two
    // looks in a row can fall between frames of the slide).
    QPointF centre;
    QPointF before(-1, -1);
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        if (centre != before)
            still.restart();
        before = centre;
        return still.elapsed() >= 100 && QRectF(QPointF(0, 0), window->size()).contains(centre);
    }, kPatience)) << "at " << centre.x() << "," << centre.y();
}

void ShellRig::click(QQuickItem* target) {
    waitAtRest(target);
    ASSERT_NE(target, nullptr);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void ShellRig::typeText(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

bool ShellRig::focusIsIn(const QString& objectName) {
    QQuickItem* target = item(objectName);
    for (QQuickItem* focused = window->activeFocusItem(); focused && target; focused = focused->parentItem())
        if (focused == target)
            return true;
    return false;
}

void ShellRig::sendInTalk(const QString& words) {
    // Ctrl+K, as the owner opens the command bar.
    if (!model().capture()->palettePresented() || !focusIsIn(QStringLiteral("commandBarField")))
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().capture()->palettePresented() && focusIsIn(QStringLiteral("commandBarField")); },
                                kPatience));
    typeText(words);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().talkSession()->commandBarText() == words; }, kPatience))
        << model().talkSession()->commandBarText().toStdString();
    QTest::keyClick(window, Qt::Key_Return);
}

void ShellRig::sendInTaskChat(const QUuid& taskID, const QString& words) {
    model().sidePane()->openTaskInPane(taskID);
    QQuickItem* field = waitForItem(QStringLiteral("composerField"));
    ASSERT_NE(field, nullptr);
    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusIsIn(QStringLiteral("composerField")); }, kPatience));
    typeText(words);
    QTest::keyClick(window, Qt::Key_Return);
}

void ShellRig::answerTalk(const QString& reply) {
    const QJsonObject intent{{QStringLiteral("kind"), QStringLiteral("chat")}, {QStringLiteral("reply"), reply}};
    FakeHandoffServer::Reply scripted;
    scripted.body = QJsonDocument(intent).toJson(QJsonDocument::Compact);
    server.script("/v1/talk", scripted);
}

QList<QJsonObject> ShellRig::talkSteps() const {
    QList<QJsonObject> steps;
    for (const FakeHandoffServer::Request& request : server.requestsTo("/v1/talk"))
        steps << QJsonDocument::fromJson(request.body).object();
    return steps;
}

}  // namespace qiro::test
