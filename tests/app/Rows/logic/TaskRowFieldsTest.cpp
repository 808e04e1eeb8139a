// A row's input as plain properties: worked out on the first read, and
// `changed` only when what the row draws differs.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Rows/TaskRowFields.h"
#include "Qiro/Selection/Selection.h"
#include "app/support/ModelRig.h"
#include "Qiro/PageViews/PageViews.h"

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;

class RowFields : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
};

TEST_F(RowFields, ChangedOnlyWhenWhatTheRowDrawsDiffers) {
    const QUuid a = rig.addTask(QStringLiteral("Buy **milk**"));
    const QUuid b = rig.addTask(QStringLiteral("Call Ann"));
    TaskRowFields fields;
    fields.setViews(model.pageViews());
    fields.setTaskID(idText(a));
    fields.setShowProject(true);
    QSignalSpy changed(&fields, &TaskRowFields::changed);
    EXPECT_EQ(changed.count(), 0) << "nothing read yet: nothing to tell";
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Buy **milk**"));
    EXPECT_TRUE(fields.titleHasMarkup());
    EXPECT_EQ(fields.titleMarkup(), QStringLiteral("Buy <b>milk</b>"));
    EXPECT_EQ(fields.titleText(), QStringLiteral("Buy <b>milk</b>"));
    EXPECT_TRUE(fields.titleStyled());
    EXPECT_EQ(fields.projectName(), QStringLiteral("Inbox"));
    EXPECT_EQ(fields.priority(), 4);

    // Another task's write and the selection moving between other rows leave it be.
    rig.store->update(b, [](TaskItem& t) { t.setPriority(Priority::p1); });
    model.selection()->setSelectedTask(b);
    EXPECT_EQ(changed.count(), 0);

    // Its own write, its selection and its completion each tell once.
    rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p2); });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fields.priority(), 2);
    model.selection()->setSelectedTask(a);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(fields.current());
    model.completion()->completeTask(a);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(fields.done());

    // A new request tells, and the next read answers it.
    fields.setTaskID(idText(b));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Call Ann"));
    EXPECT_FALSE(fields.titleHasMarkup()) << "plain words are shown as plain text";
    EXPECT_EQ(fields.titleText(), QStringLiteral("Call Ann"));
    EXPECT_FALSE(fields.titleStyled());
    EXPECT_EQ(fields.priority(), 1);
    EXPECT_FALSE(fields.current());
    EXPECT_EQ(fields.summary(), fields.input().summary());

    // A task that went away draws nothing and keeps quiet after telling once.
    rig.store->deleteTasks(b);
    EXPECT_GE(changed.count(), 5);
    const int after = int(changed.count());
    EXPECT_EQ(fields.shownTitle(), QString());
    rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p3); });
    EXPECT_EQ(changed.count(), after);
}

