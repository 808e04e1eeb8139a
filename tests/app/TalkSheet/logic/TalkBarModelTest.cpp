// The command bar's and the Talk views' rules without a window: the sheet's
// height, the measured heights, the key tables of the bar (Up/Down, Return,
// Escape's layers), the slash list, the chip walk, the overlay's widths and
// fade, the pinning rule, the chip hover and the transcript rows.

#include "app/support/OwnerSaid.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkSelectionWalk.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/TalkSheet/CommandBarOverlayModel.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"
#include "Qiro/TalkSheet/TalkChipHover.h"
#include "Qiro/TalkSheet/TalkCommandsModel.h"
#include "Qiro/TalkSheet/TalkSheetFollower.h"
#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "app/support/ModelRig.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "app/support/ViewModelFeatures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <QVariantMap>
#include <QUrl>
#include <QVariant>

namespace qiro::test {

namespace {

using Offer = TalkState::FailureOffer;

QString idOf(const QUuid& id) {
    return idText(id);
}

class BarRig : public ::testing::Test {
protected:
    ModelRig rig;
    FloatingCommandBarModel bar;

    void SetUp() override {
        rig.model->capture()->makeCapturePalette();
        test::handFeatures(bar, *rig.model);
        bar.setAvailableHeight(800);
    }
    TalkState& talk() { return *rig.model->talk(); }
    void removeTasks(const QList<QUuid>& ids) {
        for (const QUuid& id : ids)
            rig.store->deleteTasks(id);
    }
    CommandPaletteModel& palette() { return *rig.model->capture()->palette(); }
    void open() { rig.model->capture()->openPalette(); }
    void type(const QString& text) { bar.setTypedText(text); }
    void addCommand(const QString& name, const QString& sentence) {
        talk().modifyArchive([&](TalkArchive& a) { a.commands.append(TalkCommand{QUuid::createUuid(), name, sentence}); });
    }
    QStringList entryNames() const {
        QStringList out;
        for (const QVariant& entry : bar.slashEntries())
            out << entry.toMap().value("name").toString();
        return out;
    }
    // A reply listing `tasks` as rows and `chips` as chips.
    void reply(const QList<QUuid>& tasks, const QList<QUuid>& chips = {}) {
        TalkMessage m = TalkMessage::reply(QStringLiteral("Here."));
        m.tasks = tasks;
        m.chips = chips;
        m.resultKind = QStringLiteral("action");  // shown as recorded
        talk().modifyArchive([&](TalkArchive& a) { a.messages.append(m); });
    }
};

// MARK: Heights

TEST(FloatingCommandBar, SheetHeightFollowsThePageArea) {
    struct Row {
        qreal available, input, sheet;
    } rows[] = {
        {400, 46, 253}, {1000, 46, 453}, {50, 46, 0}, {356, 46, 253}, {355, 46, 252},
        {301, 46, 198},  // round(150.5) = 151 -> max 300, min 245
        {0, 46, 0},     {2000, 60, 939},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(FloatingCommandBarModel::sheetHeightFor(r.available, r.input), r.sheet) << r.available;
}

TEST_F(BarRig, MeasuredHeightsMoveOnlyPastHalfAPoint) {
    const qreal sheet = bar.sheetHeight();
    bar.recordInputHeight(46.4);
    EXPECT_DOUBLE_EQ(bar.inputHeight(), 46);
    EXPECT_DOUBLE_EQ(bar.sheetHeight(), sheet);
    bar.recordInputHeight(46.6);
    EXPECT_DOUBLE_EQ(bar.inputHeight(), 46.6);
    bar.recordFailureHeight(0.5);
    EXPECT_DOUBLE_EQ(bar.failureHeight(), 0);
    bar.recordFailureHeight(40);
    EXPECT_DOUBLE_EQ(bar.failureHeight(), 40);
}

TEST(FloatingCommandBar, SlashListHeight) {
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(0, false, 500), 53);
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(1, false, 500), 53);
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(5, false, 500), 265);
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(6, false, 500), 280);
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(6, true, 200), 152);
    EXPECT_EQ(FloatingCommandBarModel::slashListHeightFor(6, true, 20), 0) << "never negative";
}

// MARK: What shows

TEST_F(BarRig, TheTopAreaFollowsTheWords) {
    open();
    EXPECT_TRUE(bar.isOpen());
    EXPECT_TRUE(bar.showsSheet()) << "opening shows the conversation";
    type("/");
    EXPECT_TRUE(bar.startsWithSlash());
    EXPECT_TRUE(bar.showsSheet()) << "the list lies over the sheet's foot";
    type("/commands");
    EXPECT_TRUE(bar.isSlashPane());
    EXPECT_FALSE(bar.showsSheet());
    EXPECT_FALSE(bar.showsTopArea());
    EXPECT_TRUE(talk().expanded()) << "the pane hides the sheet without collapsing it";
    type("/Commands");
    EXPECT_FALSE(bar.isSlashPane()) << "the commands word is exact";
    EXPECT_EQ(entryNames(), QStringList{"commands"});
    type("hello");
    EXPECT_TRUE(bar.showsSend());
    talk().setReading(true);
    EXPECT_FALSE(bar.sendEnabled());
    type("/x");
    EXPECT_FALSE(bar.showsSend());
    type("");
    EXPECT_FALSE(bar.showsSend());
}

// MARK: Slash list

