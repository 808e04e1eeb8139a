// The edit-fields command and its request, saving a field line as one
// "Edit Fields" step with Undo and Redo, refusals and their notes, and what
// leaving a line keeps: the field line's model over a real application model.

#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/FieldEdits/FieldLineModel.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Text.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;
using test::ModelRig;

class FieldEditCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        task = rig.addTask(QStringLiteral("Water the tomatoes"));
        line = std::make_unique<FieldLineModel>();
        line->setEdits(rig.model->fieldEdits());
        line->setTaskID(idText(task));
    }
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
    // Types `words` as the whole line, as the view hands an edit over.
    void type(const QString& words) {
        FieldLineEditor* editor = line->editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(words);
        editor->setSelection(TextRange{words.size(), words.size()});
    }

    ModelRig rig;
    QUuid task;
    std::unique_ptr<FieldLineModel> line;
};

TEST_F(FieldEditCommandTest, TheCommandTargetsTheOpenTaskElseTheSelectedOne) {
    const QUuid other = rig.addTask(QStringLiteral("Renew the passport"));
    line->setShown(false);  // no line answers: the requests stay pending
    rig.model->selection()->setSelectedTask(other);
    rig.model->sidePane()->setOpenTask(task);
    rig.model->fieldEdits()->editFieldsCommand(QStringLiteral("date"));
    ASSERT_TRUE(rig.model->fieldEdits()->fieldEditRequest());
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest()->taskID, task);

    rig.model->sidePane()->setOpenTask(std::nullopt);
    rig.model->selection()->setSelectedTask(other);  // opening a task had selected it
    rig.model->fieldEdits()->editFieldsCommand();
    EXPECT_EQ(rig.model->sidePane()->openTask(), other);  // opened in the pane
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest()->taskID, other);
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest()->nonce, 2);  // the first was still pending

    rig.model->selection()->setSelectedTask(std::nullopt);
    rig.model->sidePane()->setOpenTask(std::nullopt);
    rig.model->fieldEdits()->setFieldEditRequest(std::nullopt);
    rig.model->fieldEdits()->editFieldsCommand();
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest(), std::nullopt);
}

TEST_F(FieldEditCommandTest, AShownRestingLineOpensForItsRequestAndUsesItUp) {
    rig.model->sidePane()->setOpenTask(task);
    rig.model->fieldEdits()->editFieldsCommand(QStringLiteral("priority"));
    ASSERT_TRUE(line->editing());
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest(), std::nullopt);
    EXPECT_EQ(line->editor()->pickedKind(), Kind::priority);
    EXPECT_EQ(line->choices()->title(), QStringLiteral("Priority"));
    // A line already editing leaves a new request pending.
    rig.model->fieldEdits()->editFieldsCommand();
    EXPECT_TRUE(rig.model->fieldEdits()->fieldEditRequest());
    EXPECT_EQ(rig.model->fieldEdits()->fieldEditRequest()->nonce, 1);
}

TEST_F(FieldEditCommandTest, ASavedLineIsOneEditFieldsStepThatUndoesAndRedoes) {
    line->beginEditing();
    type(QStringLiteral("tomorrow p1"));
    line->submit();
    EXPECT_FALSE(line->editing());
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
    ASSERT_TRUE(rig.task(task).due());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit Fields"));
    EXPECT_EQ(rig.model->undoToasts()->undoToast(), std::nullopt);

    rig.model->undoToasts()->undo();
    EXPECT_EQ(rig.task(task).priority(), Priority::p4);
    EXPECT_EQ(rig.task(task).due(), std::nullopt);
    EXPECT_EQ(rig.model->undoToasts()->undoManager()->redoActionName(), QStringLiteral("Edit Fields"));
    rig.model->undoToasts()->redo();
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
    EXPECT_TRUE(rig.task(task).due());
}

TEST_F(FieldEditCommandTest, AnUnchangedLineRegistersNothingAndAStoreChangedSinceRefusesUndo) {
    line->beginEditing();
    line->submit();
    EXPECT_FALSE(line->editing());
    EXPECT_EQ(rig.undoName(), QString());

    line->beginEditing();
    type(QStringLiteral("p2"));
    line->submit();
    rig.store->update(task, [](TaskItem& t) { t.setPriority(Priority::p3); });
    rig.model->undoToasts()->undo();
    EXPECT_EQ(rig.task(task).priority(), Priority::p3);
    EXPECT_FALSE(rig.model->undoToasts()->undoManager()->canRedo());
}

