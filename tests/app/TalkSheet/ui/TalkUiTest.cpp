// The floating command bar, the Talk sheet and the saved-commands editor in
// an offscreen window over a real model, its real dispatcher and the
// conversation loop's scripted test route, driven with keys and the mouse.
// With QIRO_SHOTS_DIR set, each state is saved as PNGs in light and dark.

#include "app/support/OwnerSaid.h"
#include "TalkUiTestSupport.h"
#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"
#include "app/TalkAgentLoop/TalkRig.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class TalkUiTest : public ::testing::Test {
protected:
    bool connected = true;
    const char* windowQml = R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 1000
    height: 760
    color: Tokens.pageBg
    PageContent { anchors.fill: parent; focus: true }
    CommandBarOverlay { anchors.fill: parent; snapshot: true }
})";

    void start() {
        text::setCollationLocale(QStringLiteral("en_US"));
        const bool online = connected;
        t = std::make_unique<TalkRig>([online](ModelRig::Options& o) {
            o.talk.tools = nullptr;  // the real dispatcher
            if (!online)
                o.talk.routerKey = [] { return std::optional<QString>(); };
        });
        t->model().capture()->makeCapturePalette();
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, t->model());
        QQmlComponent component(engine.get());
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/test/TalkWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        settle();
    }
    void TearDown() override {
        window.reset();
        engine.reset();
    }

    AppModel& model() { return t->model(); }
    TalkState& talk() { return t->talk(); }
    ModelRig& rig() { return *t->rig; }
    void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    QQuickItem* find(const QString& name) const { return findItem(window->contentItem(), name); }
    // The first item of that name that is shown (rows of several messages share names).
    static QQuickItem* shown(QQuickItem* item, const QString& name) {
        if (item->objectName() == name && item->isVisible() && item->opacity() > 0)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = shown(child, name))
                return found;
        return nullptr;
    }
    QQuickItem* findShown(const QString& name) const { return shown(window->contentItem(), name); }
    bool shows(const QString& name) const { return findShown(name) != nullptr; }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), Qt::Key(k), modifiers);
        settle();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        settle();
    }
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    bool fieldFocused() const {
        QQuickItem* field = find(QStringLiteral("commandBarField"));
        for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
            if (item == field)
                return true;
        return false;
    }
    // Opens the bar and waits for its sheet to have rolled up (parts of it
    // are clipped away until then).
    void openBar() {
        click(find(QStringLiteral("commandBarClosed")));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* roll = find(QStringLiteral("talkSheetRoll"));
            return fieldFocused() && (!talk().expanded() || (roll && roll->property("progress").toReal() >= 1));
        }, kTalkPatience));
    }
    void shootBoth(const QString& name) {
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        Tokens* tokens = qiro::tokens(*engine);
        if (dir.isEmpty() || !tokens)
            return;
        QDir().mkpath(dir);
        for (const bool dark : {false, true}) {
            tokens->setDark(dark);
            settle();
            QTest::qWait(200);
            window->grabWindow().save(dir + u'/' + name + (dark ? u"-dark.png"_qs : u"-light.png"_qs));
        }
        tokens->setDark(false);
        settle();
    }
    static TalkIntent step(QList<TalkOperation> operations) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.origin = TalkIntent::Origin::modelReply;
        intent.operations = std::move(operations);
        return intent;
    }
    void apply(const TalkIntent& intent, const QString& words) {
        talkDispatcher(model())->applyToolCalls(intent, ownerSaid(model(), words), false, std::nullopt, false, nullptr, std::nullopt);
        settle();
    }
    void append(const TalkMessage& message) {
        talk().modifyArchive([&](TalkArchive& a) { a.messages.append(message); });
        settle();
    }

    std::unique_ptr<TalkRig> t;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

// MARK: The bar