TEST_F(BarRig, SlashListFiltersWrapsAndRuns) {
    addCommand("standup", "what did I finish yesterday");
    addCommand("sort", "sort my inbox");
    open();
    type("/");
    EXPECT_EQ(entryNames(), (QStringList{"settings", "commands", "standup", "sort"}));
    EXPECT_EQ(bar.selection(), 0);
    type("/S");
    EXPECT_EQ(entryNames(), (QStringList{"settings", "standup", "sort"})) << "the words are lower-cased";
    bar.move(-1);
    EXPECT_EQ(bar.selection(), 2) << "up from the first wraps to the last";
    bar.move(1);
    EXPECT_EQ(bar.selection(), 0) << "down from the last wraps to the first";
    bar.move(1);
    type("/st");
    EXPECT_EQ(bar.selection(), 0) << "typing puts the highlight back on the first row";
    type("/zz");
    EXPECT_TRUE(bar.slashEntries().isEmpty());
    bar.move(1);
    EXPECT_EQ(bar.selection(), 0) << "no entries: the arrows do nothing";
    bar.submit();
    EXPECT_EQ(palette().text(), "/zz") << "nothing runs";

    // Return on the highlighted "/commands" opens the editor.
    type("/c");
    bar.submit();
    EXPECT_EQ(palette().text(), "/commands");
}

TEST_F(BarRig, ReturnPastTheEndRunsTheTypedName) {
    addCommand("a", "first");
    addCommand("ab", "second");
    open();
    type("/a");
    bar.move(1);
    ASSERT_EQ(bar.selection(), 1);
    // The saved commands change while the words stay: one entry is left.
    talk().modifyArchive([](TalkArchive& a) { a.commands.removeLast(); });
    bar.submit();
    // The typed name "a" ran: its sentence went to the bar and was sent
    // (kept in the field when the send was refused).
    const QList<TalkMessage>& sent = talk().archive().messages;
    EXPECT_TRUE(palette().text() == "first" || (!sent.isEmpty() && sent.first().text == "first"))
        << palette().text().toStdString();
}

// MARK: Keys

TEST_F(BarRig, EscapePeelsOneLayerAtATime) {
    const QUuid task = rig.addTask("Call mom");
    reply({}, {task});
    open();
    type("/nothing");
    bar.cancel();
    EXPECT_EQ(palette().text(), "") << "slash words go first";
    EXPECT_TRUE(rig.model->capture()->palettePresented());

    type("plan my day");
    talk().setFailedWords("plan my day");
    talk().setFailure(QStringLiteral("Kiv isn't connected."));
    talk().setFailureOffer(Offer::connect);
    bar.cancel();
    EXPECT_FALSE(talk().failure()) << "then the failure";
    EXPECT_EQ(talk().failureOffer(), Offer::connect) << "the offer keeps its value";
    EXPECT_EQ(palette().text(), "plan my day") << "and the words stay";

    type("");
    bar.move(1);
    EXPECT_EQ(talk().selected(), task);
    EXPECT_EQ(talk().preview(), task) << "a chip task previews";
    bar.cancel();
    EXPECT_FALSE(talk().selected()) << "then the chip";
    EXPECT_FALSE(talk().preview());
    EXPECT_TRUE(rig.model->capture()->palettePresented());
    bar.cancel();
    EXPECT_FALSE(rig.model->capture()->palettePresented()) << "then the bar itself";
    EXPECT_FALSE(talk().expanded());
}

TEST_F(BarRig, ReturnJumpsToTheChipOrOpensTheConnection) {
    const QUuid task = rig.addTask("Call mom");
    reply({task});
    open();
    bar.move(1);
    ASSERT_EQ(talk().selected(), task);
    const qsizetype before = talk().archive().messages.size();
    bar.submit();
    EXPECT_EQ(rig.model->sidePane()->openTask(), task) << "the task opens in the pane";
    EXPECT_EQ(talk().archive().messages.size(), before) << "nothing is sent";

    talk().setSelected(std::nullopt);
    talk().setFailure(QStringLiteral("Kiv isn't connected."));
    talk().setFailureOffer(Offer::reconnect);
    bar.submit();
    EXPECT_EQ(palette().text(), "/settings") << "the connection settings open";
}

TEST_F(BarRig, TypingClearsTheChipAndTheFailureUnlessTheWordsAreTheFailedOnes) {
    open();
    type("plan my day");
    talk().setFailedWords("plan my day");
    talk().setFailure(QStringLiteral("Kiv is offline."));
    type("plan my da");
    EXPECT_FALSE(talk().failure()) << "editing away from the failed words clears it";
    type("plan my day");
    EXPECT_FALSE(talk().failure()) << "editing back does not bring it back";
    talk().setFailure(QStringLiteral("Kiv is offline."));
    talk().setSelected(QUuid::createUuid());
    rig.model->capture()->presentCapturePanel();
    palette().setText("milk tomorrow");
    EXPECT_TRUE(talk().failure()) << "the capture panel's words are not the bar's";
    EXPECT_TRUE(talk().selected());
}

TEST_F(BarRig, UpAndDownOnOrdinaryWordsDoNothing) {
    const QUuid task = rig.addTask("Call mom");
    reply({task});
    open();
    type("hello");
    bar.move(1);
    EXPECT_FALSE(talk().selected());
    EXPECT_EQ(palette().text(), "hello");
}

