// The task detail's reading models as QML makes them: each is handed its
// features one by one and must read nothing, follow nothing and do nothing
// until it has every one, whichever comes last; then it fills. Taking one
// away again empties it.

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/TaskContextModel.h"
#include "Qiro/TaskDetail/TaskFollowUpsModel.h"
#include "Qiro/TaskDetail/UsedReceiptModel.h"
#include "QiroCore/Model/AgentQuestion.h"
#include "QiroCore/Store/Store.h"
#include "app/support/ModelRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {

namespace {

// One feature handed in (or, with a null model, taken away).
template <typename ViewModel>
struct ReadingFeature {
    const char* name;
    std::function<void(ViewModel&, AppModel*)> hand;
};

// The store, the rows' inputs and the hand-offs every reading model takes.
template <typename ViewModel>
QList<ReadingFeature<ViewModel>> commonFeatures() {
    return {
        {"store", [](ViewModel& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
        {"rows", [](ViewModel& v, AppModel* m) { v.setRows(m ? m->rows() : nullptr); }},
        {"handoffs", [](ViewModel& v, AppModel* m) { v.setHandoffs(m ? m->handoffs() : nullptr); }},
    };
}

template <typename ViewModel>
QList<ReadingFeature<ViewModel>> withSidePane() {
    return commonFeatures<ViewModel>()
           << ReadingFeature<ViewModel>{"sidePane", [](ViewModel& v, AppModel* m) {
                  v.setSidePane(m ? m->sidePane() : nullptr);
              }};
}

template <typename ViewModel>
void handAllBut(ViewModel& view, const QList<ReadingFeature<ViewModel>>& features, int last, AppModel& model) {
    for (int i = 0; i < features.size(); ++i)
        if (i != last)
            features[i].hand(view, &model);
}

class ChatWiring : public ::testing::Test {
protected:
    ModelRig rig;
    Store& store() { return *rig.store; }
    void SetUp() override { rig.model->capture()->makeCapturePalette(); }
    void retitle(const QUuid& task, const QString& title) {
        store().update(task, [&](TaskItem& t) { t.setContent(title); });
    }
};

TEST_F(ChatWiring, TheReadsLineReadsOnlyOnceItHasEveryFeature) {
    const QUuid task = rig.addTask(QStringLiteral("Fix the tap"));
    const auto features = withSidePane<TaskContextModel>();
    for (int last = 0; last < features.size(); ++last) {
        const char* name = features[last].name;
        TaskContextModel view;
        handAllBut(view, features, last, *rig.model);
        view.setTaskIDText(task.toString());
        EXPECT_TRUE(view.summary().isEmpty()) << "without " << name;
        int changes = 0;
        QObject::connect(&view, &TaskContextModel::changed, [&] { ++changes; });
        retitle(task, QStringLiteral("Meanwhile"));
        EXPECT_EQ(changes, 0) << "follows nothing without " << name;
        rig.model->capture()->closePalette();
        view.openLayer(QStringLiteral("about"));
        EXPECT_FALSE(rig.model->capture()->palettePresented()) << "opens nothing without " << name;

        features[last].hand(view, rig.model.get());
        EXPECT_EQ(view.summary(), QStringLiteral("Run details")) << name << " last";
        store().update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Use the blue washer")); });
        EXPECT_EQ(view.summary(), QStringLiteral("Reads Description")) << "follows the store once " << name << " came";
        view.openLayer(QStringLiteral("about"));
        EXPECT_TRUE(rig.model->capture()->palettePresented()) << name << " last";
        rig.model->capture()->closePalette();

        features[last].hand(view, nullptr);
        EXPECT_TRUE(view.summary().isEmpty()) << "empty again without " << name;
        store().update(task, [](TaskItem& t) { t.setDescription(QString()); });
    }
}

TEST_F(ChatWiring, TheUsedReceiptShowsOnlyOnceItHasEveryFeature) {
    const QUuid task = rig.addTask(QStringLiteral("Book the hall"));
    const auto features = withSidePane<UsedReceiptModel>();
    for (int last = 0; last < features.size(); ++last) {
        const char* name = features[last].name;
        UsedReceiptModel view;
        handAllBut(view, features, last, *rig.model);
        view.setTaskIDText(task.toString());
        view.setDetails(QStringLiteral("Looked at **two** halls"));
        EXPECT_TRUE(view.mode().isEmpty()) << "without " << name;
        EXPECT_TRUE(view.detailsText().isEmpty()) << "without " << name;

        features[last].hand(view, rig.model.get());
        EXPECT_EQ(view.mode(), QStringLiteral("disclosure")) << name << " last";
        EXPECT_FALSE(view.detailsText().isEmpty()) << name << " last";

        features[last].hand(view, nullptr);
        EXPECT_TRUE(view.mode().isEmpty()) << "empty again without " << name;
    }
}

TEST_F(ChatWiring, FollowUpsOfferAndChooseOnlyOnceTheyHaveEveryFeature) {
    const QUuid task = rig.addTask(QStringLiteral("Pick a venue"), [](TaskItem& t) {
        t.setQuestion(AgentQuestion(QStringLiteral("Which one?"), {QStringLiteral("Hall"), QStringLiteral("Park")},
                                    false, std::nullopt));
    });
    auto features = commonFeatures<TaskFollowUpsModel>();
    features << ReadingFeature<TaskFollowUpsModel>{"completion", [](TaskFollowUpsModel& v, AppModel* m) {
                    v.setCompletion(m ? m->completion() : nullptr);
                }};
    for (int last = 0; last < features.size(); ++last) {
        const char* name = features[last].name;
        TaskFollowUpsModel view;
        handAllBut(view, features, last, *rig.model);
        view.setTaskIDText(task.toString());
        EXPECT_FALSE(view.hasContent()) << "without " << name;
        EXPECT_TRUE(view.choices().isEmpty()) << "without " << name;

        features[last].hand(view, rig.model.get());
        EXPECT_EQ(view.prompt(), QStringLiteral("Which one?")) << name << " last";
        EXPECT_EQ(view.choices().size(), 2) << name << " last";

        features[last].hand(view, nullptr);
        EXPECT_FALSE(view.hasContent()) << "empty again without " << name;
    }
}

}  // namespace

}  // namespace qiro::test
