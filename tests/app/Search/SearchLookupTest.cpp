// The search library and the running lookup, with an executor the test
// drives: shared and late builds, the label list, superseded searches, a
// query typed before the index, the limit; and the Search page's model over
// them (its states, result texts, opening results and following the store).

#include "app/support/ManualExecutor.h"
#include "Qiro/Preferences/Preferences.h"
#include "app/support/ModelRig.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandBarLookup.h"
#include "Qiro/CapturePalette/SearchLibrary.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Search/SearchPage.h"
#include "Qiro/Search/SearchResultsModel.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Foundation/Text.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <QHash>
#include <QSet>

namespace qiro {
namespace {

using test::ManualExecutor;
using test::ModelRig;

ModelRig::Options manualOptions(const std::shared_ptr<ManualExecutor>& executor) {
    ModelRig::Options options;
    options.searchExecutor = executor;
    return options;
}

QStringList titles(const QList<TaskSearch::Result>& results) {
    QStringList out;
    for (const TaskSearch::Result& r : results)
        out << (r.task() ? r.task()->content() : r.project()->name);
    return out;
}

class SearchLookupTest : public ::testing::Test {
protected:
    void SetUp() override { text::setCollationLocale(QStringLiteral("en_US")); }

    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    ModelRig rig{manualOptions(executor)};
    SearchLibrary& library = rig.model->search()->library();
};

// MARK: Library

TEST_F(SearchLookupTest, LookupsOfOneRevisionShareOneBuild) {
    rig.addTask(QStringLiteral("Buy milk"));
    CommandBarLookup first(std::nullopt, executor), second(std::nullopt, executor);
    first.prepare(library, *rig.store);
    second.prepare(library, *rig.store);
    EXPECT_EQ(library.buildsStarted(), 1);
    EXPECT_EQ(executor->pending(), 1);
    executor->runAll();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(library.builtRevision(), rig.store->revision());

    // The kept build answers the same revision; a change builds again.
    CommandBarLookup third(std::nullopt, executor);
    third.prepare(library, *rig.store);
    QCoreApplication::processEvents();
    EXPECT_TRUE(third.isReady());
    EXPECT_EQ(library.buildsStarted(), 1);
    rig.addTask(QStringLiteral("Walk the dog"));
    third.prepare(library, *rig.store);
    EXPECT_EQ(library.buildsStarted(), 2);
}

TEST_F(SearchLookupTest, ALateBuildOfAnOlderRevisionAnswersItsCallerButIsNotKept) {
    rig.addTask(QStringLiteral("Buy milk"));
    const quint64 older = rig.store->revision();
    std::optional<QStringList> olderLabels;
    QObject context;
    library.index(*rig.store, &context, [&](SearchLibrary::ContentsPtr c) { olderLabels = c->labels; });
    rig.store->createLabel(QStringLiteral("errand"));
    const quint64 newer = rig.store->revision();
    ASSERT_NE(older, newer);
    std::optional<QStringList> newerLabels;
    library.index(*rig.store, &context, [&](SearchLibrary::ContentsPtr c) { newerLabels = c->labels; });
    ASSERT_EQ(executor->pending(), 2);

    executor->runJob(0);  // the older build finishes first
    ASSERT_TRUE(olderLabels);
    EXPECT_TRUE(olderLabels->isEmpty());
    EXPECT_FALSE(library.builtRevision()) << "an older revision's build is never kept";
    EXPECT_EQ(library.buildingRevision(), newer);

    executor->runJob(0);
    ASSERT_TRUE(newerLabels);
    EXPECT_EQ(*newerLabels, QStringList{QStringLiteral("errand")});
    EXPECT_EQ(library.builtRevision(), newer);
    EXPECT_FALSE(library.buildingRevision());
}

TEST_F(SearchLookupTest, TheLabelListKeepsStoreLabelsAndOpenTasksOfActiveProjects) {
    Project archived(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::sage, 5, false, false);
    archived.archived = true;
    Project inbox(QUuid::createUuid(), QStringLiteral("Inbox"), ProjectColor::sage, 0, true, false);
    inbox.archived = true;  // the Inbox counts as active all the same
    const auto task = [](const QString& title, const QUuid& project, QStringList labels, bool completed) {
        TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, project, std::nullopt, labels,
                   std::nullopt, Instant{0}, 0, 0);
        if (completed)
            t.setCompletedAt(Instant{1});
        return t;
    };
    const QList<TaskItem> tasks{
        task(QStringLiteral("a"), inbox.id, {QStringLiteral("beta"), QStringLiteral("Beta")}, false),
        task(QStringLiteral("b"), inbox.id, {QStringLiteral("done-only")}, true),
        task(QStringLiteral("c"), archived.id, {QStringLiteral("archived-only")}, false),
        task(QStringLiteral("d"), inbox.id, {QStringLiteral("zeta")}, false),
    };
    const SearchLibrary::Contents contents = SearchLibrary::build(
        tasks, {inbox, archived}, {QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("unused")}, {});
    ASSERT_EQ(contents.labels.size(), 5) << contents.labels.join(u',').toStdString();
    EXPECT_EQ(contents.labels.first(), QStringLiteral("alpha"));
    EXPECT_EQ(QSet<QString>(contents.labels.begin() + 1, contents.labels.begin() + 3),
              (QSet<QString>{QStringLiteral("beta"), QStringLiteral("Beta")}))
        << "names differing in case are two entries, side by side";
    EXPECT_EQ(contents.labels.at(3), QStringLiteral("unused"));
    EXPECT_EQ(contents.labels.at(4), QStringLiteral("zeta"));
}

// MARK: Lookup

TEST_F(SearchLookupTest, OnlyTheLatestQueryIsPublishedEvenWhenAnOlderSearchFinishesLast) {
    rig.addTask(QStringLiteral("Buy milk"));
    rig.addTask(QStringLiteral("Buy mints"));
    CommandBarLookup lookup(std::nullopt, executor);
    lookup.prepare(library, *rig.store);
    executor->runAll();
    ASSERT_TRUE(lookup.isReady());

    QSignalSpy published(&lookup, &CommandBarLookup::resultsChanged);
    lookup.update(QStringLiteral("mi"));
    lookup.update(QStringLiteral("milk"));
    ASSERT_EQ(executor->pending(), 2);
    executor->runJob(1);  // the second search finishes first
    EXPECT_EQ(titles(lookup.results()), QStringList{QStringLiteral("Buy milk")});
    EXPECT_EQ(lookup.resultQuery(), QStringLiteral("milk"));
    executor->runJob(0);  // the first one comes back late
    EXPECT_EQ(titles(lookup.results()), QStringList{QStringLiteral("Buy milk")});
    EXPECT_EQ(published.count(), 1);
}

TEST_F(SearchLookupTest, AQueryTypedBeforeTheIndexIsAnsweredWhenItArrives) {
    rig.addTask(QStringLiteral("Buy milk"));
    CommandBarLookup lookup(std::nullopt, executor);
    lookup.update(QStringLiteral("milk"));
    EXPECT_EQ(executor->pending(), 0) << "no index, no search";
    EXPECT_TRUE(lookup.results().isEmpty());
    QSignalSpy ready(&lookup, &CommandBarLookup::isReadyChanged);
    lookup.prepare(library, *rig.store);
    executor->runAll();  // the build, then the search it starts
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(titles(lookup.results()), QStringList{QStringLiteral("Buy milk")});
    EXPECT_EQ(lookup.resultQuery(), QStringLiteral("milk"));

    // Blank queries clear without searching and keep the untrimmed text.
    lookup.update(QStringLiteral(" \n "));
    EXPECT_EQ(executor->pending(), 0);
    EXPECT_TRUE(lookup.results().isEmpty());
    EXPECT_EQ(lookup.resultQuery(), QString());
    EXPECT_EQ(lookup.query(), QStringLiteral(" \n "));
}

TEST_F(SearchLookupTest, TheLimitCutsPublishedHitsButNotTheFirstResult) {
    for (int i = 0; i < 12; ++i)
        rig.addTask(QStringLiteral("Paint fence %1").arg(i));
    CommandBarLookup lookup(5, executor);
    lookup.prepare(library, *rig.store);
    executor->runAll();
    lookup.update(QStringLiteral("paint"));
    executor->runAll();
    ASSERT_EQ(lookup.results().size(), 5);
    EXPECT_EQ(lookup.results().first(), *lookup.firstResult(QStringLiteral("paint")));
    EXPECT_EQ(lookup.results().at(4).task()->content(), QStringLiteral("Paint fence 4"));
    EXPECT_FALSE(lookup.firstResult(QStringLiteral("nothing like it")));
}

TEST_F(SearchLookupTest, CompletedTasksAndNotifications) {
    const QUuid done = rig.addTask(QStringLiteral("Buy milk"));
    rig.store->complete(done);
    CommandBarLookup lookup(std::nullopt, executor);
    lookup.prepare(library, *rig.store);
    executor->runAll();
    lookup.update(QStringLiteral("milk"));
    executor->runAll();
    EXPECT_TRUE(lookup.results().isEmpty());
    QSignalSpy completed(&lookup, &CommandBarLookup::includesCompletedChanged);
    lookup.update(QStringLiteral("milk"), true);
    executor->runAll();
    EXPECT_EQ(lookup.results().size(), 1);
    lookup.update(QStringLiteral("milk"));  // none keeps the choice
    executor->runAll();
    EXPECT_TRUE(lookup.includesCompleted());
    EXPECT_EQ(completed.count(), 1);
    // The same hits published again notify again; the same query does not.
    QSignalSpy published(&lookup, &CommandBarLookup::resultsChanged);
    QSignalSpy queries(&lookup, &CommandBarLookup::resultQueryChanged);
    lookup.update(QStringLiteral("milk"));
    executor->runAll();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(queries.count(), 0);
}

// MARK: The Search page's model

class SearchPageTest : public SearchLookupTest {
protected:
    void open() {
        page = std::make_unique<SearchPage>();
        page->setSearch(rig.model->search());
        executor->runAll();
    }
    QStringList shown() const { return titles(page->results()->results()); }