TEST_F(BarRig, TheFailureLinesButton) {
    open();
    type("plan my day");
    talk().setFailure(QStringLiteral("x"));
    for (Offer offer : {Offer::connect, Offer::reconnect, Offer::settings}) {
        talk().setFailureOffer(offer);
        talk().setSettingsDraft(std::nullopt);
        type("plan my day");
        bar.takeOffer();
        EXPECT_EQ(palette().text(), "/settings");
        EXPECT_EQ(talk().settingsDraft(), QStringLiteral("plan my day")) << "the words wait for the way back";
        bar.cancel();
        EXPECT_EQ(palette().text(), "plan my day");
    }
    talk().setFailureOffer(Offer::none);
    bar.takeOffer();
    EXPECT_EQ(palette().text(), "plan my day");
}

// "/settings" and Return: the pane opens with no card highlighted; Return
// highlights the first, and only the next Return presses it. A browser
// sign-in starts only on the owner's own key on a card shown highlighted.
TEST(FloatingCommandBar, ReturnStartsASignInOnlyOnAHighlightedCard) {
    auto signIns = std::make_shared<int>(0);
    ModelRig::Options options;
    options.router.signIn = [signIns](RouterSettings::PageOpener, CancelToken) -> QCoro::Task<QString> {
        ++*signIns;
        throw std::runtime_error("no browser in tests");
        co_return QString();
    };
    options.router.openPage = [](const QUrl&) {};
    ModelRig rig(std::move(options));
    rig.model->capture()->makeCapturePalette();
    FloatingCommandBarModel bar;
    test::handFeatures(bar, *rig.model);
    rig.model->capture()->openPalette();
    CommandPaletteModel& palette = *rig.model->capture()->palette();

    bar.setTypedText(QStringLiteral("/settings"));
    ASSERT_TRUE(palette.isSettingsCommand());
    EXPECT_EQ(palette.settingsSelection(), -1);
    bar.submit();
    EXPECT_EQ(*signIns, 0) << "Return with no card highlighted starts nothing";
    EXPECT_EQ(palette.settingsSelection(), 0) << "it highlights the first card";
    bar.submit();
    EXPECT_EQ(*signIns, 1) << "the owner's Return on the highlighted card";

    // The same through the palette's own Return.
    bar.setTypedText(QString());
    bar.setTypedText(QStringLiteral("/settings"));
    EXPECT_EQ(palette.settingsSelection(), -1);
    rig.model->capture()->addFromPalette(true);
    EXPECT_EQ(*signIns, 1);
    EXPECT_EQ(palette.settingsSelection(), 0);

    // A card index no card has does nothing.
    rig.model->sidePane()->activateSettingsCard(-1);
    EXPECT_EQ(*signIns, 1);
}

// Without a model the refused words stay, and the bar says they are the
// refused ones (its field selects them, so typing replaces them); new words
// clear that, and Return answers them.
TEST_F(BarRig, RefusedWordsWaitToBeReplacedAndReturnAnswersTheNextOnes) {
    open();
    const qint64 focusBefore = palette().focusRequest();
    type("move gym to tomorrow");
    bar.submit();
    ASSERT_TRUE(talk().failure());
    EXPECT_EQ(palette().text(), "move gym to tomorrow");
    EXPECT_TRUE(bar.holdsRefusedWords());
    EXPECT_GT(palette().focusRequest(), focusBefore) << "the field takes the keyboard again, selecting the words";

    type("plan my day");
    EXPECT_FALSE(bar.holdsRefusedWords());
    EXPECT_FALSE(talk().failure());
    const qsizetype before = talk().archive().messages.size();
    bar.submit();
    ASSERT_GT(talk().archive().messages.size(), before) << "the new words are answered";
    EXPECT_EQ(talk().archive().messages.at(before).text, "plan my day");
    EXPECT_FALSE(talk().failure());
}

// MARK: The chip walk

TEST(TalkSelectionWalk, WrapsAndStartsFromTheEnds) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const QList<QUuid> abc{a, b, c};
    EXPECT_EQ(TalkSelectionWalk::step(abc, std::nullopt, 1), a);
    EXPECT_EQ(TalkSelectionWalk::step(abc, std::nullopt, -1), c);
    EXPECT_EQ(TalkSelectionWalk::step(abc, c, 1), a);
    EXPECT_EQ(TalkSelectionWalk::step(abc, a, -1), c);
    EXPECT_EQ(TalkSelectionWalk::step(abc, QUuid::createUuid(), 1), a) << "a selection not among them starts over";
    EXPECT_EQ(TalkSelectionWalk::step({a, b, a}, a, 1), b) << "the walk starts from the first A";
    EXPECT_EQ(TalkSelectionWalk::step({}, a, 1), std::nullopt);
    EXPECT_EQ(TalkSelectionWalk::step(abc, a, 4), b) << "wider steps are reduced first";
}

