// The sidebar object on its own: a store in memory, the real undo object, and
// small fakes of the roles it is handed that record what it asks of the rest
// (the dragged task, the move, the saved filters), without the model.

#include "app/support/FieldsNavigator.h"
#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Roles/BoardDrag.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/SavedFilterShelf.h"
#include "Qiro/Roles/TaskProjectMoves.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

using Kind = Destination::Kind;

class SidebarAlone : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store = std::make_unique<Store>(
        QStringLiteral("/sidebar/store.json"), CivilCalendar(QStringLiteral("UTC")),
        std::make_shared<InMemoryOpener>(disk), nullptr, [] { return Instant(800'000'000); });

    // What the hooks read, and what they were asked.
    Destination page = Destination::fixed(Kind::today);
    std::optional<QUuid> draggedTask;
    QList<SavedFilter> filters;
    std::optional<PageViewOptions> pageOptions;
    QList<std::pair<QUuid, QUuid>> taskMoves;
    QList<QUuid> deletedFilters;
    QList<std::pair<SavedFilter, qsizetype>> restoredFilters;
    QList<std::optional<PageViewOptions>> restoredOptions;
    int filtersPresented = 0;

    // The boards' drag, the task mover and the page's saved filters, over the fields above.
    struct Drag : BoardDrag {
        std::optional<QUuid>& task;
        explicit Drag(std::optional<QUuid>& t) : task(t) {}
        const std::optional<QUuid>& draggedBoardTask() const override { return task; }
        void setDraggedBoardTask(const std::optional<QUuid>& taskID) override { task = taskID; }
    } drag{draggedTask};
    struct Moves : TaskProjectMoves {
        SidebarAlone& rig;
        explicit Moves(SidebarAlone& r) : rig(r) {}
        void moveTaskToProject(const QUuid& taskID, const QUuid& projectID,
                               const std::optional<QUuid>& sectionID) override {
            EXPECT_FALSE(sectionID) << "a drop on a project leaves the task out of any section";
            rig.taskMoves.append({taskID, projectID});
            rig.store->update(taskID, [&](TaskItem& t) { t.setProjectID(projectID); });
        }
    } moves{*this};
    struct Shelf : SavedFilterShelf {
        SidebarAlone& rig;
        explicit Shelf(SidebarAlone& r) : rig(r) {}
        const QList<SavedFilter>& savedFilters() const override { return rig.filters; }
        QList<SavedFilter> allSavedFilters() const override { return rig.filters; }
        std::optional<SavedFilter> addSavedFilter(const QString& name, const PageViewOptions& options) override {
            if (name.trimmed().isEmpty())
                return std::nullopt;
            rig.filters.append(SavedFilter{QUuid::createUuid(), name.trimmed(), options, false});
            rig.page = Destination::savedFilter(rig.filters.last().id);
            return rig.filters.last();
        }
        void deleteSavedFilter(const QUuid& filterID) override {
            rig.deletedFilters << filterID;
            rig.filters.removeIf([&](const SavedFilter& f) { return f.id == filterID; });
        }
        std::optional<PageViewOptions> ownPageOptions(const Destination&) const override { return rig.pageOptions; }
        void restoreSavedFilter(const SavedFilter& filter, qsizetype index,
                                const std::optional<PageViewOptions>& options) override {
            rig.restoredFilters.append({filter, index});
            rig.restoredOptions << options;
            rig.filters.insert(std::min(index, rig.filters.size()), filter);
        }
        void setFiltersPresented(bool presented) override {
            EXPECT_TRUE(presented) << "the sidebar only opens the panel";
            ++rig.filtersPresented;
        }
    } shelf{*this};

    QList<QUuid> order;
    std::optional<QUuid> open;
    test::FieldsNavigator navigator{page, order, open};
    QList<Destination>& shown = navigator.shown;
    HandoffInputs noHandoffs;
    ManualScheduler scheduler;
    std::unique_ptr<SaveRetry> saving;
    std::unique_ptr<UndoToasts> undo;
    std::unique_ptr<Sidebar> sidebar = make();

    ~SidebarAlone() override { dropObjects(); }

    void dropObjects() {
        sidebar.reset();
        undo.reset();
        saving.reset();
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }

    // How many steps the undo stack holds, the latest one's name, and what the toast says ("" for none).
    int steps() const { return undo->undoManager()->undoCount(); }
    QString lastStep() const { return undo->undoManager()->undoActionName(); }
    QString toast() const { return undo->undoToast() ? undo->undoToast()->text : QString(); }

    // A sidebar (with its own undo) over the current store.
    std::unique_ptr<Sidebar> make() {
        saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
        undo = std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
        return std::make_unique<Sidebar>(*store, *undo, navigator, noHandoffs, drag, moves, shelf, nullptr);
    }

    QUuid project(const QString& name, std::optional<QUuid> parent = std::nullopt) {
        return store->addProject(name, ProjectColor::blue, parent).id;
    }
    QUuid task(const QString& title, const QUuid& projectID) {
        const qsizetype order = store->snapshot().tasks.size();
        const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, projectID, std::nullopt, {},
                         std::nullopt, store->now(), double(order), double(order));
        EXPECT_TRUE(store->insertTask(t));
        return t.id();
    }
    QStringList topLevelNames() const {
        QStringList names;
        for (const Project& p : store->userProjects())
            if (!p.parentID)
                names << p.name;
        return names;
    }
};