    std::unique_ptr<SearchPage> page;
};

TEST_F(SearchPageTest, TheEmptyStatesFollowTheLookup) {
    rig.addTask(QStringLiteral("Buy milk"));
    page = std::make_unique<SearchPage>();
    page->setSearch(rig.model->search());
    EXPECT_EQ(page->emptyTitle(), QStringLiteral("Searching…"));
    executor->runAll();
    EXPECT_EQ(page->emptyTitle(), QStringLiteral("Find a task or project"));
    rig.model->search()->setQuery(QStringLiteral("   "));
    executor->runAll();
    EXPECT_EQ(page->emptyTitle(), QStringLiteral("Find a task or project"));
    EXPECT_FALSE(page->showsCompletedButton());
    rig.model->search()->setQuery(QStringLiteral("milk"));
    executor->runAll();
    EXPECT_TRUE(page->hasResults());
    EXPECT_EQ(page->countText(), QStringLiteral("1 result"));
    EXPECT_TRUE(page->showsCompletedButton());
    rig.model->search()->setQuery(QStringLiteral("kale"));
    executor->runAll();
    EXPECT_EQ(page->emptyTitle(), QStringLiteral("No results"));
    EXPECT_EQ(Search::resultCountText(0), QStringLiteral("0 results"));
    EXPECT_EQ(Search::resultCountText(12), QStringLiteral("12 results"));
}

TEST_F(SearchPageTest, ResultRowsReadTheirTexts) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid old = rig.addProject(QStringLiteral("Old garden"));
    rig.addTask(QStringLiteral("garden hose"), std::nullopt, home);
    rig.addTask(QStringLiteral("garden bench"), std::nullopt, old);
    const QUuid done = rig.addTask(QStringLiteral("garden gloves"));
    rig.store->complete(done);
    rig.store->setProjectArchived(old, true);
    rig.model->search()->setQuery(QStringLiteral("garden"));
    open();
    page->searchCompleted();
    executor->runAll();
    QHash<QString, QString> subtitles;
    QHash<QString, QString> symbols;
    const SearchResultsModel& rows = *page->results();
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QModelIndex index = rows.index(i);
        subtitles.insert(rows.data(index, SearchResultsModel::TitleRole).toString(),
                         rows.data(index, SearchResultsModel::SubtitleRole).toString());
        symbols.insert(rows.data(index, SearchResultsModel::TitleRole).toString(),
                       rows.data(index, SearchResultsModel::SymbolRole).toString());
    }
    EXPECT_EQ(subtitles.value(QStringLiteral("Old garden")), QStringLiteral("Archived project"));
    EXPECT_EQ(symbols.value(QStringLiteral("Old garden")), QStringLiteral("folder"));
    EXPECT_EQ(subtitles.value(QStringLiteral("garden hose")), QStringLiteral("Task · Home"));
    EXPECT_EQ(symbols.value(QStringLiteral("garden hose")), QStringLiteral("circle"));
    EXPECT_EQ(subtitles.value(QStringLiteral("garden bench")), QStringLiteral("Task · Old garden · Archived"));
    EXPECT_EQ(subtitles.value(QStringLiteral("garden gloves")), QStringLiteral("Completed · Inbox"));
    EXPECT_EQ(symbols.value(QStringLiteral("garden gloves")), QStringLiteral("checkmark.circle"));
    rig.model->search()->setQuery(QStringLiteral("inbox"));
    executor->runAll();
    ASSERT_EQ(shown(), QStringList{QStringLiteral("Inbox")});
    EXPECT_EQ(rows.data(rows.index(0), SearchResultsModel::SubtitleRole).toString(), QStringLiteral("Project"));
}

