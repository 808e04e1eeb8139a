// The field edits object on its own: a store in memory, the real selection
// and undo, and a pane that is only the open task's id.

#include "app/support/FieldsNavigator.h"
#include "app/support/StoreAlone.h"

#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;

class FieldEditsAlone : public test::StoreAlone {
public:
    FieldEditsAlone() : StoreAlone(QStringLiteral("/fields/store.json")) {
        task = addTask(QStringLiteral("Water the tomatoes"));
        other = addTask(QStringLiteral("Renew the passport"));
    }
    ~FieldEditsAlone() {
        edits.reset();
        undo.reset();
        saving.reset();
        selection.reset();
    }

    // The pane: the open task, and every task it was asked to open.
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> order;
    std::optional<QUuid> openTask;
    test::FieldsNavigator navigator{page, order, openTask};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo =
        std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    std::unique_ptr<FieldEdits> edits = std::make_unique<FieldEdits>(*store, *undo, *selection, navigator, nullptr);
    QUuid task;
    QUuid other;
};

TEST(FieldEdits, EveryRequestIsNewUntilALineAnswersItThenTheNonceStartsAgain) {
    FieldEditsAlone f;
    QSignalSpy spy(f.edits.get(), &FieldEdits::fieldEditRequestChanged);
    struct Step {
        const char* what;
        std::function<void(FieldEdits&)> act;
        std::optional<qint64> nonce;  // none: no request pending
        std::optional<Kind> kind;
    };
    const std::vector<Step> steps = {
        {"a date request", [&f](FieldEdits& e) { e.requestFieldEdit(f.task, QStringLiteral("date")); }, 1, Kind::date},
        {"the same again", [&f](FieldEdits& e) { e.requestFieldEdit(f.task, QStringLiteral("date")); }, 2, Kind::date},
        {"the whole line", [&f](FieldEdits& e) { e.requestFieldEdit(f.task); }, 3, std::nullopt},
        {"a line answers it", [](FieldEdits& e) { e.setFieldEditRequest(std::nullopt); }, std::nullopt, std::nullopt},
        {"labels afterwards", [&f](FieldEdits& e) { e.requestFieldEdit(f.task, QStringLiteral("label")); }, 1,
         Kind::label},
    };
    int notified = 0;
    for (const Step& step : steps) {
        step.act(*f.edits);
        EXPECT_EQ(spy.count(), ++notified) << step.what;
        const std::optional<FieldEditRequest>& request = f.edits->fieldEditRequest();
        ASSERT_EQ(request.has_value(), step.nonce.has_value()) << step.what;
        if (request) {
            EXPECT_EQ(request->taskID, f.task) << step.what;
            EXPECT_EQ(request->nonce, *step.nonce) << step.what;
            EXPECT_EQ(request->kind, step.kind) << step.what;
        }
    }
}

TEST(FieldEdits, TheCommandAsksForTheOpenTaskElseOpensTheSelectedOne) {
    struct Case {
        const char* what;
        bool openFirst;     // the first task is open in the pane
        bool selectOther;   // the second task is the selected one
        bool deleteOther;   // ... and has been deleted since
        std::optional<int> target;  // 0 the first task, 1 the second, none: no request
        bool opensPane;
    };
    const Case cases[] = {
        {"open and another selected", true, true, false, 0, false},
        {"only the selection", false, true, false, 1, true},
        {"the selected task is gone", false, true, true, std::nullopt, false},
        {"nothing open or selected", false, false, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        FieldEditsAlone f;
        if (c.openFirst)
            f.openTask = f.task;
        if (c.selectOther)
            f.selection->setSelectedTask(f.other);
        if (c.deleteOther)
            f.store->deleteTasks(f.other);
        f.edits->editFieldsCommand(QStringLiteral("priority"));
        const std::optional<FieldEditRequest>& request = f.edits->fieldEditRequest();
        ASSERT_EQ(request.has_value(), c.target.has_value()) << c.what;
        if (request) {
            EXPECT_EQ(request->taskID, *c.target == 0 ? f.task : f.other) << c.what;
            EXPECT_EQ(request->kind, Kind::priority) << c.what;
        }
        EXPECT_EQ(f.navigator.opened, c.opensPane ? QList<QUuid>{f.other} : QList<QUuid>{}) << c.what;
    }
}

TEST(FieldEdits, ADetailDraftKeepsItsSubtaskLineWhenItsFieldWordsAreDropped) {
    FieldEditsAlone f;
    f.edits->setSubtaskDraft(f.task, QStringLiteral("Buy stakes"));
    TaskDetailDraft draft = *f.edits->taskDetailDraft(f.task);
    draft.fields = QStringLiteral("tomorrow blah");
    draft.fieldsBase = QString();
    f.edits->setTaskDetailDraft(f.task, draft);

    f.edits->clearFieldsDraft(f.task);
    ASSERT_TRUE(f.edits->taskDetailDraft(f.task));
    EXPECT_EQ(f.edits->taskDetailDraft(f.task)->fields, std::nullopt);
    EXPECT_EQ(f.edits->taskDetailDraft(f.task)->fieldsBase, std::nullopt);
    EXPECT_EQ(f.edits->subtaskDraft(f.task), QStringLiteral("Buy stakes"));
    EXPECT_EQ(f.edits->subtaskDraft(f.other), QString());
    EXPECT_EQ(f.edits->taskDetailDraft(f.other), std::nullopt);

    QSignalSpy notes(f.edits.get(), &FieldEdits::fieldNotesChanged);
    f.edits->setFieldNote(f.task, QStringLiteral("P1 was refused."));
    f.edits->setFieldNote(f.task, QStringLiteral("P1 was refused."));
    EXPECT_EQ(notes.count(), 1) << "an unchanged note says nothing";
    EXPECT_EQ(f.edits->fieldNote(f.task.toString(QUuid::WithoutBraces).toUpper()), QStringLiteral("P1 was refused."));
    f.edits->setFieldNote(f.task, std::nullopt);
    EXPECT_EQ(notes.count(), 2);
    EXPECT_EQ(f.edits->fieldNote(f.task), std::nullopt);
}

}  // namespace
}  // namespace qiro