TEST_F(TalkUiTest, TypingAndReturnSendsAndTheSheetShowsTheConversation) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows("commandBarClosed"));
    EXPECT_FALSE(shows("talkSheet"));
    shootBoth("talkbar-closed");

    openBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkSheet"); }, kTalkPatience)) << "opening shows the sheet";
    EXPECT_TRUE(shows("talkEmptyHint"));
    t->steps->reply(chatReply(QStringLiteral("Your day has three tasks; the first is due at noon.")));
    type("what is on today");
    EXPECT_TRUE(shows("talkSend"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !talk().reading(); }, kTalkPatience));
    settle();
    EXPECT_EQ(model().capture()->palette()->text(), "") << "the field empties on an accepted send";
    QQuickItem* list = find(QStringLiteral("talkList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 2; }, kTalkPatience));
    EXPECT_FALSE(shows("talkEmptyHint"));
    // The reply's block is made on the list's next layout; a block kept
    // for reuse may hold a hidden, empty one.
    QQuickItem* reply = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (reply = shown(window->contentItem(), QStringLiteral("talkReplyText"))) != nullptr;
    }, kTalkPatience));
    EXPECT_EQ(reply->property("text").toString(), "Your day has three tasks; the first is due at noon.");
    EXPECT_TRUE(fieldFocused());
    shootBoth("talkbar-open");

    // Escape closes the bar; the sheet rolls away with it.
    key(Qt::Key_Escape);
    EXPECT_FALSE(model().capture()->palettePresented());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows("talkSheet"); }, kTalkPatience));
    EXPECT_TRUE(shows("commandBarClosed"));
}

// While a reply waits for its change's write the sheet shows Kiv at work;
// the mark goes once the reply is in.
TEST_F(TalkUiTest, TheReadingMarkShowsWhileAReplyWaitsForItsWrite) {
    ASSERT_NO_FATAL_FAILURE(start());
    rig().addTask(QStringLiteral("Call mom"));
    rig().settle();
    openBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkSheet"); }, kTalkPatience));
    EXPECT_FALSE(shows("talkReading"));
    TalkOperation p1(Action::taskPriority, TalkOperation::Scope::named, QStringLiteral("Call mom"), QString());
    p1.number = 1;
    const qsizetype before = talk().archive().messages.size();
    rig().disk->holdSaves();
    talkDispatcher(model())->applyToolCalls(step({p1}), ownerSaid(model(), QStringLiteral("make call mom p1")), false,
                                            std::nullopt, false, nullptr, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows("talkReading"); }, kTalkPatience)) << "Kiv shown at work";
    EXPECT_EQ(talk().archive().messages.size(), before) << "the reply waits for the write";
    rig().disk->releaseSaves();
    ASSERT_TRUE(QTest::qWaitFor([&] { return talk().archive().messages.size() > before; }, kTalkPatience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows("talkReading"); }, kTalkPatience)) << "the mark ends with the reply";
}