TEST_F(SearchPageTest, ReturnOpensTheFirstHit) {
    const QUuid work = rig.addProject(QStringLiteral("Workshop"));
    const QUuid task = rig.addTask(QStringLiteral("Oil the hinges"));
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::search));
    open();
    rig.model->search()->setQuery(QStringLiteral("workshop"));
    page->openFirst();
    EXPECT_EQ(rig.model->page()->destination(), Destination::project(work));

    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::search));
    rig.model->search()->setQuery(QStringLiteral("inbox"));
    page->openFirst();
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::inbox));

    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::search));
    rig.model->search()->setQuery(QStringLiteral("hinges"));
    page->openFirst();
    EXPECT_EQ(rig.model->sidePane()->openTask(), task);
    EXPECT_EQ(rig.model->selection()->selectedTask(), task);
    EXPECT_EQ(rig.model->preferences()->recentTaskIDs().value(0), task);
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::search)) << "the page stays";

    // Nothing matches, or the item left the store: nothing happens.
    rig.model->sidePane()->setOpenTask(std::nullopt);
    rig.model->search()->setQuery(QStringLiteral("zebra"));
    page->openFirst();
    EXPECT_FALSE(rig.model->sidePane()->openTask());
    rig.model->search()->openResult(QUuid::createUuid(), false);
    rig.model->search()->openResult(QUuid::createUuid(), true);
    EXPECT_FALSE(rig.model->sidePane()->openTask());
}

