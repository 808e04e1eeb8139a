// The result card in a window, driven with the mouse and keys: each kind's
// header and buttons, edit and save, accept while editing (the mail link is
// captured), dismiss, the primary button of a hand-off result, and links:
// only safe ones open. With QIRO_SHOTS_DIR set it leaves screenshots there.

#include "app/Handoffs/model/HandoffRig.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "app/support/AppTestSupport.h"

#include "Qiro/Handoffs/MailLink.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QUrlQuery>

namespace qiro {
namespace {

using test::findItem;

TaskResult makeResult(TaskResult::Kind kind, QString body, std::optional<QString> recipient = std::nullopt,
                      std::optional<QString> primary = std::nullopt,
                      std::optional<AgentHandoff::Outcome> handoff = std::nullopt) {
    return TaskResult(kind, QStringLiteral("From the hotel's site"), std::move(body), std::move(primary),
                      std::move(recipient), Instant{}, std::move(handoff), std::nullopt);
}

class ResultSectionTest : public test::HandoffFixture {
protected:
    QUuid task = rig.addTask(QStringLiteral("Answer the hotel"));
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    void TearDown() override { window.reset(); }

    void open(const TaskResult& result, bool dark = false) {
        rig.store->update(task, [&](TaskItem& t) { t.setResult(result); });
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        tokens(*engine)->setDark(dark);
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 480
    height: 420
    color: Tokens.deepBackground
    property string taskId
    ResultSection {
        x: 24; y: 24; width: 420
        taskId: parent.Window.window ? parent.Window.window.taskId : ""
        result: AppModel.handoffs.resultCard(taskId)
    }
})",
                          QUrl(QStringLiteral("qrc:/test/ResultWindow.qml")));
        QObject* created = component.beginCreate(engine->rootContext());
        ASSERT_TRUE(created) << component.errorString().toStdString();
        created->setProperty("taskId", idText(task));
        component.completeCreate();
        window.reset(qobject_cast<QQuickWindow*>(created));
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) const {
        QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QString text(const char* name) const { return item(name)->property("text").toString(); }
    std::optional<TaskResult> stored() const { return rig.store->task(task)->result(); }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

TEST_F(ResultSectionTest, EachKindNamesItselfAndOnlyADraftReplyCanBeEdited) {
    struct Case {
        TaskResult::Kind kind;
        const char* title;
    };
    for (const Case c : {Case{TaskResult::Kind::options, "Options"}, Case{TaskResult::Kind::draft, "Draft reply"},
                         Case{TaskResult::Kind::summary, "Summary"}, Case{TaskResult::Kind::links, "Links"},
                         Case{TaskResult::Kind::prepPack, "Prep"}}) {
        SCOPED_TRACE(c.title);
        open(makeResult(c.kind, QStringLiteral("Two rooms are free.")));
        EXPECT_EQ(text("resultTitle"), QStringLiteral("\u2726 ") + QString::fromLatin1(c.title));
        EXPECT_TRUE(shown("resultNote"));
        EXPECT_EQ(shown("resultEdit"), c.kind == TaskResult::Kind::draft);
        EXPECT_TRUE(shown("resultPrimary"));
        EXPECT_EQ(text("resultPrimary"), QStringLiteral("Done")) << "no primary action: Done";
        window.reset();
    }
    // An empty note has no row; the primary action's own label.
    TaskResult plain = makeResult(TaskResult::Kind::summary, QString(), std::nullopt, QStringLiteral("Book it"));
    plain.note.clear();
    open(plain);
    EXPECT_FALSE(shown("resultNote"));
    EXPECT_TRUE(shown("resultBody"));
    EXPECT_EQ(text("resultPrimary"), QStringLiteral("Book it"));
}

TEST_F(ResultSectionTest, EditSaveAndAcceptWhileEditingSendsTheSavedTextByMail) {
    open(makeResult(TaskResult::Kind::draft, QStringLiteral("Dear hotel,\nwe arrive late."),
                    QStringLiteral("desk@hotel.test"), QStringLiteral("Send")));
    shoot(QStringLiteral("result-draft-light"));
    click(item("resultEdit"));
    ASSERT_TRUE(shown("resultDraftField"));
    EXPECT_EQ(text("resultEdit"), QStringLiteral("Save"));
    EXPECT_EQ(text("resultDraftField"), QStringLiteral("Dear hotel,\nwe arrive late."));
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" Thanks & bye?"));
    shoot(QStringLiteral("result-editing-light"));
    click(item("resultEdit"));
    EXPECT_EQ(stored()->body, QStringLiteral("Dear hotel,\nwe arrive late. Thanks & bye?")) << "saved";
    EXPECT_FALSE(shown("resultDraftField"));
    // Edit again (from the body the card was handed), type, and accept
    // without saving: the draft is saved first.
    click(item("resultEdit"));
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral("!"));
    click(item("resultPrimary"));
    ASSERT_EQ(rig.links->opened.size(), 1);
    const QUrl mail = rig.links->opened.first();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("desk@hotel.test"));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Dear hotel,\nwe arrive late.!"))
        << "a second edit starts from the body the card was handed; the saved draft is mailed whole";
    EXPECT_FALSE(shown("resultDraftField")) << "back to viewing";
    EXPECT_TRUE(rig.store->task(task)->isCompleted()) << "accepting completes the task";
    EXPECT_FALSE(stored());
}

