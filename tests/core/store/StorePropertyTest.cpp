// Random sequences of store operations keep the store's invariants: the patched
// index equals a fresh build, already when each change is announced (views
// read through it at once and keep what they read for that revision), labels
// are canonical, no task is its own
// ancestor, a subtask lies in its parent's project, and there is exactly one
// Inbox with the fixed id.

#include "StoreTestSupport.h"

#include "QiroCore/Store/LabelRegistry.h"

#include <gtest/gtest.h>
#include <random>

namespace qiro {
namespace {

using namespace storetest;

class SnapshotDelta final : public RestorableDelta {
public:
    explicit SnapshotDelta(Snapshot s) : m_snapshot(std::move(s)) {}
    std::optional<Snapshot> apply(const Snapshot&) const override { return m_snapshot; }
    QSet<QUuid> taskIDs() const override { return {}; }

private:
    Snapshot m_snapshot;
};

class StoreProperty : public ::testing::TestWithParam<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    StoreRig rig;
    std::unique_ptr<Store> store;
    QList<QUuid> projectIDs;
    QList<QUuid> sectionIDs;
    const QStringList labelPool{QStringLiteral("Home"), QStringLiteral("home"), QStringLiteral("deep work"),
                                QStringLiteral("DEEP_WORK"), QStringLiteral("  errand "), QStringLiteral("Été"),
                                QStringLiteral("été"), QStringLiteral(""), QStringLiteral("to\tread")};
    const QStringList zones{kZone, QStringLiteral("Asia/Tokyo"), QStringLiteral("America/New_York")};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin() { return pick(2) == 0; }

