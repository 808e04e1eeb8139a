#pragma once
// The hand-offs over a store alone: saving, Undo, completion, the drafts'
// state and the hand-offs themselves, with recording run routes, for tests of
// what sits on them (direct runs, server hand-offs) without the application
// model. The fixture that owns the store and scheduler declares this after
// them; it goes first.

#include "app/Handoffs/model/FakeRuns.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/RowFakes.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <memory>

namespace qiro::test {

// Remembered choices with the local model the test sets; saving keeps
// nothing and only counts the requests.
class ChosenModel final : public AssistantPreferences {
public:
    std::optional<QString> localModel;
    int saves = 0;
    const std::optional<QString>& file() const override { return noFile; }
    const std::optional<QString>& localModelName() const override { return localModel; }
    void scheduleSave() override { ++saves; }

private:
    std::optional<QString> noFile;
};

struct HandoffsAlone {
    HandoffsAlone(Store& store, ManualScheduler& scheduler, std::shared_ptr<FakeRuns> routes)
        : shared(std::shared_ptr<DelayScheduler>(), &scheduler), runs(std::move(routes)) {
        saving = std::make_unique<SaveRetry>(store, scheduler, nullptr);
        undo = std::make_unique<UndoToasts>(store, scheduler, *saving, nullptr);
        selection = std::make_unique<Selection>(store, navigator, nullptr);
        reach = std::make_unique<CompletionReach>(store, scheduler);
        completion = std::make_unique<Completion>(store, scheduler, *undo, completionHandoffs, reach->drafts,
                                                  *selection, reach->onPage(), nullptr);
        state = std::make_shared<HandoffState>(store, scheduler);
        state->setCompletions(*completion);
        handoffs = std::make_unique<Handoffs>(store, shared, state, runs, *completion, *selection, navigator,
                                              std::make_shared<FakeClipboard>(), std::make_shared<FakeLinkOpener>(),
                                              preferences, nullptr);
    }
    ~HandoffsAlone() {
        handoffs.reset();
        state.reset();
        completion.reset();
        reach.reset();
        selection.reset();
        undo.reset();
        saving.reset();
    }
    HandoffsAlone(const HandoffsAlone&) = delete;
    HandoffsAlone& operator=(const HandoffsAlone&) = delete;

    // The fixture's scheduler, shared without ownership.
    std::shared_ptr<DelayScheduler> shared;
    std::shared_ptr<FakeRuns> runs;
    ChosenModel preferences;
    FakeHandoffs completionHandoffs;
    std::unique_ptr<SaveRetry> saving;
    std::unique_ptr<UndoToasts> undo;
    std::unique_ptr<CompletionReach> reach;
    std::unique_ptr<Completion> completion;
    std::shared_ptr<HandoffState> state;
    // The page on screen and the open task, as the test sets them.
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> order;
    FieldsNavigator navigator{page, order};
    std::unique_ptr<Selection> selection;
    std::unique_ptr<Handoffs> handoffs;
};

}  // namespace qiro::test