TEST_F(TalkUiTest, SlashListWalksWithTheArrowsAndRunsOnReturn) {
    ASSERT_NO_FATAL_FAILURE(start());
    talk().modifyArchive([](TalkArchive& a) {
        a.commands.append(TalkCommand{QUuid::createUuid(), "standup", "what did I finish yesterday"});
    });
    openBar();
    type("/");
    ASSERT_EQ(model().capture()->palette()->text(), QStringLiteral("/")) << "a slash into the empty field is kept";
    ASSERT_TRUE(shows("slashCommandList"));
    for (const char* row : {"slashRow-settings", "slashRow-commands", "slashRow-standup"})
        EXPECT_TRUE(shows(QString::fromLatin1(row))) << row;
    EXPECT_FALSE(shows("talkSend"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QQuickItem* field = find(QStringLiteral("commandBarField"));
    EXPECT_EQ(field->property("text").toString(), "/") << "the arrows leave the words alone";
    shootBoth("talkbar-slash");
    key(Qt::Key_Down);  // wraps to "/commands"
    key(Qt::Key_Return);
    EXPECT_EQ(model().capture()->palette()->text(), "/commands");
    EXPECT_FALSE(shows("slashCommandList"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows("talkSheet"); }, kTalkPatience))
        << "the commands pane hides the sheet";
    key(Qt::Key_Escape);
    EXPECT_EQ(model().capture()->palette()->text(), "");
    EXPECT_TRUE(shows("talkSheet"));

    type("/nope");
    QQuickItem* none = find(QStringLiteral("slashNoMatch"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->property("text").toString(), "No command called /nope");
}

TEST_F(TalkUiTest, AFailedSendShowsItsLineAndConnectOpensTheSettings) {
    connected = false;
    ASSERT_NO_FATAL_FAILURE(start());
    openBar();
    type("blorp the zorp");
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkFailureLine"); }, kTalkPatience));
    QQuickItem* offer = find(QStringLiteral("talkFailureOffer"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->property("text").toString(), "Connect");
    EXPECT_EQ(model().capture()->palette()->text(), "blorp the zorp") << "the words stay";
    shootBoth("talkbar-failure");
    click(offer);
    EXPECT_EQ(model().capture()->palette()->text(), "/settings");
    EXPECT_EQ(talk().settingsDraft(), QStringLiteral("blorp the zorp"));
}

TEST_F(TalkUiTest, ALongTranscriptOpensAtItsEndAndFollowsUnlessScrolledUp) {
    ASSERT_NO_FATAL_FAILURE(start());
    TalkArchive archive;
    for (int i = 0; i < 60; ++i)
        archive.messages.append(i % 2 ? TalkMessage::reply(QStringLiteral("Reply number %1 with a few words.").arg(i))
                                      : TalkMessage::fromOwner(QStringLiteral("Question %1").arg(i)));
    talk().setArchive(archive);
    openBar();
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = find(QStringLiteral("talkList"))); }, kTalkPatience));
    const auto atEnd = [&] {
        const qreal end = list->property("originY").toReal() + list->property("contentHeight").toReal();
        return list->property("contentY").toReal() + list->height() >= end - 24;
    };
    ASSERT_TRUE(QTest::qWaitFor(atEnd, kTalkPatience)) << "a long transcript opens scrolled to its end";
    shootBoth("talkbar-long");

    // Scrolled up: a reply does not move the list.
    list->setProperty("contentY", list->property("contentY").toReal() - 400);
    settle();
    const qreal readingAt = list->property("contentY").toReal();
    QObject* follower = find(QStringLiteral("talkSheet"))->property("follower").value<QObject*>();
    ASSERT_NE(follower, nullptr);
    EXPECT_FALSE(follower->property("pinned").toBool()) << "scrolled up: no longer pinned";
    append(TalkMessage::reply(QStringLiteral("A late reply.")));
    QTest::qWait(50);
    settle();
    EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), readingAt);
    EXPECT_FALSE(atEnd());
    // The owner's own words bring it back to the end.
    append(TalkMessage::fromOwner(QStringLiteral("and now?")));
    EXPECT_TRUE(QTest::qWaitFor(atEnd, kTalkPatience));
}

// MARK: Waiting changes

TEST_F(TalkUiTest, ConfirmCancelAndChooseShowOnlyOnTheCurrentQuestion) {
    ASSERT_NO_FATAL_FAILURE(start());
    apply(step({TalkOperation(Action::taskCreate, TalkOperation::Scope::named, {}, "Milk"),
                TalkOperation(Action::taskCreate, TalkOperation::Scope::named, {}, "Eggs"),
                TalkOperation(Action::taskCreate, TalkOperation::Scope::named, {}, "Bread"),
                TalkOperation(Action::taskCreate, TalkOperation::Scope::named, {}, "Jam")}),
          "add milk, eggs, bread, jam");
    ASSERT_TRUE(talk().archive().pending());
    openBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkConfirm"); }, kTalkPatience));
    EXPECT_TRUE(shows("talkCancel"));
    shootBoth("talkbar-confirm");
    click(find(QStringLiteral("talkCancel")));
    EXPECT_FALSE(talk().archive().pending());
    EXPECT_FALSE(shows("talkConfirm"));
    QQuickItem* outcome = find(QStringLiteral("talkOutcome"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_TRUE(outcome->isVisible());
    EXPECT_EQ(outcome->property("text").toString(), "Cancelled");

    // A choice: Choose on each candidate row of the current pick.
    const QUuid mom = rig().addTask("Call mom");
    const QUuid dad = rig().addTask("Call dad");
    TalkMessage list = TalkMessage::reply(QStringLiteral("Here they are."));
    list.tasks = {mom, dad};
    list.resultKind = QStringLiteral("query");
    talk().modifyArchive([&](TalkArchive& a) {
        a.messages.append(list);
        a.lastResult = QList<QUuid>{mom, dad};
    });
    apply(step({TalkOperation(Action::taskComplete, TalkOperation::Scope::last, {}, {})}), "complete it");
    ASSERT_TRUE(talk().archive().pending());
    ASSERT_FALSE(talk().archive().pending()->confirmation);
    const QString dadChoose = "talkChoose-" + idText(dad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(dadChoose); }, kTalkPatience));
    shootBoth("talkbar-choice");
    click(findShown(dadChoose));
    EXPECT_TRUE(rig().task(dad).isCompleted());
    EXPECT_FALSE(rig().task(mom).isCompleted());
    EXPECT_FALSE(shows(dadChoose)) << "the settled pick's buttons go";
}

