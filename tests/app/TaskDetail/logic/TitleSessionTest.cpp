// The title editor's session: the old title stays literal, commit is one
// "Edit title" step, Escape restores the baseline for good, the pane form's
// live writes are coalesced, and the session follows outside renames only
// while no edit runs.

#include "app/support/ModelRig.h"

#include "Qiro/TaskDetail/TaskTitleSession.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "app/support/ViewModelFeatures.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;

class TitleSessionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        task = rig.addTask(QStringLiteral("Call about the 3pm meeting"));
        session.setPane(GetParam());
        test::handFeatures(session, *rig.model);
        session.setTaskIDText(task.toString());
    }
    QString title() const { return rig.task(task).content(); }

    ModelRig rig;
    QUuid task;
    TaskTitleSession session;
};

TEST_P(TitleSessionTest, AddedWordsBecomeFieldsAndTheOldTitleStays) {
    EXPECT_EQ(session.literal(), (QList<TextRange>{TextRange{0, 26}}));
    session.focusChanged(true);
    EXPECT_TRUE(rig.model->taskDetail()->isAgentEditing(task));
    session.edit(QStringLiteral("Call about the 3pm meeting tomorrow"));
    session.commit();
    const TaskItem edited = rig.task(task);
    EXPECT_EQ(edited.content(), QStringLiteral("Call about the 3pm meeting")) << "3pm stayed a title word";
    ASSERT_TRUE(edited.due().has_value());
    EXPECT_FALSE(edited.due()->hasTime);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit title"));
    EXPECT_FALSE(rig.model->taskDetail()->isAgentEditing(task));
    EXPECT_EQ(session.text(), QStringLiteral("Call about the 3pm meeting")) << "reset to the stored title";
    rig.model->undoToasts()->undo();
    EXPECT_FALSE(rig.task(task).due().has_value());
    EXPECT_EQ(title(), QStringLiteral("Call about the 3pm meeting"));
}

TEST_P(TitleSessionTest, FocusInAndOutWithoutTypingChangesNothing) {
    const quint64 revision = rig.store->revision();
    session.focusChanged(true);
    session.focusChanged(false);
    EXPECT_EQ(rig.store->revision(), revision);
    EXPECT_EQ(rig.undoName(), QString());
}

TEST_P(TitleSessionTest, EscapeRestoresTheBaselineAndIsFinal) {
    session.focusChanged(true);
    session.edit(QStringLiteral("Call about it"));
    rig.advance(TaskTitleSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(title(), GetParam() ? QStringLiteral("Call about it") : QStringLiteral("Call about the 3pm meeting"))
        << "only the pane form writes while typing";
    session.cancel();
    EXPECT_EQ(title(), QStringLiteral("Call about the 3pm meeting"));
    EXPECT_EQ(session.text(), QStringLiteral("Call about the 3pm meeting"));
    EXPECT_TRUE(session.cancelled());
    session.edit(QStringLiteral("Something else"));
    session.focusChanged(true);
    session.commit();
    EXPECT_EQ(session.text(), QStringLiteral("Call about the 3pm meeting")) << "cancelled is final";
    EXPECT_EQ(rig.undoName(), QString());
}

TEST_P(TitleSessionTest, OutsideRenamesShowOnlyWhileNoEditRuns) {
    rig.store->update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Kiv renamed it")); });
    EXPECT_EQ(session.text(), QStringLiteral("Kiv renamed it"));
    session.focusChanged(true);
    session.edit(QStringLiteral("Kiv renamed it, I typed"));
    rig.store->update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Renamed again")); });
    EXPECT_EQ(session.text(), QStringLiteral("Kiv renamed it, I typed")) << "the typed line stays";
    session.commit();
    EXPECT_EQ(title(), QStringLiteral("Kiv renamed it, I typed"));
}

INSTANTIATE_TEST_SUITE_P(Forms, TitleSessionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pane" : "Row"; });

class PaneTitleTest : public TitleSessionTest {};

TEST_P(PaneTitleTest, TypingIsWrittenOncePerPauseAndABlankLineKeepsTheLastTitle) {
    session.focusChanged(true);
    const quint64 revision = rig.store->revision();
    QString line;
    for (const QChar c : QStringLiteral("Call Mum")) {
        line += c;
        session.edit(line);
    }
    EXPECT_EQ(rig.store->revision(), revision) << "no write per keystroke";
    rig.advance(TaskTitleSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(rig.store->revision(), revision + 1);
    EXPECT_EQ(title(), QStringLiteral("Call Mum"));
    session.edit(QString());
    rig.advance(TaskTitleSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(title(), QStringLiteral("Call Mum")) << "a blank line is never written";
    session.commit();
    EXPECT_EQ(title(), QStringLiteral("Call Mum"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit title"));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(title(), QStringLiteral("Call about the 3pm meeting"));
}

INSTANTIATE_TEST_SUITE_P(Pane, PaneTitleTest, ::testing::Values(true));

}  // namespace
}  // namespace qiro