TEST_F(BarRig, TheWalkSkipsDeletedTasksPreviewsOnlyChipsAndTheOpenPaneFollows) {
    const QUuid rowOnly = rig.addTask("Row only");
    const QUuid gone = rig.addTask("Gone");
    const QUuid chip = rig.addTask("Chip");
    reply({rowOnly, gone});
    reply({}, {chip});
    removeTasks({gone});
    TalkSheetActions::moveTalkSelection(talkReach(*rig.model).sheet, 1);
    EXPECT_EQ(talk().selected(), rowOnly);
    EXPECT_FALSE(talk().preview()) << "a row-only task gets no card";
    EXPECT_TRUE(rig.model->sidePane()->openTask() == std::nullopt) << "no pane open: it stays closed";
    TalkSheetActions::moveTalkSelection(talkReach(*rig.model).sheet, 1);
    EXPECT_EQ(talk().selected(), chip) << "the deleted task is skipped";
    EXPECT_EQ(talk().preview(), chip);

    rig.model->sidePane()->openTaskInPane(rowOnly);
    TalkSheetActions::moveTalkSelection(talkReach(*rig.model).sheet, 1);
    EXPECT_EQ(talk().selected(), rowOnly);
    EXPECT_EQ(rig.model->sidePane()->openTask(), rowOnly) << "the pane follows the walk";
    TalkSheetActions::moveTalkSelection(talkReach(*rig.model).sheet, -1);
    EXPECT_EQ(rig.model->sidePane()->openTask(), chip);

    removeTasks({rowOnly, chip});
    talk().setSelected(std::nullopt);
    TalkSheetActions::moveTalkSelection(talkReach(*rig.model).sheet, 1);
    EXPECT_FALSE(talk().selected()) << "no task left: nothing changes";
}

// MARK: Overlay