TEST_F(SidebarAlone, ADropMovesTheDraggedProjectWhereThePlanSaysAsOneStep) {
    struct Case {
        const char* name;
        const char* dragged;
        const char* target;  // "" for the top-level zone, "?" for a project the store lacks
        double y;
        bool moves;
        QStringList topLevel;
        const char* parent;  // the dragged project's parent afterwards; "" for none
    } cases[] = {
        {"before the first row", "C", "A", 4, true, {"C", "A", "B"}, ""},
        {"inside a row", "C", "A", 16, true, {"A", "B"}, "A"},
        {"after a row", "C", "A", 28, true, {"A", "C", "B"}, ""},
        {"the top-level zone", "S", "", 0, true, {"A", "B", "C", "S"}, ""},
        {"onto itself", "A", "A", 16, false, {"A", "B", "C"}, ""},
        {"into its own sub-project", "A", "S", 16, false, {"A", "B", "C"}, ""},
        {"a project the store lacks", "C", "?", 16, false, {"A", "B", "C"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropObjects();
        store = std::make_unique<Store>(QStringLiteral("/sidebar/%1.json").arg(c.name),
                                        CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk),
                                        nullptr, [] { return Instant(800'000'000); });
        sidebar = make();
        QHash<QString, QUuid> ids;
        for (const char* name : {"A", "B", "C"})
            ids.insert(QString::fromLatin1(name), project(QString::fromLatin1(name)));
        ids.insert(QStringLiteral("S"), project(QStringLiteral("S"), ids.value(QStringLiteral("A"))));
        const QString targetName = QString::fromLatin1(c.target);
        const QString target = targetName == QStringLiteral("?") ? idText(QUuid::createUuid())
                               : targetName.isEmpty()             ? QString()
                                                                  : idText(ids.value(targetName));
        const QUuid dragged = ids.value(QString::fromLatin1(c.dragged));
        const std::optional<QUuid> parentBefore = store->project(dragged)->parentID;

        sidebar->beginProjectDrag(idText(dragged));
        EXPECT_EQ(sidebar->projectDropPlan(target, 40, c.y).value(QStringLiteral("valid")).toBool(), c.moves);
        EXPECT_EQ(sidebar->dropProject(target, 40, c.y), c.moves);
        EXPECT_FALSE(sidebar->draggedProject());  // every drop ends the drag
        EXPECT_EQ(topLevelNames(), c.topLevel);
        const std::optional<QUuid> parent = QString::fromLatin1(c.parent).isEmpty()
                                                ? std::nullopt
                                                : std::optional(ids.value(QString::fromLatin1(c.parent)));
        EXPECT_EQ(store->project(dragged)->parentID, parent);
        ASSERT_EQ(steps(), c.moves ? 1 : 0);
        if (c.moves) {
            EXPECT_EQ(lastStep(), QStringLiteral("Move project"));
            undo->undo();  // the step holds the change: undoing puts the project back
            EXPECT_EQ(topLevelNames(), QStringList({"A", "B", "C"}));
            EXPECT_EQ(store->project(dragged)->parentID, parentBefore);
        }
    }
}

TEST_F(SidebarAlone, AnOlderDragsEndLeavesTheNewerDragAlone) {
    const QUuid a = project(QStringLiteral("A"));
    const QUuid b = project(QStringLiteral("B"));
    QSignalSpy changed(sidebar.get(), &Sidebar::draggedProjectChanged);

    const QString first = sidebar->beginProjectDrag(idText(a));
    const QString second = sidebar->beginProjectDrag(idText(b));
    EXPECT_NE(first, second);
    EXPECT_EQ(changed.size(), 2);
    sidebar->endProjectDrag(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->draggedProject(), b);
    EXPECT_EQ(sidebar->property("draggedProject").toString(), idText(b));

    // The end takes effect on a later turn, not at once.
    sidebar->endProjectDrag(second);
    EXPECT_EQ(sidebar->draggedProject(), b);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sidebar->draggedProject(); }));
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(sidebar->property("draggedProject").toString(), QString());
}