TEST_F(TalkUiTest, AProposalShowsItsCardInsteadOfConfirm) {
    ASSERT_NO_FATAL_FAILURE(start());
    InstructionEdit edit;
    edit.name = QStringLiteral("About me");
    edit.old = QString();
    edit.new_ = QStringLiteral("I work best in the morning.");
    TalkPending pending;
    pending.proposal = edit;
    TalkMessage ask = TalkMessage::reply(edit.question());
    ask.confirmation = pending.id;
    ask.proposal = edit;
    talk().modifyArchive([&](TalkArchive& a) {
        a.messages.append(ask);
        a.setPending(pending);
    });
    openBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkProposalCard"); }, kTalkPatience));
    EXPECT_FALSE(shows("talkConfirm"));
    shootBoth("talkbar-proposal");
    click(find(QStringLiteral("proposalNo")));
    EXPECT_FALSE(talk().archive().pending());
    EXPECT_EQ(talk().archive().messages.last().outcome, QStringLiteral("Not added"));
}

// MARK: Chips

TEST_F(TalkUiTest, ArrowsWalkTheChipsAndRestingShowsTheCard) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QUuid a = rig().addTask("Water the plants");
    const QUuid b = rig().addTask("Book the dentist");
    TalkMessage m = TalkMessage::reply(QStringLiteral("Water the plants first, then book the dentist."));
    m.chips = {a, b};
    append(m);
    openBar();
    const QString chipA = "talk-chip-" + idText(a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(chipA); }, kTalkPatience));
    EXPECT_EQ(find(chipA)->property("accessibleName").toString(), "Jump to Water the plants");

    key(Qt::Key_Down);
    EXPECT_EQ(talk().selected(), a);
    EXPECT_TRUE(shows("talkChipPreview")) << "a chip task's card shows with the walk";
    key(Qt::Key_Down);
    EXPECT_EQ(talk().selected(), b);
    // With a task open in the pane, the pane follows the walk.
    model().sidePane()->openTaskInPane(b);
    key(Qt::Key_Down);
    EXPECT_EQ(model().sidePane()->openTask(), a);
    key(Qt::Key_Escape);
    EXPECT_FALSE(talk().selected());
    EXPECT_FALSE(shows("talkChipPreview"));

    // Hover: nothing before 0.3 seconds, the card at 0.3.
    QQuickItem* chip = find(chipA);
    const QPoint centre = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint();
    QTest::mouseMove(window.get(), centre);
    settle();
    rig().advance(0.29);
    settle();
    EXPECT_FALSE(shows("talkChipPreview"));
    rig().advance(0.02);
    settle();
    EXPECT_TRUE(shows("talkChipPreview"));
    EXPECT_EQ(talk().preview(), a);
    shootBoth("talkbar-chip-preview");
    // Leaving takes the card away at once.
    QTest::mouseMove(window.get(), QPoint(5, 5));
    settle();
    EXPECT_FALSE(shows("talkChipPreview"));
    // Passing over and away early shows nothing.
    QTest::mouseMove(window.get(), centre);
    settle();
    rig().advance(0.1);
    QTest::mouseMove(window.get(), QPoint(5, 5));
    settle();
    rig().advance(0.5);
    settle();
    EXPECT_FALSE(talk().preview());

    // A click jumps to the task.
    click(find(chipA));
    EXPECT_EQ(model().sidePane()->openTask(), a);
}