TEST(CommandBarOverlay, WidthsBesideThePlanAndUnderACheck) {
    struct Row {
        bool besidePlan, flag;
        qreal width, expected;
    } rows[] = {
        {true, false, 1000, 619}, {true, false, 700, 419}, {false, false, 1000, 1000}, {false, false, 700, 700},
        {true, true, 700, 592},   {true, true, 1000, 619}, {true, false, 200, 0},      {true, true, 200, 200},
        {true, false, 733, 352},  {true, false, 732, 451},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(CommandBarOverlayModel::barWidthFor(r.besidePlan, r.flag, r.width), r.expected)
            << r.besidePlan << r.flag << " " << r.width;
}

TEST(CommandBarOverlay, FadeHeightFollowsTheTextScale) {
    EXPECT_DOUBLE_EQ(CommandBarOverlayModel::fadeHeightFor(1), 100);
    EXPECT_DOUBLE_EQ(CommandBarOverlayModel::fadeHeightFor(2.25), 155);
    EXPECT_DOUBLE_EQ(CommandBarOverlayModel::fadeHeightFor(0.8), 100) << "never below the standard size";
    EXPECT_DOUBLE_EQ(CommandBarOverlayModel::fadeSolidStopFor(1), 0.4);
    EXPECT_DOUBLE_EQ(CommandBarOverlayModel::fadeSolidStopFor(2.25), 40.0 / 155);
}

TEST_F(BarRig, TheOverlayHidesUnderTheCaptureAndKeepsOffThePlan) {
    CommandBarOverlayModel overlay;
    test::handFeatures(overlay, *rig.model);
    overlay.setSnapshot(true);
    open();
    EXPECT_FALSE(overlay.hidden());
    rig.model->capture()->presentCapturePanel();
    EXPECT_TRUE(overlay.hidden()) << "the capture panel borrows the palette";
    rig.model->capture()->closeCapturePanel();
    EXPECT_FALSE(overlay.hidden());

    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    const bool beside = overlay.besidePlan();
    rig.model->page()->setPlanHidden(true);
    EXPECT_FALSE(overlay.besidePlan()) << "the hidden plan leaves the whole width";
    rig.model->page()->setPlanHidden(false);
    EXPECT_EQ(overlay.besidePlan(), beside);
}

// MARK: Following the newest message

TEST(TalkSheetFollower, PinsUnpinsAndScrollsBack) {
    TalkSheetFollower f;
    const qreal content = 1000, view = 300;
    // At the end: pinned.
    EXPECT_FALSE(f.geometryChanged(700, 700, 700 + view, content, false));
    EXPECT_TRUE(f.pinned());
    // Up 10 from the end: still within 24 points.
    f.geometryChanged(700, 690, 690 + view, content, false);
    EXPECT_TRUE(f.pinned());
    // Further up: unpinned.
    f.geometryChanged(690, 600, 600 + view, content, false);
    EXPECT_FALSE(f.pinned());
    // A reply while unpinned leaves the list alone.
    EXPECT_FALSE(f.messagesChanged(4, 5, false));
    // The owner's words always scroll to the end and pin.
    EXPECT_TRUE(f.messagesChanged(5, 6, true));
    EXPECT_TRUE(f.pinned());
    // Pinned, a taller message without being at the end: back to the bottom.
    EXPECT_TRUE(f.geometryChanged(700, 700, 700 + view, content + 200, true));
    // Content moving down, or a resize, never unpins.
    f.geometryChanged(600, 650, 650 + view, content + 200, false);
    EXPECT_TRUE(f.pinned());
    f.geometryChanged(650, 600, 600 + view, content + 200, true);
    EXPECT_TRUE(f.pinned());
    EXPECT_EQ(TalkSheetFollower::bottomSpacerFor(0), 1);
    EXPECT_EQ(TalkSheetFollower::bottomSpacerFor(40), 40);
}

// MARK: Chips

TEST_F(BarRig, AChipPreviewsAfterRestingAndClearsOnlyItsOwnCard) {
    const QUuid a = rig.addTask("A"), b = rig.addTask("B");
    TalkChipHover chipA, chipB;
    for (auto [hover, id] : {std::pair{&chipA, a}, std::pair{&chipB, b}}) {
        test::handFeatures(*hover, *rig.model);
        hover->setTaskID(idOf(id));
    }
    // Passing across in under 0.3 seconds shows nothing.
    chipA.setHovered(true);
    rig.advance(0.29);
    chipA.setHovered(false);
    rig.advance(0.1);
    EXPECT_FALSE(talk().preview());
    // Resting shows A; moving straight to B clears A at once and shows B later.
    chipA.setHovered(true);
    rig.advance(0.3);
    EXPECT_EQ(talk().preview(), a);
    chipA.setHovered(false);
    chipB.setHovered(true);
    EXPECT_FALSE(talk().preview());
    rig.advance(0.3);
    EXPECT_EQ(talk().preview(), b);
    // A's exit never clears B's card.
    chipA.setHovered(true);
    chipA.setHovered(false);
    EXPECT_EQ(talk().preview(), b);
    // A chip given another task (a reused block) drops the card it showed and
    // its wait; a pointer resting on it then waits for the new task's card.
    chipB.setTaskID(idOf(a));
    EXPECT_FALSE(talk().preview());
    rig.advance(0.29);
    EXPECT_FALSE(talk().preview());
    rig.advance(0.01);
    EXPECT_EQ(talk().preview(), a);
    chipB.setHovered(false);
    chipA.setHovered(true);
    rig.advance(0.1);
    chipA.setTaskID(idOf(b));
    rig.advance(0.25);
    EXPECT_FALSE(talk().preview()) << "the wait starts again for the new task";
    rig.advance(0.05);
    EXPECT_EQ(talk().preview(), b);
    chipA.setHovered(false);
    EXPECT_FALSE(talk().preview());
    {
        // A chip that goes away while its card shows clears it.
        TalkChipHover gone;
        test::handFeatures(gone, *rig.model);
        gone.setTaskID(idOf(a));
        talk().setPreview(a);
    }
    EXPECT_FALSE(talk().preview());
}

TEST_F(BarRig, PreviewCardLinesAndChipFaces) {
    TalkTranscriptModel transcript;
    test::handFeatures(transcript, *rig.model);
    const QUuid plain = rig.addTask("Buy milk");
    const QVariantMap card = transcript.previewCard(idOf(plain));
    EXPECT_EQ(card.value("title").toString(), "Buy milk");
    EXPECT_EQ(card.value("place").toString(), "Inbox · No date");
    EXPECT_EQ(card.value("state").toString(), "Yours");
    const QUuid home = rig.addProject("Home");
    const QUuid due = rig.addTask("Call dad", [&](TaskItem& t) {
        t.setProjectID(home);
        t.setDue(Due(rig.clock.adding(86400), true, QStringLiteral("tomorrow 6pm"), false));
    });
    EXPECT_EQ(transcript.previewCard(idOf(due)).value("place").toString(), "Home · tomorrow 6pm");
    const QUuid finished = rig.addTask("Done thing", [&](TaskItem& t) {
        t.setStatus(TaskStatus::working);
        t.setCompletedAt(rig.clock);
    });
    EXPECT_EQ(transcript.previewCard(idOf(finished)).value("state").toString(), "Finished");
    EXPECT_EQ(transcript.chipLook(idOf(finished)).value("done").toBool(), true);
    EXPECT_EQ(transcript.chipLook(idOf(plain)).value("face").toInt(), -1) << "no assistant state: the resting box";
    removeTasks({plain});
    EXPECT_TRUE(transcript.previewCard(idOf(plain)).isEmpty());
}

// MARK: Transcript rows

class TranscriptRig : public BarRig {
protected:
    TalkTranscriptModel transcript;
    void SetUp() override {
        BarRig::SetUp();
        test::handFeatures(transcript, *rig.model);
    }
    QVariant role(int row, TalkTranscriptModel::Role r) const { return transcript.data(transcript.index(row), r); }
};

TEST_F(TranscriptRig, ShowAllCountsTheTasksThatStillExist) {
    QList<QUuid> ids;
    for (int i = 0; i < 12; ++i)
        ids << rig.addTask(QStringLiteral("Task %1").arg(i));
    TalkMessage twelve = TalkMessage::reply(QStringLiteral("Twelve."));
    twelve.tasks = ids;
    TalkMessage three = twelve;
    three.id = QUuid::createUuid();
    three.displayLimit = 3;
    TalkMessage nine = twelve;
    nine.id = QUuid::createUuid();
    nine.tasks = ids.mid(0, 9);
    talk().modifyArchive([&](TalkArchive& a) { a.messages << twelve << three; });
    ASSERT_EQ(transcript.rowCount(), 2);
    EXPECT_EQ(role(0, TalkTranscriptModel::RowIdsRole).toStringList().size(), 8);
    EXPECT_EQ(role(0, TalkTranscriptModel::ShowAllCountRole).toInt(), 12);
    EXPECT_EQ(role(1, TalkTranscriptModel::RowIdsRole).toStringList().size(), 3);
    EXPECT_EQ(role(1, TalkTranscriptModel::ShowAllCountRole).toInt(), 12);
    TalkSheetActions::showAllTalkTasks(talkReach(*rig.model).sheet, idOf(twelve.id));
    EXPECT_EQ(role(0, TalkTranscriptModel::RowIdsRole).toStringList().size(), 12);
    EXPECT_EQ(role(0, TalkTranscriptModel::ShowAllCountRole).toInt(), 0);

    // Nine listed, two deleted: seven rows and no button.
    talk().modifyArchive([&](TalkArchive& a) { a.messages << nine; });
    removeTasks({ids[1], ids[4]});
    EXPECT_EQ(role(2, TalkTranscriptModel::RowIdsRole).toStringList().size(), 7);
    EXPECT_EQ(role(2, TalkTranscriptModel::ShowAllCountRole).toInt(), 0);
}

TEST_F(TranscriptRig, ControlsShowOnlyOnTheCurrentQuestion) {
    const QUuid a = rig.addTask("Call mom"), b = rig.addTask("Call dad");
    TalkPending older;
    older.id = QUuid::createUuid();
    older.confirmation = true;
    TalkPending current;
    current.id = QUuid::createUuid();
    current.confirmation = false;
    current.ids = {a, b};
    TalkMessage askOld = TalkMessage::reply(QStringLiteral("Delete 2 tasks?"));
    askOld.confirmation = older.id;
    askOld.outcome = QStringLiteral("Cancelled");
    TalkMessage pick = TalkMessage::reply(QStringLiteral("Which task do you mean?"));
    pick.tasks = {a, b};
    pick.pick = current.id;
    TalkMessage stalePick = pick;
    stalePick.id = QUuid::createUuid();
    stalePick.pick = older.id;
    talk().modifyArchive([&](TalkArchive& arch) {
        arch.messages << askOld << stalePick << pick;
        arch.setPending(current);
    });
    EXPECT_FALSE(role(0, TalkTranscriptModel::ShowsConfirmRole).toBool());
    EXPECT_EQ(role(0, TalkTranscriptModel::OutcomeRole).toString(), "Cancelled");
    EXPECT_FALSE(role(1, TalkTranscriptModel::ChoosesRole).toBool()) << "an older pick has no Choose";
    EXPECT_TRUE(role(2, TalkTranscriptModel::ChoosesRole).toBool());

    // A confirmation that is the current change: Confirm and Cancel, and
    // Cancel records "Cancelled".
    TalkPending confirm;
    confirm.id = QUuid::createUuid();
    confirm.confirmation = true;
    TalkMessage ask = TalkMessage::reply(QStringLiteral("Apply this change to 2 tasks?"));
    ask.confirmation = confirm.id;
    talk().modifyArchive([&](TalkArchive& arch) {
        arch.messages << ask;
        arch.setPending(confirm);
    });
    EXPECT_TRUE(role(3, TalkTranscriptModel::ShowsConfirmRole).toBool());
    EXPECT_FALSE(role(2, TalkTranscriptModel::ChoosesRole).toBool()) << "the pick was replaced";
    TalkSheetActions::choosePendingTask(talkReach(*rig.model).sheet, idOf(a));
    EXPECT_TRUE(talk().archive().pending()) << "Choose on a yes-or-no question changes nothing";
    TalkSheetActions::cancelPending(talkReach(*rig.model).sheet);
    EXPECT_FALSE(talk().archive().pending());
    EXPECT_FALSE(role(3, TalkTranscriptModel::ShowsConfirmRole).toBool());
    EXPECT_EQ(role(3, TalkTranscriptModel::OutcomeRole).toString(), "Cancelled");
}

TEST_F(TranscriptRig, AProposalShowsItsCardAndNoRecordsItsOwnWords) {
    struct Row {
        QString old, proposed, outcome;
    } rows[] = {{"", "I like mornings", "Not added"}, {"Old", "", "Not cleared"}, {"Old", "New", "Not changed"}};
    for (const Row& r : rows) {
        InstructionEdit edit;
        edit.name = QStringLiteral("About me");
        edit.old = r.old;
        edit.new_ = r.proposed;
        TalkPending pending;
        pending.id = QUuid::createUuid();
        pending.confirmation = true;
        pending.proposal = edit;
        TalkMessage ask = TalkMessage::reply(edit.question());
        ask.confirmation = pending.id;
        ask.proposal = edit;
        talk().modifyArchive([&](TalkArchive& a) {
            a.messages << ask;
            a.setPending(pending);
        });
        const int last = transcript.rowCount() - 1;
        EXPECT_FALSE(role(last, TalkTranscriptModel::ShowsConfirmRole).toBool()) << "the card replaces Confirm";
        EXPECT_EQ(role(last, TalkTranscriptModel::ProposalRole).toMap().value("question").toString(), edit.question());
        TalkSheetActions::declinePendingProposal(talkReach(*rig.model).sheet);
        EXPECT_EQ(role(last, TalkTranscriptModel::OutcomeRole).toString(), r.outcome);
        EXPECT_TRUE(role(last, TalkTranscriptModel::ProposalRole).toMap().isEmpty());
    }
}

TEST_F(TranscriptRig, ChooseAnswersTheCurrentPick) {
    TalkTools* tools = talkDispatcher(*rig.model);
    ASSERT_NE(tools, nullptr);
    const QUuid mom = rig.addTask("Call mom"), dad = rig.addTask("Call dad"), other = rig.addTask("Other");
    TalkMessage list = TalkMessage::reply(QStringLiteral("Here they are."));
    list.tasks = {mom, dad};
    list.resultKind = QStringLiteral("query");
    talk().modifyArchive([&](TalkArchive& a) {
        a.messages.append(list);
        a.lastResult = QList<QUuid>{mom, dad};
    });
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.origin = TalkIntent::Origin::modelReply;
    intent.operations = {TalkOperation(AppCommandRegistry::Action::taskComplete, TalkOperation::Scope::last, {}, {})};
    tools->applyToolCalls(intent, ownerSaid(*rig.model, QStringLiteral("complete it")), false, std::nullopt, false, nullptr, std::nullopt);
    ASSERT_TRUE(talk().archive().pending());
    const int pickRow = transcript.rowCount() - 1;
    EXPECT_TRUE(role(pickRow, TalkTranscriptModel::ChoosesRole).toBool());
    TalkSheetActions::choosePendingTask(talkReach(*rig.model).sheet, idOf(other));
    EXPECT_TRUE(talk().archive().pending()) << "a task that is no candidate changes nothing";
    TalkSheetActions::choosePendingTask(talkReach(*rig.model).sheet, idOf(dad));
    EXPECT_FALSE(talk().archive().pending());
    EXPECT_TRUE(rig.task(dad).isCompleted());
    EXPECT_FALSE(rig.task(mom).isCompleted());
    EXPECT_FALSE(role(pickRow, TalkTranscriptModel::ChoosesRole).toBool());
}

TEST_F(TranscriptRig, EntityRowsDeletedRowsAndUndo) {
    const QUuid home = rig.addProject("Home");
    TalkMessage m = TalkMessage::reply(QStringLiteral("Done."));
    m.entities = QList<TalkEntityRow>{TalkEntityRow{home, "Project", "Home", "Renamed"},
                                      TalkEntityRow{QUuid::createUuid(), "Project", "Gone", ""},
                                      TalkEntityRow{QUuid::createUuid(), "Section", "Later", "In Home"},
                                      TalkEntityRow{QUuid::createUuid(), "Label", "errand", "Deleted"}};
    TaskItem copy(QUuid::createUuid(), QStringLiteral("Old task"), QString(), Priority::p2, Project::inboxID(),
                  std::nullopt, {}, std::nullopt, rig.clock, 0, 0);
    m.deleted = QList<TaskItem>{copy};
    m.created = {copy};
    talk().modifyArchive([&](TalkArchive& a) { a.messages << m; });
    const QVariantList entities = role(0, TalkTranscriptModel::EntitiesRole).toList();
    ASSERT_EQ(entities.size(), 4);
    const QStringList symbols{"folder", "folder", "rectangle.split.3x1", "slider.horizontal.3"};
    const QList<bool> opens{true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entities[i].toMap().value("symbol").toString(), symbols[i]) << i;
        EXPECT_EQ(entities[i].toMap().value("opens").toBool(), opens[i]) << i;
    }
    const QVariantList deleted = role(0, TalkTranscriptModel::DeletedRowsRole).toList();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toMap().value("title").toString(), "Old task");
    EXPECT_TRUE(role(0, TalkTranscriptModel::ShowsUndoRole).toBool());
    EXPECT_FALSE(role(0, TalkTranscriptModel::CanUndoRole).toBool()) << "the created task no longer exists";
}