// Each group of fields tells its own notice only when it differs, so a row's
// bindings that read the rest do not run again.
TEST_F(RowFields, EachGroupToldOnlyWhenItDiffers) {
    const QUuid a = rig.addTask(QStringLiteral("Buy milk"));
    const QUuid b = rig.addTask(QStringLiteral("Call Ann"));
    TaskRowFields fields;
    fields.setViews(model.pageViews());
    fields.setTaskID(idText(a));
    ASSERT_EQ(fields.shownTitle(), QStringLiteral("Buy milk"));

    struct Notice {
        const char* name;
        void (TaskRowFields::*signal)();
    };
    const QList<Notice> notices = {
        {"text", &TaskRowFields::textChanged},       {"summary", &TaskRowFields::summaryChanged},
        {"priority", &TaskRowFields::priorityChanged}, {"child", &TaskRowFields::childChanged},
        {"done", &TaskRowFields::doneChanged},       {"mark", &TaskRowFields::markChanged},
        {"editing", &TaskRowFields::editingChanged}, {"face", &TaskRowFields::faceChanged},
        {"box", &TaskRowFields::boxChanged},         {"changed", &TaskRowFields::changed},
    };
    // Runs `step` and answers the notices it told, by name.
    const auto told = [&](const std::function<void()>& step) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const Notice& notice : notices)
            spies.push_back(std::make_unique<QSignalSpy>(&fields, notice.signal));
        step();
        QStringList names;
        for (qsizetype i = 0; i < notices.size(); ++i) {
            if (spies[size_t(i)]->count() > 0)
                names << QString::fromLatin1(notices[i].name);
        }
        return names;
    };

    EXPECT_EQ(told([&] { model.selection()->setSelectedTask(a); }), (QStringList{"mark", "changed"}));
    EXPECT_TRUE(fields.current());
    EXPECT_EQ(told([&] { rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p2); }); }),
              (QStringList{"summary", "priority", "changed"}));
    EXPECT_EQ(fields.priority(), 2);
    EXPECT_EQ(fields.boxLabel(), QStringLiteral("Complete Buy milk"));
    EXPECT_EQ(fields.boxValue(), QStringLiteral("Task"));
    EXPECT_EQ(fields.titleText(), QStringLiteral("Buy milk"));
    EXPECT_FALSE(fields.titleStyled());
    EXPECT_EQ(told([&] { model.completion()->completeTask(a); }), (QStringList{"text", "done", "box", "changed"}));
    EXPECT_TRUE(fields.done());
    EXPECT_EQ(fields.titleText(), QStringLiteral("<s>Buy milk</s>")) << "a done line's title is struck through";
    EXPECT_TRUE(fields.titleStyled());
    // The box is heard as the row now draws it.
    const RowBoxAccessibility spoken = rowBoxAccessibility(QStringLiteral("Buy milk"), true, false, false, false);
    EXPECT_EQ(fields.boxLabel(), QStringLiteral("Undo completion of Buy milk"));
    EXPECT_EQ(fields.boxValue(), QStringLiteral("Completed"));
    EXPECT_EQ(fields.boxActionName(), spoken.actionName);
    EXPECT_EQ(fields.boxAction(), spoken.action);
    EXPECT_FALSE(fields.boxTakesBack());
    // Another task of the same look: its words and its mark differ, the rest stays.
    rig.store->update(b, [](TaskItem& t) { t.setPriority(Priority::p2); });
    EXPECT_EQ(told([&] { fields.setTaskID(idText(b)); }), (QStringList{"text", "summary", "done", "mark", "box", "changed"}));
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Call Ann"));
    EXPECT_FALSE(fields.done());
    EXPECT_FALSE(fields.current());
    EXPECT_EQ(fields.boxLabel(), QStringLiteral("Complete Call Ann"));
    // Nothing it draws differs: nothing told.
    EXPECT_EQ(told([&] { rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p1); }); }), QStringList());

    // Resting (its cell pooled for reuse), a new request waits; shown, the
    // row tells only what differs.
    fields.setResting(true);
    EXPECT_EQ(told([&] { fields.setTaskID(idText(a)); }), QStringList());
    EXPECT_EQ(told([&] { fields.setResting(false); }),
              (QStringList{"text", "summary", "priority", "done", "mark", "box", "changed"}));
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Buy milk"));
}

// A row at rest (its page left, its cell pooled) keeps quiet about its task's
// writes and its own new requests alike; shown again, it tells once and
// answers with what is true then.
TEST_F(RowFields, ARestingRowTellsOnceWhenItShowsAgain) {
    const QUuid a = rig.addTask(QStringLiteral("Buy milk"));
    const QUuid b = rig.addTask(QStringLiteral("Call Ann"));
    struct Case {
        const char* name;
        std::function<void(TaskRowFields&)> change;
        // What the row answers once shown again.
        std::function<bool(const TaskRowFields&)> answered;
    };
    const Case cases[] = {
        {"its task written",
         [&](TaskRowFields&) { rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Buy oat milk")); }); },
         [](const TaskRowFields& f) { return f.shownTitle() == QStringLiteral("Buy oat milk"); }},
        {"another task asked for", [&](TaskRowFields& f) { f.setTaskID(idText(b)); },
         [](const TaskRowFields& f) { return f.shownTitle() == QStringLiteral("Call Ann"); }},
        {"its project no longer shown", [](TaskRowFields& f) { f.setShowProject(false); },
         [](const TaskRowFields& f) { return !f.input().showProject; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Buy milk")); });
        TaskRowFields fields;
        fields.setViews(model.pageViews());
        fields.setTaskID(idText(a));
        fields.setShowProject(true);
        ASSERT_EQ(fields.shownTitle(), QStringLiteral("Buy milk"));
        ASSERT_TRUE(fields.input().showProject);
        QSignalSpy changed(&fields, &TaskRowFields::changed);
        fields.setResting(true);
        c.change(fields);
        EXPECT_EQ(changed.count(), 0) << "at rest, nothing is told";
        fields.setResting(false);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(c.answered(fields));
    }
}

}  // namespace
}  // namespace qiro