TEST_F(FieldEditCommandTest, WordsNotUnderstoodAreRefusedWithTheirNoteAndKeptAsADraftOnLeaving) {
    line->beginEditing();
    type(QStringLiteral("tomorrow blah"));
    line->submit();
    ASSERT_TRUE(line->editing());
    EXPECT_EQ(line->editor()->note(), QStringLiteral("Didn't understand “blah”. Fix it, or Esc to put it back."));
    EXPECT_EQ(rig.task(task).due(), std::nullopt);

    line->finish();
    const std::optional<TaskDetailDraft> draft = rig.model->fieldEdits()->taskDetailDraft(task);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->fields, QStringLiteral("tomorrow blah"));
    line->beginEditing();
    EXPECT_EQ(line->editor()->text(), QStringLiteral("tomorrow blah"));

    // Once the task's fields changed elsewhere, the draft no longer applies.
    line->cancel();
    rig.model->fieldEdits()->setTaskDetailDraft(task, TaskDetailDraft{QStringLiteral("tomorrow blah"), QString(), QString()});
    rig.store->update(task, [](TaskItem& t) { t.setPriority(Priority::p2); });
    line->beginEditing();
    EXPECT_EQ(line->editor()->text(), QStringLiteral("p2"));
}

TEST_F(FieldEditCommandTest, LeavingWithUnderstoodWordsStoresThem) {
    line->beginEditing();
    type(QStringLiteral("p3"));
    line.reset();  // the detail view closed
    EXPECT_EQ(rig.task(task).priority(), Priority::p3);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit Fields"));
}

TEST_F(FieldEditCommandTest, ARefusedDurationLeavesItsNoteUnderTheChips) {
    // A day plan with no room: blocks over the whole 08:00-18:00 day.
    const QUuid busy = rig.addTask(QStringLiteral("Busy"), [&](TaskItem& t) {
        t.setDue(Due(rig.store->calendar().instant(CivilDate{2026, 5, 8}, 0, 0), false, QStringLiteral("today"), false));
    });
    ASSERT_TRUE(rig.store->setDuration(busy, 600));
    line->beginEditing();
    type(QStringLiteral("today 1h30 p2"));
    line->submit();
    EXPECT_FALSE(line->editing());
    EXPECT_EQ(rig.task(task).priority(), Priority::p2);
    EXPECT_EQ(line->restNote().replace(QChar(0x202F), u' '),
              QStringLiteral("1 hr 30 min doesn't fit on that day's calendar (8:00 AM–6:00 PM)."));
    line->beginEditing();
    EXPECT_EQ(line->restNote(), QString());
}

TEST_F(FieldEditCommandTest, ChoicesFollowTheCaretAndTabTakesTheHighlightedRow) {
    line->beginEditing();
    type(QStringLiteral("tom"));
    EXPECT_EQ(line->choices()->title(), QStringLiteral("Date"));
    // "tom" already reads as tomorrow: the row that completes it is highlighted.
    EXPECT_EQ(line->choices()->rows().at(line->choices()->highlighted()).action.words, QStringLiteral("tomorrow"));
    EXPECT_EQ(line->choices()->hint(), QStringLiteral("Tab to take the first"));
    line->takeChoice();
    EXPECT_EQ(line->editor()->text(), QStringLiteral("tomorrow "));
    line->moveHighlight(-1);
    EXPECT_EQ(line->choices()->highlighted(), 0);  // the overview's first row; no wrapping
    for (int i = 0; i < 20; ++i)
        line->moveHighlight(1);
    EXPECT_EQ(line->choices()->highlighted(), line->choices()->count() - 1);
}

TEST_F(FieldEditCommandTest, CalendarRules) {
    line->beginEditing();
    type(QStringLiteral("p1"));
    line->openCalendar();  // the caret is in a priority: nothing
    EXPECT_EQ(line->editor()->calendar(), std::nullopt);

    line->showCalendar(Kind::date);
    line->setCalendarDate(QDateTime(QDate(2026, 5, 12), QTime(0, 0), Qt::UTC));
    line->useCalendarDate();
    EXPECT_EQ(line->editor()->text(), QStringLiteral("p1 tue "));  // midnight: no time

    line->showCalendar(Kind::start);
    line->setCalendarDate(QDateTime(QDate(2026, 5, 11), QTime(15, 0), Qt::UTC));
    line->useCalendarDate();
    EXPECT_EQ(line->editor()->text(), QStringLiteral("p1 tue starts mon "));  // a start has no time

    line->showCalendar(Kind::reminder);
    EXPECT_EQ(line->calendarDate(), QDateTime(QDate(2026, 5, 12), QTime(0, 0), Qt::UTC));  // the due
    line->setCalendarDate(QDateTime(QDate(2026, 5, 8), QTime(11, 0), Qt::UTC));
    EXPECT_FALSE(line->calendarCanUse());  // earlier than now
    line->useCalendarDate();
    EXPECT_EQ(line->editor()->calendar(), Kind::reminder);
    line->setCalendarDate(QDateTime(QDate(2026, 5, 8), QTime(17, 0), Qt::UTC));
    line->useCalendarDate();
    EXPECT_TRUE(line->editor()->text().endsWith(QStringLiteral("remind today 5pm ")));
    EXPECT_EQ(line->editor()->calendar(), std::nullopt);
}

}  // namespace
}  // namespace qiro