    void SetUp() override {
        Snapshot doc;
        for (const char* name : {"Home", "Work", "Garden"}) {
            Project p = project(QString::fromLatin1(name));
            projectIDs.append(p.id);
            doc.projects.append(p);
            for (int s = 0; s < 2; ++s) {
                ProjectSection sec = section(p.id, QStringLiteral("S%1").arg(s));
                sectionIDs.append(sec.id);
                doc.sections.append(sec);
            }
        }
        doc.projects[2].archived = true;
        projectIDs.append(Project::inboxID());
        doc.labels = {QStringLiteral("home"), QStringLiteral("Home")};
        for (int i = 0; i < 40; ++i) {
            const QUuid projectID = projectIDs[pick(projectIDs.size())];
            std::optional<QUuid> parent;
            // Subtasks only below earlier tasks of the same project, so the document starts sound.
            if (i > 0 && coin()) {
                const TaskItem& candidate = doc.tasks[pick(doc.tasks.size())];
                if (candidate.projectID() == projectID)
                    parent = candidate.id();
            }
            TaskItem t = task(projectID, QStringLiteral("T%1").arg(i), parent);
            t.setLabels({labelPool[pick(labelPool.size())]});
            t.setChildOrder(i);
            if (coin())
                t.setDue(Due(at(2025, 3, 10 + pick(6), pick(24)), coin(), QStringLiteral("words"), false));
            doc.tasks.append(t);
        }
        rig.disk->put(kFile, doc);
        store = rig.open();
        QObject::connect(store.get(), &Store::snapshotChanged, [this] {
            if (!store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar())))
                staleAtNotice = true;
        });
    }
    void TearDown() override {
        store.reset();
        drain();
    }

    QUuid anyTask() { return store->snapshot().tasks[pick(store->snapshot().tasks.size())].id(); }

    // A change was announced while the index still described the document before it.
    bool staleAtNotice = false;

    // One random operation; returns its name for failure messages.
    std::string step() {
        switch (pick(17)) {
        case 0:
            store->update(anyTask(), [&](TaskItem& t) { t.setProjectID(projectIDs[pick(projectIDs.size())]); });
            return "move to project";
        case 1: {
            const int choice = pick(4);
            const QUuid parent = choice == 0 ? QUuid::createUuid() : anyTask();
            store->update(anyTask(), [&](TaskItem& t) {
                t.setParentID(choice == 3 ? std::nullopt : std::optional<QUuid>(parent));
            });
            return "set parent";
        }
        case 2: {
            const QUuid target = anyTask();
            const QUuid parent = anyTask();
            const QUuid project = projectIDs[pick(projectIDs.size())];
            const QUuid sec = sectionIDs[pick(sectionIDs.size())];
            store->update(target, [&](TaskItem& t) {
                t.setProjectID(project);
                t.setParentID(parent);
                t.setSectionID(sec);
            });
            return "move with parent and section";
        }
        case 3:
            store->update(anyTask(), [&](TaskItem& t) {
                t.setLabels({labelPool[pick(labelPool.size())], labelPool[pick(labelPool.size())]});
            });
            return "set labels";
        case 4:
            store->update(anyTask(), [&](TaskItem& t) {
                if (t.isCompleted())
                    t.setCompletedAt(std::nullopt);
                else
                    t.setCompletedAt(at(2025, 3, 14));
                if (coin())
                    t.setStatus(coin() ? TaskStatus::needsApproval : TaskStatus::open);
                if (coin())
                    t.setDue(Due(at(2025, 3, 1 + pick(28), pick(24), 15 * pick(4)), coin(), "w", false));
                t.setChildOrder(t.childOrder() + pick(100));
            });
            return "complete, status, due";
        case 5:
            store->createLabel(labelPool[pick(labelPool.size())] + QString::number(pick(3)));
            return "create label";
        case 6:
            store->setTimeZone(zones[pick(zones.size())]);
            return "set time zone";
        case 7: {
            Snapshot s = store->snapshot();
            const qsizetype i = pick(s.tasks.size());
            s.tasks[i].setContent(QStringLiteral("restored"));
            store->restore(SnapshotDelta(s), coin() ? std::optional<QString>(zones[pick(zones.size())]) : std::nullopt);
            return "restore";
        }
        case 8:
            store->addTask(QStringLiteral("added"), projectIDs[pick(projectIDs.size())], std::nullopt, Priority::p4, {});
            return "add task";
        case 9:
            store->quickAdd(QStringLiteral("typed tomorrow #Work"), std::nullopt, coin() ? std::optional(anyTask()) : std::nullopt);
            return "quick add";
        case 10:
            store->addSubtasks({QStringLiteral("one"), QStringLiteral("two")}, anyTask());
            return "add subtasks";
        case 11:
            store->complete(anyTask());
            return "complete";
        case 12:
            store->moveTasksToProject({anyTask()}, projectIDs[pick(projectIDs.size())]);
            return "move to project with its subtasks";
        case 13:
            store->setProjectArchived(projectIDs[pick(projectIDs.size() - 1)], coin());
            return "archive or restore a project";
        case 14:
            store->updateProject(projectIDs[pick(projectIDs.size() - 1)], [&](Project& p) { p.archived = coin(); });
            return "archive or restore through an edit";
        case 15:
            store->editLabel(labelPool[pick(labelPool.size())], labelPool[pick(labelPool.size())] + QStringLiteral("x"));
            return "rename a label";
        default:
            store->refreshDay();
            return "refresh day";
        }
    }

    void expectInvariants(const std::string& after) {
        const Snapshot& s = store->snapshot();
        const StoreIndex fresh = StoreIndex::build(s, store->calendar());
        ASSERT_TRUE(store->index().sameLookups(fresh)) << "index differs after " << after;
        ASSERT_FALSE(staleAtNotice) << "a change announced before the index followed it, in " << after;
        ASSERT_GE(store->index().maxChildOrder, fresh.maxChildOrder) << after;

        LabelRegistry registry;
        ASSERT_EQ(registry.merge(s.labels), s.labels) << "label list not canonical after " << after;
        ASSERT_EQ(registry.names, s.labels) << after;
        for (const TaskItem& t : s.tasks) {
            ASSERT_EQ(registry.merge(t.labels()), t.labels()) << "task labels not canonical after " << after;
            ASSERT_EQ(registry.names.size(), s.labels.size()) << "a task label is not registered after " << after;
        }

        QHash<QUuid, const TaskItem*> byID;
        for (const TaskItem& t : s.tasks)
            byID.insert(t.id(), &t);
        for (const TaskItem& t : s.tasks) {
            if (const auto& parent = t.parentID()) {
                ASSERT_TRUE(byID.contains(*parent)) << "dangling parent after " << after;
                ASSERT_EQ(byID[*parent]->projectID(), t.projectID()) << "subtask outside its parent's project after " << after;
            }
            std::optional<QUuid> up = t.parentID();
            for (qsizetype steps = 0; up; ++steps) {
                ASSERT_NE(*up, t.id()) << "a task is its own ancestor after " << after;
                ASSERT_LE(steps, s.tasks.size()) << "a parent loop after " << after;
                up = byID.contains(*up) ? byID[*up]->parentID() : std::nullopt;
            }
        }

        int inboxes = 0;
        for (const Project& p : s.projects) {
            if (p.isInbox) {
                ++inboxes;
                ASSERT_EQ(p.id, Project::inboxID()) << after;
            }
        }
        ASSERT_EQ(inboxes, 1) << after;
    }
};

TEST_P(StoreProperty, RandomOperationsKeepTheInvariants) {
    expectInvariants("opening");
    for (int i = 0; i < 300; ++i) {
        const std::string name = step();
        expectInvariants(name + " (step " + std::to_string(i) + ")");
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreProperty, ::testing::Values(1u, 2u, 3u, 42u, 2025u));

}  // namespace
}  // namespace qiro