TEST_F(SearchPageTest, TypingDropsCompletedTasksAndStoreChangesRefresh) {
    const QUuid done = rig.addTask(QStringLiteral("Buy milk"));
    rig.store->complete(done);
    rig.model->search()->setQuery(QStringLiteral("milk"));
    open();
    EXPECT_FALSE(page->hasResults());
    page->searchCompleted();
    executor->runAll();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Buy milk")});
    EXPECT_FALSE(page->showsCompletedButton());
    rig.model->search()->setQuery(QStringLiteral("milk "));
    executor->runAll();
    EXPECT_FALSE(page->hasResults()) << "typing searches open items again";
    EXPECT_TRUE(page->showsCompletedButton());

    // A change elsewhere refreshes the list without typing.
    const QUuid added = rig.addTask(QStringLiteral("Milk the goat"));
    executor->runAll();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Milk the goat")});
    rig.store->update(added, [](TaskItem& t) { t.setContent(QStringLiteral("Feed the goat")); });
    executor->runAll();
    EXPECT_FALSE(page->hasResults());
}

TEST_F(SearchPageTest, TheMenusSearchCommandClosesThePaletteAndFocusesTheField) {
    AppModel& m = *rig.model;
    m.sidePane()->setOpenTask(rig.addTask(QStringLiteral("Open one")));
    m.capture()->presentCapturePanel();
    const qint64 request = m.search()->focusRequest();
    m.search()->focus();
    EXPECT_FALSE(m.capture()->capturePanelPresented());
    EXPECT_FALSE(m.sidePane()->openTask());
    EXPECT_EQ(m.page()->destination(), Destination::fixed(Destination::Kind::search));
    EXPECT_EQ(m.search()->focusRequest(), request + 1);
    m.search()->focus();
    EXPECT_EQ(m.search()->focusRequest(), request + 2) << "also when the page already shows";
}

}  // namespace
}  // namespace qiro
