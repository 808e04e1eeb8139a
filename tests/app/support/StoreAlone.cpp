#include "app/support/StoreAlone.h"

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace qiro::test {

StoreAlone::StoreAlone(const QString& path)
    : store(std::make_unique<Store>(path, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk),
                                    nullptr, [this] { return clock; })) {}

StoreAlone::~StoreAlone() {
    store.reset();
    // Writes queued by the store finish before the next test starts.
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

QUuid StoreAlone::addTask(const QString& title, std::optional<QUuid> parent) {
    const qsizetype order = store->snapshot().tasks.size();
    const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, store->inbox().id, parent, {}, std::nullopt,
                     clock, double(order), double(order));
    EXPECT_TRUE(store->insertTask(t));
    return t.id();
}

Completion::Hooks completionHooksWithoutHandoffs() {
    Completion::Hooks hooks;
    hooks.raiseAgentRevision = [] {};
    hooks.handoffDrafts = []() -> const QHash<QUuid, HandoffDraft>& {
        static const QHash<QUuid, HandoffDraft> none;
        return none;
    };
    hooks.hasServerRun = [](const QUuid&) { return false; };
    hooks.hasRunJob = [](const QUuid&) { return false; };
    hooks.finishHandoff = [](const QUuid&) {};
    hooks.handoffDraft = [](const QUuid&) { return std::optional<HandoffDraft>(); };
    hooks.storeHandoffDraft = [](const QUuid&, const std::optional<HandoffDraft>&) {};
    return hooks;
}

Completion::Hooks completionHooksOnPage(std::function<bool(const QUuid&)> pageShows) {
    Completion::Hooks hooks = completionHooksWithoutHandoffs();
    hooks.pageShows = std::move(pageShows);
    hooks.retainOnPage = [](const QUuid&, bool) {};
    return hooks;
}

Page::Hooks quietPageHooks(const Store& store) {
    Page::Hooks h;
    h.projection = [] { return std::shared_ptr<PageProjection>(); };
    h.pageShows = [](const TaskItem&) { return true; };
    h.pendingCompletions = [] { return QSet<QUuid>(); };
    h.calendar = [&store]() -> const CivilCalendar& { return store.calendar(); };
    h.saveViewPreferences = [] {};
    h.holdWindowStill = [](double) {};
    h.clearMultiSelection = [] {};
    return h;
}

}  // namespace qiro::test