// Whether a reply's change can still be undone follows the store: worked
// out again (once, on the next turn) after a change that makes it impossible.
TEST_F(TranscriptRig, UndoFollowsTheStoreOnTheNextTurn) {
    const Snapshot before = rig.store->snapshot();
    const QUuid created = rig.addTask("Buy milk");
    TalkMessage m = TalkMessage::reply(QStringLiteral("Added."));
    TalkEffect effect;
    effect.delta = TalkStoreDelta::between(before, rig.store->snapshot());
    m.effect = effect;
    talk().modifyArchive([&](TalkArchive& a) { a.messages << m; });
    ASSERT_TRUE(role(0, TalkTranscriptModel::ShowsUndoRole).toBool());
    EXPECT_TRUE(role(0, TalkTranscriptModel::CanUndoRole).toBool());
    QList<QList<int>> told;
    QObject::connect(&transcript, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) { told << roles; });
    // The added task edited since: taking the change back would lose the edit.
    rig.store->update(created, [](TaskItem& t) { t.setContent("Buy oat milk"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !role(0, TalkTranscriptModel::CanUndoRole).toBool(); }));
    EXPECT_TRUE(role(0, TalkTranscriptModel::ShowsUndoRole).toBool());
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(),
                            [](const QList<int>& roles) { return roles.contains(TalkTranscriptModel::CanUndoRole); }))
        << "the view is told";
}

