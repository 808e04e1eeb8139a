// The bulk task bar in an offscreen window over a real model: its count, its
// menus, its two dialogs and what reaches the store and Undo.

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <QSet>
#include <QUrl>

namespace qiro {
namespace {

using test::ModelRig;

class BulkTaskBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = rig.addTask(QStringLiteral("a"), [&](TaskItem& t) { t.setDue(Due(rig.clock, false, {}, false)); });
        b = rig.addTask(QStringLiteral("b"), [&](TaskItem& t) { t.setDue(Due(rig.clock, false, {}, false)); });
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        QQmlComponent component(engine.get());
        component.setData(QByteArrayLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 900
    height: 420
    color: Tokens.pageBg
    BulkTaskBar { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom }
})"),
                          QUrl(QStringLiteral("qrc:/test/BulkWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        model.selection()->setSelectedTasks({a, b, QUuid::createUuid()});
    }

    QQuickItem* find(const QString& name) const { return test::findVisibleItem(window->contentItem(), name); }
    void click(const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = find(name)) != nullptr; })) << name.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void saveShot(const QString& name) { test::saveWindowShot(*window, name); }

    ModelRig rig;
    AppModel& model = *rig.model;
    QUuid a, b;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(BulkTaskBarTest, CountsOnlyTasksTheStoreHolds) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("bulkCount")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("bulkCount"))->property("text").toString(), QStringLiteral("2 selected"));
    for (bool dark : {false, true}) {
        tokens(*engine)->setDark(dark);
        QTest::qWait(30);
        saveShot(dark ? QStringLiteral("bulkbar-dark") : QStringLiteral("bulkbar-light"));
    }
    click(QStringLiteral("bulkDone"));
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
}

TEST_F(BulkTaskBarTest, NoDateFromTheMenuClearsBothAndUndoRestores) {
    click(QStringLiteral("bulkDate"));
    click(QStringLiteral("bulkDate_no date"));
    EXPECT_FALSE(rig.task(a).due());
    EXPECT_FALSE(rig.task(b).due());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Schedule tasks"));
    ASSERT_TRUE(model.undoToasts()->undoToast());
    EXPECT_EQ(model.undoToasts()->undoToast()->text, QStringLiteral("Took the date off 2 tasks"));
    model.undoToasts()->undo();
    EXPECT_TRUE(rig.task(a).due());
}

TEST_F(BulkTaskBarTest, AnInvalidTypedDateOpensEnterAValidDate) {
    click(QStringLiteral("bulkDate"));
    click(QStringLiteral("bulkChooseDate"));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = find(QStringLiteral("bulkEntryField"))) != nullptr; }));
    EXPECT_EQ(field->property("placeholderText").toString(), QStringLiteral("Date, e.g. Nov 12"));
    field->forceActiveFocus();
    type(QStringLiteral("purple elephants"));
    click(QStringLiteral("bulkEntryApply"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("bulkInvalidClose")) != nullptr; }));
    EXPECT_TRUE(rig.task(a).due()) << "nothing changed";
    EXPECT_FALSE(model.undoToasts()->undoManager()->canUndo());
    click(QStringLiteral("bulkInvalidClose"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("bulkInvalidClose")) == nullptr; }));
}

TEST_F(BulkTaskBarTest, NewLabelAddsToEverySelectedTask) {
    click(QStringLiteral("bulkLabels"));
    click(QStringLiteral("bulkNewLabel"));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = find(QStringLiteral("bulkEntryField"))) != nullptr; }));
    EXPECT_EQ(field->property("placeholderText").toString(), QStringLiteral("Label name"));
    field->forceActiveFocus();
    type(QStringLiteral("errand"));
    click(QStringLiteral("bulkEntryApply"));
    EXPECT_EQ(rig.task(a).labels(), QStringList{QStringLiteral("errand")});
    EXPECT_EQ(rig.task(b).labels(), QStringList{QStringLiteral("errand")});
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add label"));
}

TEST_F(BulkTaskBarTest, CompleteKeepsTheBarWhenNothingWasCompleted) {
    rig.store->complete(a);
    rig.store->complete(b);
    click(QStringLiteral("bulkComplete"));
    EXPECT_EQ(model.selection()->selectedTasks().size(), 3) << "nothing completed: the selection stays";
    rig.store->uncomplete(b);
    click(QStringLiteral("bulkComplete"));
    EXPECT_TRUE(model.completion()->isPendingCompletion(b));
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
}

TEST_F(BulkTaskBarTest, DeleteOnlyFilesTheRequest) {
    click(QStringLiteral("bulkDelete"));
    EXPECT_EQ(model.deletion()->bulkDeleteRequest(), (QSet<QUuid>{a, b}));
    EXPECT_TRUE(rig.exists(a));
}

}  // namespace
}  // namespace qiro
