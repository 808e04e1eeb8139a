// The task detail's view models as QML makes them: each is handed its
// features one by one and must read, follow and write nothing until it has
// every one, whichever comes last; then it shows the task.

#include "app/support/ModelRig.h"
#include "app/support/ViewModelFeatures.h"

#include "Qiro/TaskDetail/DescriptionSession.h"
#include "Qiro/TaskDetail/TaskDetailModel.h"
#include "Qiro/TaskDetail/TaskTitleSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {

namespace {

// One feature handed in (or, with a null model, taken away).
template <typename ViewModel>
struct DetailFeature {
    const char* name;
    std::function<void(ViewModel&, AppModel*)> hand;
};

template <typename ViewModel>
void handAllDetailFeaturesBut(ViewModel& view, const QList<DetailFeature<ViewModel>>& features, int last,
                              AppModel& model) {
    for (int i = 0; i < features.size(); ++i)
        if (i != last)
            features[i].hand(view, &model);
}

const QList<DetailFeature<TaskDetailModel>> kDetailFeatures{
    {"store", [](TaskDetailModel& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
    {"completion", [](TaskDetailModel& v, AppModel* m) { v.setCompletion(m ? m->completion() : nullptr); }},
    {"rows", [](TaskDetailModel& v, AppModel* m) { v.setRows(m ? m->rows() : nullptr); }},
    {"taskDetail", [](TaskDetailModel& v, AppModel* m) { v.setTaskDetail(m ? m->taskDetail() : nullptr); }},
    {"talk", [](TaskDetailModel& v, AppModel* m) { v.setTalk(m ? m->talk() : nullptr); }},
    {"fieldEdits", [](TaskDetailModel& v, AppModel* m) { v.setFieldEdits(m ? m->fieldEdits() : nullptr); }},
    {"selection", [](TaskDetailModel& v, AppModel* m) { v.setSelection(m ? m->selection() : nullptr); }},
    {"pageEdits", [](TaskDetailModel& v, AppModel* m) { v.setPageEdits(m ? m->pageEdits() : nullptr); }},
    {"sidePane", [](TaskDetailModel& v, AppModel* m) { v.setSidePane(m ? m->sidePane() : nullptr); }},
};

TEST(DetailWiringTest, TheDetailShowsItsTaskOnlyOnceItHasEveryFeature) {
    ModelRig rig;
    const QUuid parent = rig.addTask(QStringLiteral("Plan the trip"));
    rig.addTask(QStringLiteral("Book the train"), parent);
    for (int last = 0; last < kDetailFeatures.size(); ++last) {
        const char* name = kDetailFeatures[last].name;
        TaskDetailModel detail;
        detail.setTaskIDText(parent.toString());
        handAllDetailFeaturesBut(detail, kDetailFeatures, last, *rig.model);
        EXPECT_FALSE(detail.exists()) << "without " << name;
        EXPECT_TRUE(detail.subtasks().isEmpty()) << "without " << name;
        detail.setNewSubtask(QStringLiteral("Pack"));
        detail.submitNewSubtask();
        EXPECT_EQ(rig.store->children(parent).size(), 1) << "adds nothing without " << name;

        kDetailFeatures[last].hand(detail, rig.model.get());
        EXPECT_TRUE(detail.exists()) << name << " last";
        EXPECT_EQ(detail.title(), QStringLiteral("Plan the trip")) << name << " last";
        EXPECT_EQ(detail.subtasks().size(), 1) << name << " last";

        kDetailFeatures[last].hand(detail, nullptr);
        EXPECT_FALSE(detail.exists()) << "gone again without " << name;
    }
}

TEST(DetailWiringTest, TheDetailFollowsTheStoreOnlyWhileItHasEveryFeature) {
    ModelRig rig;
    const QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    TaskDetailModel detail;
    detail.setTaskIDText(task.toString());
    handFeatures(detail, *rig.model);
    rig.store->update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Plan the holiday")); });
    QCoreApplication::processEvents();  // the refresh runs on the next turn
    EXPECT_EQ(detail.title(), QStringLiteral("Plan the holiday"));
    detail.setCompletion(nullptr);
    rig.store->update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Plan nothing")); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(detail.exists()) << "a missing feature shows no task, whatever the store does";
}

TEST(DetailWiringTest, TheDescriptionFollowsAndWritesOnlyWithEveryFeature) {
    const QList<DetailFeature<DescriptionSession>> features{
        {"store", [](DescriptionSession& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
        {"undoToasts", [](DescriptionSession& v, AppModel* m) { v.setUndoToasts(m ? m->undoToasts() : nullptr); }},
        {"taskDetail", [](DescriptionSession& v, AppModel* m) { v.setTaskDetail(m ? m->taskDetail() : nullptr); }},
        {"delays", [](DescriptionSession& v, AppModel* m) { v.setDelays(m ? m->delays() : nullptr); }},
    };
    ModelRig rig;
    const QUuid task =
        rig.addTask(QStringLiteral("Plan"), [](TaskItem& t) { t.setDescription(QStringLiteral("Pack light.")); });
    for (int last = 0; last < features.size(); ++last) {
        const char* name = features[last].name;
        DescriptionSession session;
        session.setTaskIDText(task.toString());
        handAllDetailFeaturesBut(session, features, last, *rig.model);
        EXPECT_TRUE(session.text().isEmpty()) << "reads nothing without " << name;
        session.setFocused(true);
        EXPECT_FALSE(rig.model->taskDetail()->isAgentEditing(task)) << "marks nothing without " << name;
        session.setFocused(false);

        features[last].hand(session, rig.model.get());
        EXPECT_EQ(session.text(), QStringLiteral("Pack light.")) << name << " last";
        session.setFocused(true);
        EXPECT_TRUE(rig.model->taskDetail()->isAgentEditing(task)) << name << " last";
        session.edit(QStringLiteral("Pack light. Bring snacks."));
        rig.advance(DescriptionSession::kIdleWriteSeconds + 0.01);
        EXPECT_EQ(rig.task(task).description(), QStringLiteral("Pack light. Bring snacks.")) << name << " last";
        session.setFocused(false);
        rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Pack light.")); });
    }
}

TEST(DetailWiringTest, TheTitleFollowsAndWritesOnlyWithEveryFeature) {
    const QList<DetailFeature<TaskTitleSession>> features{
        {"store", [](TaskTitleSession& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
        {"taskDetail", [](TaskTitleSession& v, AppModel* m) { v.setTaskDetail(m ? m->taskDetail() : nullptr); }},
        {"pageEdits", [](TaskTitleSession& v, AppModel* m) { v.setPageEdits(m ? m->pageEdits() : nullptr); }},
        {"delays", [](TaskTitleSession& v, AppModel* m) { v.setDelays(m ? m->delays() : nullptr); }},
    };
    ModelRig rig;
    const QUuid task = rig.addTask(QStringLiteral("Call Dad"));
    for (int last = 0; last < features.size(); ++last) {
        const char* name = features[last].name;
        TaskTitleSession session;
        session.setPane(true);
        session.setTaskIDText(task.toString());
        handAllDetailFeaturesBut(session, features, last, *rig.model);
        EXPECT_TRUE(session.text().isEmpty()) << "reads nothing without " << name;
        session.begin();
        EXPECT_FALSE(session.editing()) << "begins nothing without " << name;

        features[last].hand(session, rig.model.get());
        EXPECT_EQ(session.text(), QStringLiteral("Call Dad")) << name << " last";
        session.begin();
        EXPECT_TRUE(rig.model->taskDetail()->isAgentEditing(task)) << name << " last";
        session.edit(QStringLiteral("Call Mom"));
        rig.advance(TaskTitleSession::kIdleWriteSeconds + 0.01);
        EXPECT_EQ(rig.task(task).content(), QStringLiteral("Call Mom")) << "the pane's idle write, " << name << " last";
        session.cancel();
        EXPECT_EQ(rig.task(task).content(), QStringLiteral("Call Dad"));
    }
}

}  // namespace

}  // namespace qiro::test