TEST_F(ResultSectionTest, DismissDropsTheUnsavedDraft) {
    open(makeResult(TaskResult::Kind::draft, QStringLiteral("Hello")));
    click(item("resultEdit"));
    type(QStringLiteral("unsaved "));
    click(item("resultDismiss"));
    EXPECT_TRUE(rig.links->opened.isEmpty());
    EXPECT_FALSE(stored()) << "dismissed";
    EXPECT_FALSE(rig.store->task(task)->isCompleted());
    const QList<Comment> notes = rig.store->comments(task);
    for (const Comment& c : notes)
        EXPECT_FALSE(c.body.contains(QStringLiteral("unsaved")));
}

TEST_F(ResultSectionTest, AHandoffResultShowsItsPrimaryButtonOnlyWhileReady) {
    open(makeResult(TaskResult::Kind::summary, QStringLiteral("b"), std::nullopt, std::nullopt,
                    AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("d"))));
    EXPECT_TRUE(shown("resultPrimary")) << "the result's own outcome is ready";
    model.handoffs()->handOffTask(task, false, false, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("resultPrimary"); })) << "a working draft";
    finishWith(task, AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("d")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("resultPrimary"); }));
    model.handoffs()->takeBackHandoff(task, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("resultPrimary"); }));
}

TEST_F(ResultSectionTest, OnlySafeLinksOpenAndTheBodyCarriesNoMarkup) {
    open(makeResult(TaskResult::Kind::links,
                    QStringLiteral("[site](https://hotel.test) [bad](javascript:alert(1)) <b>raw</b> <img src=x>")));
    const QString body = text("resultBody");
    EXPECT_FALSE(body.contains(QStringLiteral("<b>raw"))) << "HTML of the text is escaped";
    EXPECT_FALSE(body.contains(QStringLiteral("<img")));
    EXPECT_FALSE(body.contains(QStringLiteral("javascript:")));
    EXPECT_TRUE(model.taskActions()->openLink(QStringLiteral("https://hotel.test")));
    EXPECT_FALSE(model.taskActions()->openLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(model.taskActions()->openLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(rig.links->opened, QList<QUrl>{QUrl(QStringLiteral("https://hotel.test"))});
    shoot(QStringLiteral("result-links-light"));
    window.reset();
    open(makeResult(TaskResult::Kind::draft, QStringLiteral("Hi"), QStringLiteral("a@b.test")), true);
    shoot(QStringLiteral("result-draft-dark"));
}

TEST(MailLinkTest, TheRecipientIsThePathAndTheBodyTravelsWhole) {
    struct Case {
        std::optional<QString> recipient;
        QString body;
        const char* encoded;
    };
    for (const Case& c : {
             Case{std::nullopt, QStringLiteral("Hi"), "mailto:?body=Hi"},
             Case{QStringLiteral("a@b.test"), QString(), "mailto:a@b.test?body="},
             Case{QStringLiteral("a@b?bcc=x@evil.test"), QStringLiteral("x"), "mailto:a@b%3Fbcc%3Dx@evil.test?body=x"},
             Case{QStringLiteral("a@b.test"), QStringLiteral("1+1 & 2=2\n#end"),
                  "mailto:a@b.test?body=1%2B1%20%26%202%3D2%0A%23end"},
         }) {
        SCOPED_TRACE(c.encoded);
        const std::optional<QUrl> link = mailLink(c.recipient, c.body);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->toEncoded(), QByteArray(c.encoded));
        EXPECT_EQ(QUrlQuery(*link).queryItems(QUrl::FullyDecoded).size(), 1);
        EXPECT_EQ(QUrlQuery(*link).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), c.body);
    }
}

}  // namespace
}  // namespace qiro