// MARK: Message parts

TEST_F(TalkUiTest, ShowAllListsEveryRowAndUndoFollowsCanUndo) {
    ASSERT_NO_FATAL_FAILURE(start());
    QList<QUuid> ids;
    for (int i = 0; i < 12; ++i)
        ids << rig().addTask(QStringLiteral("Errand %1").arg(i + 1));
    TalkMessage m = TalkMessage::reply(QStringLiteral("Here are your errands."));
    m.tasks = ids;
    TaskItem gone(QUuid::createUuid(), QStringLiteral("Removed earlier"), QString(), Priority::p4, Project::inboxID(),
                  std::nullopt, {}, std::nullopt, rig().clock, 0, 0);
    m.created = {gone};  // no longer in the store: Undo cannot run
    append(m);
    openBar();
    QQuickItem* showAll = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (showAll = find(QStringLiteral("talkShowAll"))) && showAll->isVisible(); },
                                kTalkPatience));
    EXPECT_EQ(showAll->property("text").toString(), "Show all 12");
    EXPECT_TRUE(shows("talkRow-" + idText(ids[7])));
    EXPECT_EQ(find("talkRow-" + idText(ids[8])), nullptr);
    QQuickItem* undo = find(QStringLiteral("talkUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isVisible());
    EXPECT_FALSE(undo->isEnabled()) << "canUndo is false";
    click(showAll);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkRow-" + idText(ids[11])); }, kTalkPatience));
    EXPECT_FALSE(shows("talkShowAll"));
}

// The sheet reuses message blocks as it scrolls. After a trip to the top
// and back, the blocks at the end (now made over from others of other
// shapes) show exactly what freshly made ones showed: the same height, the
// same rows, chips and words, and the same pixels.
TEST_F(TalkUiTest, BlocksReusedWhileScrollingShowOnlyTheirOwnMessage) {
    ASSERT_NO_FATAL_FAILURE(start());
    QList<QUuid> ids;
    for (int i = 0; i < 8; ++i)
        ids << rig().addTask(QStringLiteral("Errand %1 for the week").arg(i + 1));
    TalkArchive archive;
    for (int i = 0; i < 48; ++i) {
        if (i % 2 == 0) {
            archive.messages.append(TalkMessage::fromOwner(QStringLiteral("Question %1").arg(i)));
            continue;
        }
        // Three shapes in turn: everything, words alone, more rows and no chips.
        TalkMessage m = TalkMessage::reply(QStringLiteral("Reply %1 about the errands.").arg(i));
        switch ((i / 2 + 2) % 3) {
        case 0:
            m.chips = {ids[i % 8], ids[(i + 1) % 8]};
            m.tasks = {ids[(i + 2) % 8], ids[(i + 3) % 8], ids[(i + 4) % 8]};
            m.resultKind = QStringLiteral("action");
            m.entities = QList<TalkEntityRow>{TalkEntityRow::fresh("Section", "Later", "In Inbox")};
            break;
        case 1:
            break;
        default:
            m.tasks = {ids[(i + 5) % 8], ids[(i + 6) % 8], ids[(i + 7) % 8], ids[i % 8], ids[(i + 1) % 8]};
        }
        archive.messages.append(m);
    }
    talk().setArchive(archive);
    openBar();
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = find(QStringLiteral("talkList"))); }, kTalkPatience));
    // At the end, the sheet's opening roll over.
    const auto opaque = [&] {
        qreal opacity = 1;
        for (QQuickItem* item = list; item; item = item->parentItem())
            opacity *= item->opacity();
        QQuickItem* roll = find(QStringLiteral("talkSheetRoll"));
        return opacity == 1 && roll && roll->property("progress").toReal() >= 1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("atYEnd").toBool() && opaque(); }, kTalkPatience));
    settle();

    // What the blocks in view show: height, shown rows and chips, words.
    const auto shownParts = [&] {
        std::map<QString, QStringList> blocks;
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        const qreal top = list->property("contentY").toReal(), bottom = top + list->height();
        for (QQuickItem* block : content->childItems()) {
            if (!block->objectName().startsWith(QLatin1String("talkMessage-")) || block->y() + block->height() <= top
                || block->y() >= bottom)
                continue;
            QStringList parts{QString::number(block->height()), QString::number(block->y() - top)};
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (!item->isVisible())
                    return;
                const QString name = item->objectName();
                if (name.startsWith(QLatin1String("talkRow-")) || name.startsWith(QLatin1String("talk-chip-")))
                    parts << name;
                else if (name == QLatin1String("talkReplyText") || name == QLatin1String("talkOwnerText"))
                    parts << item->property("text").toString();
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(block);
            blocks[block->objectName()] = parts;
        }
        return blocks;
    };
    const auto listPixels = [&] {
        // The list without its scroll bar, which shows while it moves.
        const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width() - 16, list->height()));
        return window->grabWindow().copy(area.toRect());
    };
    const auto fresh = shownParts();
    ASSERT_GE(fresh.size(), 2u) << "list height " << list->height();
    const QImage freshPixels = listPixels();
    shootBoth("talkbar-reused-fresh");

    // A chip holding the keyboard gives it up when its block goes to wait
    // for reuse, as it did when the block went away.
    QPointer<QQuickItem> chip = findShown("talk-chip-" + idText(ids[45 % 8]));
    ASSERT_NE(chip, nullptr);
    chip->forceActiveFocus();
    ASSERT_TRUE(chip->hasActiveFocus());

    const qreal step = list->height() / 2;
    for (int i = 0; i < 200 && !list->property("atYBeginning").toBool(); ++i) {
        list->setProperty("contentY", list->property("contentY").toReal() - step);
        settle();
    }
    ASSERT_TRUE(list->property("atYBeginning").toBool());
    EXPECT_TRUE(!chip || !chip->hasActiveFocus());
    for (int i = 0; i < 200 && !list->property("atYEnd").toBool(); ++i) {
        list->setProperty("contentY", list->property("contentY").toReal() + step);
        settle();
    }
    ASSERT_TRUE(list->property("atYEnd").toBool());
    // The last step went past the end, which a set offset may: back to it.
    QMetaObject::invokeMethod(list, "toBottom");
    settle();
    EXPECT_EQ(shownParts(), fresh);
    const QImage reusedPixels = listPixels();
    QRect differing;
    for (int y = 0; y < std::min(reusedPixels.height(), freshPixels.height()); ++y)
        for (int x = 0; x < std::min(reusedPixels.width(), freshPixels.width()); ++x)
            if (reusedPixels.pixel(x, y) != freshPixels.pixel(x, y))
                differing |= QRect(x, y, 1, 1);
    EXPECT_EQ(reusedPixels.size(), freshPixels.size());
    EXPECT_TRUE(differing.isEmpty()) << "the reused blocks look like fresh ones; they differ in " << differing.x() << ","
                                     << differing.y() << " " << differing.width() << "x" << differing.height();
    shootBoth("talkbar-reused");
}