TEST_F(SidebarAlone, ArchivingTheShownProjectShowsTheInboxThroughTheHook) {
    const QUuid home = project(QStringLiteral("Home"));
    const QUuid garden = project(QStringLiteral("Garden"), home);
    const QUuid other = project(QStringLiteral("Other"));
    page = Destination::project(garden);

    sidebar->toggleProjectArchived(idText(other));
    EXPECT_TRUE(shown.isEmpty());
    sidebar->toggleProjectArchived(idText(home));  // the shown project's ancestor
    EXPECT_EQ(shown, QList<Destination>{Destination::fixed(Kind::inbox)});
    ASSERT_EQ(steps(), 2);
    EXPECT_EQ(lastStep(), QStringLiteral("Archive project"));
    EXPECT_EQ(toast(), QStringLiteral("Archived \u201CHome\u201D"));

    // Restoring shows nothing else.
    page = Destination::project(home);
    sidebar->toggleProjectArchived(idText(home));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Restore project"));
    EXPECT_EQ(toast(), QStringLiteral("Restored \u201CHome\u201D"));
    EXPECT_FALSE(store->project(home)->isArchived());
}

TEST_F(SidebarAlone, ATaskRowLandsOnlyOnAnotherOpenProject) {
    const QUuid home = project(QStringLiteral("Home"));
    const QUuid work = project(QStringLiteral("Work"));
    const QUuid shelved = project(QStringLiteral("Shelved"));
    store->setProjectArchived(shelved, true);
    const QUuid dig = task(QStringLiteral("Dig"), home);

    struct Case {
        const char* name;
        std::optional<QUuid> dragged;
        QUuid onto;
        bool accepts;
    } cases[] = {
        {"no drag", std::nullopt, work, false},
        {"its own project", dig, home, false},
        {"an archived project", dig, shelved, false},
        {"a missing task", QUuid::createUuid(), work, false},
        {"another project", dig, work, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draggedTask = c.dragged;
        EXPECT_EQ(sidebar->acceptsTaskOnProject(idText(c.onto)), c.accepts);
    }
    draggedTask = dig;
    EXPECT_FALSE(sidebar->dropTaskOnProject(idText(home)));
    EXPECT_TRUE(taskMoves.isEmpty());
    EXPECT_TRUE(sidebar->dropTaskOnProject(idText(work)));
    EXPECT_EQ(taskMoves, (QList<std::pair<QUuid, QUuid>>{{dig, work}}));
}

TEST_F(SidebarAlone, DeletingAFilterIsOneActionWhoseUndoPutsItBackWithItsPageOptions) {
    const SavedFilter first{QUuid::createUuid(), QStringLiteral("First"), {}, false};
    const SavedFilter second{QUuid::createUuid(), QStringLiteral("Second"), {}, true};
    filters = {first, second};
    PageViewOptions own;
    own.completed = true;
    pageOptions = own;

    sidebar->deleteSavedFilterUndoably(idText(SavedFilter::kivWork().id));
    sidebar->deleteSavedFilterUndoably(idText(QUuid::createUuid()));
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(toast(), QString());

    sidebar->deleteSavedFilterUndoably(idText(second.id));
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Delete filter"));
    EXPECT_EQ(toast(), QStringLiteral("Deleted \u201CSecond\u201D"));
    EXPECT_EQ(deletedFilters, QList<QUuid>{second.id});

    undo->undo();
    ASSERT_EQ(restoredFilters.size(), 1);
    EXPECT_EQ(restoredFilters.first().first, second);
    EXPECT_EQ(restoredFilters.first().second, 1);
    EXPECT_EQ(restoredOptions.first(), own);
    EXPECT_EQ(filters, (QList<SavedFilter>{first, second}));
    undo->redo();
    EXPECT_EQ(filters, QList<SavedFilter>{first});
}

TEST_F(SidebarAlone, NewFiltersAndEditedFiltersOpenThePanel) {
    EXPECT_FALSE(sidebar->addSavedFilterFromSidebar(QStringLiteral("  ")));
    EXPECT_EQ(filtersPresented, 0);
    EXPECT_TRUE(sidebar->addSavedFilterFromSidebar(QStringLiteral("Errands")));
    EXPECT_EQ(filtersPresented, 1);

    sidebar->editSavedFilter(QStringLiteral("not an id"));
    EXPECT_EQ(filtersPresented, 1);
    sidebar->editSavedFilter(idText(SavedFilter::kivWork().id));
    EXPECT_EQ(shown.last(), Destination::savedFilter(SavedFilter::kivWork().id));
    EXPECT_EQ(filtersPresented, 2);
}

}  // namespace
}  // namespace qiro
