#pragma once
// What completion reaches when it is built without the application model: a
// page list that shows what a rule says, the real page that keeps held tasks
// listed, and a hand-off state that keeps the drafts a hold gives back. A
// fixture declares it before the completion it feeds.

#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/WindowState/WindowState.h"
#include "app/support/StoreAlone.h"

#include <functional>
#include <utility>

namespace qiro::test {

class ShowsByRule final : public CurrentPageTasks {
public:
    explicit ShowsByRule(std::function<bool(const QUuid&)> rule) : m_rule(std::move(rule)) {}
    bool shows(const QUuid& taskID) const override { return m_rule(taskID); }

private:
    std::function<bool(const QUuid&)> m_rule;
};

struct CompletionReach {
    // `shows`: which tasks the page lists; none by default.
    CompletionReach(Store& store, DelayScheduler& scheduler,
                    std::function<bool(const QUuid&)> shows = [](const QUuid&) { return false; })
        : tasks(std::move(shows)),
          window(scheduler, nullptr),
          page(store, noHandoffs, window, nullptr),
          drafts(store, scheduler) {}

    Completion::OnPage onPage() { return {tasks, page}; }

    ShowsByRule tasks;
    HandoffInputs noHandoffs;
    WindowState window;
    Page page;
    HandoffState drafts;
};

}  // namespace qiro::test