TEST_F(TranscriptRig, AppendedMessagesInsertRowsAndStoreChangesRepresent) {
    const QUuid task = rig.addTask("Call mom");
    int inserted = 0, resets = 0;
    QObject::connect(&transcript, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&transcript, &QAbstractItemModel::modelReset, [&] { ++resets; });
    reply({}, {task});
    reply({}, {task});
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(resets, 0) << "the list keeps its place";
    EXPECT_EQ(role(0, TalkTranscriptModel::ChipIdsRole).toStringList(), QStringList{idOf(task)});
    removeTasks({task});
    EXPECT_TRUE(role(0, TalkTranscriptModel::ChipIdsRole).toStringList().isEmpty()) << "a deleted chip task goes";
    EXPECT_EQ(transcript.rowShowingTask(idOf(task)), -1);
    talk().setArchive(TalkArchive());
    EXPECT_EQ(transcript.rowCount(), 0);
}

// Finding the message that shows a task prefers the rows the view has read
// and does not keep the others: a later store write has nothing to present
// again for them.
TEST_F(TranscriptRig, FindingATasksRowKeepsOnlyTheRowsTheViewRead) {
    const QUuid walked = rig.addTask("Call mom");
    const QUuid written = rig.addTask("Buy stamps");
    reply({written});
    reply({written});
    reply({walked});
    QList<int> changedRows;
    QObject::connect(&transcript, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&, const QList<int>&) { changedRows << from.row(); });
    EXPECT_EQ(transcript.rowShowingTask(idOf(walked)), 2);
    removeTasks({written});
    EXPECT_TRUE(changedRows.isEmpty()) << "the rows looked through were not kept";
    role(2, TalkTranscriptModel::RowIdsRole);
    removeTasks({walked});
    EXPECT_EQ(changedRows, QList<int>{2}) << "a row the view read tells its change";

    // Of two rows showing a task, the one the view read is the answer.
    const QUuid twice = rig.addTask("Water the plants");
    reply({twice});
    reply({twice});
    EXPECT_EQ(transcript.rowShowingTask(idOf(twice)), 3) << "none read: the oldest";
    role(4, TalkTranscriptModel::RowIdsRole);
    EXPECT_EQ(transcript.rowShowingTask(idOf(twice)), 4);
    EXPECT_EQ(transcript.rowShowingTask(idOf(QUuid::createUuid())), -1);
}