TEST_F(TalkUiTest, ModelAndTaskTextIsShownAsPlainText) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QString hostile = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"> <b>bold</b>");
    const QUuid task = rig().addTask(hostile);
    TalkMessage owner = TalkMessage::fromOwner(QStringLiteral("<i>mine</i>"));
    TalkMessage m = TalkMessage::reply(QStringLiteral("<a href=\"http://127.0.0.1:9\">link</a>"));
    m.chips = {task};
    m.resultKind = QStringLiteral("action");
    m.outcome = QStringLiteral("<u>done</u>");
    m.entities = QList<TalkEntityRow>{TalkEntityRow::fresh("Label", "<b>x</b>", "<i>y</i>")};
    append(owner);
    append(m);
    openBar();
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = find(QStringLiteral("talkSheet"))); }, kTalkPatience));
    settle();
    // Every text item of the sheet reads its words as plain text.
    int texts = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        const QByteArray type = item->metaObject()->className();
        if (type.startsWith("QQuickText")) {
            const QVariant format = item->property("textFormat");
            EXPECT_EQ(format.toInt(), 0) << "PlainText: " << item->property("text").toString().toStdString();
            ++texts;
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(sheet);
    EXPECT_GT(texts, 6);
    QQuickItem* reply = find(QStringLiteral("talkReplyText"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->property("text").toString(), m.text) << "the characters as written";
    QQuickItem* chip = find("talk-chip-" + idText(task));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->property("accessibleName").toString(), "Jump to " + hostile);
}

// MARK: Saved commands

class TalkCommandsUiTest : public TalkUiTest {
protected:
    TalkCommandsUiTest() {
        windowQml = R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 380
    height: 520
    color: Tokens.background
    TalkCommandsView { anchors.fill: parent }
})";
    }
};

TEST_F(TalkCommandsUiTest, TheEditorAddsEditsAndDeletes) {
    ASSERT_NO_FATAL_FAILURE(start());
    QQuickItem* commit = find(QStringLiteral("talkCommandCommit"));
    ASSERT_NE(commit, nullptr);
    EXPECT_EQ(commit->property("text").toString(), "Add");
    click(find(QStringLiteral("talkCommandName")));
    type("Standup");
    click(find(QStringLiteral("talkCommandSentence")));
    type("what did I finish yesterday");
    key(Qt::Key_Return);
    EXPECT_TRUE(talk().archive().commands.isEmpty()) << "Return does not save";
    click(commit);
    ASSERT_EQ(talk().archive().commands.size(), 1);
    EXPECT_EQ(talk().archive().commands[0].name, "standup");
    EXPECT_EQ(find(QStringLiteral("talkCommandName"))->property("text").toString(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("talkCommand-standup"); }, kTalkPatience));
    talk().modifyArchive([](TalkArchive& a) {
        a.commands.append(TalkCommand{QUuid::createUuid(), "sort", "sort my inbox by project"});
    });
    settle();
    shootBoth("talkcommands");

    click(findItem(find(QStringLiteral("talkCommand-standup")), QStringLiteral("talkCommandEdit")));
    EXPECT_EQ(commit->property("text").toString(), "Save");
    EXPECT_EQ(find(QStringLiteral("talkCommandName"))->property("text").toString(), "standup");
    click(find(QStringLiteral("talkCommandSentence")));
    key(Qt::Key_End);
    type(" and today");
    click(commit);
    ASSERT_EQ(talk().archive().commands.size(), 2);
    EXPECT_EQ(talk().archive().commands[0].sentence, "what did I finish yesterday and today") << "kept its place";
    EXPECT_EQ(commit->property("text").toString(), "Add");

    click(findItem(find(QStringLiteral("talkCommand-sort")), QStringLiteral("talkCommandDelete")));
    ASSERT_EQ(talk().archive().commands.size(), 1);
    EXPECT_EQ(talk().archive().commands[0].name, "standup");
}

// MARK: Ctrl+K

class CommandBarKeyTest : public ShellFixture {};

TEST_F(CommandBarKeyTest, CtrlKOpensAndClosesFromTheField) {
    returningUser();
    auto shell = makeShell();
    shell->start();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    AppModel& model = *shell->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("commandBarClosed")); }, kTalkPatience));
    const auto fieldFocused = [&] {
        QQuickItem* field = findItem(*window, QStringLiteral("commandBarField"));
        for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
            if (item == field && field)
                return true;
        return false;
    };
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.capture()->palettePresented() && fieldFocused(); }, kTalkPatience));
    shoot(*shell, QStringLiteral("talkbar-window"));
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.capture()->palettePresented(); }, kTalkPatience)) << "closes from its field";
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.capture()->palettePresented() && fieldFocused(); }, kTalkPatience));
    // Focus elsewhere: Ctrl+K keeps the bar open and brings the focus back.
    findItem(*window, QStringLiteral("pageSlot"))->forceActiveFocus();
    ASSERT_FALSE(fieldFocused());
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.capture()->palettePresented() && fieldFocused(); }, kTalkPatience));
}