// A store change reports only the rows it changes, with only the roles that
// change: the sheet keeps the task rows of every other message as they are.
TEST_F(TranscriptRig, StoreChangesReportOnlyTheRowsAndRolesTheyChange) {
    const QUuid kept = rig.addTask("Call mom");
    const QUuid gone = rig.addTask("Buy stamps");
    const QUuid other = rig.addTask("Water the plants");
    reply({kept, gone});
    reply({kept}, {kept});
    reply({other});
    for (int row = 0; row < transcript.rowCount(); ++row)
        role(row, TalkTranscriptModel::RowIdsRole);  // the view has read every row
    QList<std::pair<int, QList<int>>> changes;
    QObject::connect(&transcript, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         EXPECT_EQ(from, to);
                         changes.append({from.row(), roles});
                     });

    rig.store->update(kept, [](TaskItem& t) { t.setPriority(Priority::p1); });
    rig.model->selection()->setSelectedTasks({other});
    EXPECT_TRUE(changes.isEmpty()) << "a task's own look is its row's, not the message's";

    removeTasks({gone});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].first, 0);
    EXPECT_EQ(changes[0].second, QList<int>{TalkTranscriptModel::RowIdsRole});
    EXPECT_EQ(role(0, TalkTranscriptModel::RowIdsRole).toStringList(), QStringList{idOf(kept)});

    changes.clear();
    removeTasks({kept});
    ASSERT_EQ(changes.size(), 2) << "the two messages that showed it";
    EXPECT_EQ(changes[0].second, QList<int>{TalkTranscriptModel::RowIdsRole});
    EXPECT_EQ(changes[1].first, 1);
    EXPECT_EQ(changes[1].second, (QList<int>{TalkTranscriptModel::ChipIdsRole, TalkTranscriptModel::RowIdsRole}));
    EXPECT_EQ(role(2, TalkTranscriptModel::RowIdsRole).toStringList(), QStringList{idOf(other)});
}

// MARK: Saved commands

TEST_F(BarRig, EditAndDeleteSavedCommands) {
    TalkCommandsModel commands;
    test::handFeatures(commands, *rig.model);
    int changes = 0;
    QObject::connect(&commands, &TalkCommandsModel::commandsChanged, [&] { ++changes; });
    talk().setCommandName("My Cmd!");
    talk().setCommandSentence("plan my day");
    rig.model->talkSession()->saveTalkCommand();
    talk().setCommandName("Plan-Day 2");
    talk().setCommandSentence("plan tomorrow");
    rig.model->talkSession()->saveTalkCommand();
    ASSERT_EQ(commands.commands().size(), 2);
    EXPECT_EQ(commands.commands()[0].toMap().value("name").toString(), "mycmd");
    EXPECT_EQ(commands.commands()[1].toMap().value("name").toString(), "plan-day2");
    EXPECT_GE(changes, 2);

    const QString first = commands.commands()[0].toMap().value("id").toString();
    TalkSheetActions::editTalkCommand(talkReach(*rig.model).sheet, first);
    EXPECT_EQ(talk().commandName(), "mycmd") << "the fields show the stored name";
    EXPECT_EQ(talk().commandSentence(), "plan my day");
    EXPECT_EQ(idText(talk().editingCommand()), first);
    // Editing A under B's name is refused.
    talk().setCommandName("plan-day2");
    rig.model->talkSession()->saveTalkCommand();
    EXPECT_EQ(commands.commands()[0].toMap().value("name").toString(), "mycmd");
    // Deleting the command being edited keeps the fields and the mode;
    // saving then puts it back at the end under its old id.
    talk().setCommandName("mycmd");
    TalkSheetActions::deleteTalkCommand(talkReach(*rig.model).sheet, first);
    ASSERT_EQ(commands.commands().size(), 1);
    EXPECT_EQ(talk().commandName(), "mycmd");
    EXPECT_TRUE(talk().editingCommand());
    rig.model->talkSession()->saveTalkCommand();
    ASSERT_EQ(commands.commands().size(), 2);
    EXPECT_EQ(commands.commands()[1].toMap().value("id").toString(), first);
    EXPECT_FALSE(talk().editingCommand());
}

}  // namespace

}  // namespace qiro::test