// The send button in the shell's own window, without a connection: words
// nothing here can answer stay under the failure line; an add line is
// answered at once.
TEST_F(CommandBarKeyTest, TheSendButtonRefusesOrAnswersInTheWindow) {
    auto shell = startReturningShell();
    ASSERT_NE(shell, nullptr);
    QQuickWindow* window = shell->mainWindow();
    AppModel& model = *shell->model();
    TalkSession& session = *model.talkSession();
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.capture()->palettePresented(); }, kTalkPatience));
    const auto clickOn = [&](QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    const auto sendWith = [&](const QString& words) {
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : words)
            QTest::keyClick(window, c.toLatin1());
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.commandBarText() == words; }, kTalkPatience))
            << session.commandBarText().toStdString();
        QQuickItem* send = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            send = findItem(*window, QStringLiteral("talkSend"));
            return send && send->isVisible() && send->isEnabled();
        }, kTalkPatience));
        clickOn(send);
    };

    const QString untold = QStringLiteral("tidy the garage list");
    ASSERT_NO_FATAL_FAILURE(sendWith(untold));
    QQuickItem* failure = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        failure = findItem(*window, QStringLiteral("talkFailureText"));
        return failure && failure->isVisible();
    }, kTalkPatience));
    EXPECT_EQ(failure->property("text").toString(), QStringLiteral("Kiv isn't connected yet."));
    EXPECT_EQ(session.commandBarText(), untold) << "the words stay";
    EXPECT_TRUE(model.talk()->archive().messages.isEmpty());

    ASSERT_NO_FATAL_FAILURE(sendWith(QStringLiteral("add talk to Bob")));
    std::optional<TaskItem> added;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TaskItem& task : shell->store()->snapshot().tasks)
            if (task.content() == QStringLiteral("talk to Bob"))
                added = task;
        return added.has_value();
    }, kTalkPatience));
    EXPECT_EQ(session.commandBarText(), QString()) << "an answered line leaves the bar";
}

// MARK: Pages under the bar

class PageUnderBarTest : public ShellFixture {};

// Scrolled to its end, a long page's last row sits wholly above the floating bar.
TEST_F(PageUnderBarTest, TheLastRowScrollsClearOfTheBar) {
    returningUser();
    auto shell = makeShell();
    shell->start();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    AppModel& model = *shell->model();
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Task %1").arg(i)));
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* list = findItem(*window, QStringLiteral("pageList"));
        return list && list->property("count").toInt() >= 40 && findItem(*window, QStringLiteral("commandBarClosed"));
    }, kTalkPatience));
    QQuickItem* list = findItem(*window, QStringLiteral("pageList"));
    // The list's content height is an estimate until the rows are made: go
    // to the end again until it holds.
    const auto scrollToEnd = [&] {
        return QTest::qWaitFor([&] {
            const qreal end = list->property("originY").toReal() + list->property("contentHeight").toReal()
                              + list->property("bottomMargin").toReal() - list->height();
            list->setProperty("contentY", end);
            QCoreApplication::processEvents();
            return list->property("atYEnd").toBool();
        }, kTalkPatience);
    };
    const auto lastRowBottom = [&] {
        QQuickItem* last = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last),
                                  Q_ARG(int, list->property("count").toInt() - 1));
        return last ? last->mapToScene(QPointF(0, last->height())).y() : -1.0;
    };
    const auto topOf = [&](const QString& name) {
        QQuickItem* item = findItem(*window, name);
        return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
    };

    ASSERT_TRUE(scrollToEnd());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastRowBottom() > 0; }, kTalkPatience));
    EXPECT_LE(lastRowBottom(), topOf(QStringLiteral("commandBarClosed")));
    EXPECT_GT(lastRowBottom(), window->height() / 2) << "the page still reaches down to the bar";
    shoot(*shell, QStringLiteral("talkbar-page-end"));

}

}  // namespace
}  // namespace qiro::test
