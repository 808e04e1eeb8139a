// A project named in a typed line, in the real shell, beside an imported
// "Home (imported)" and enough projects that a new one lands below the
// sidebar's fold. Both ways a line is typed follow one rule: a name no
// project has is never swapped for the near one; it makes the project, the
// words say so, and the sidebar scrolls it into view.
// - quick add "water plants fri #Home": the task in a new project Home, the
//   toast "Added to the new project Home";
// - Talk "add milk to Home" (no model): milk in a new project Home, the reply
//   "Added milk to the new project Home.";
// - a second line for Home files it there and says only "Added to Home".

#include "TalkUiTestSupport.h"
#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QQuickItem>
#include <QWheelEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

class ProjectNamedInLine : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1100, 640));
        ASSERT_TRUE(shell);
        window = shell->mainWindow();
        store().addProject(QStringLiteral("Home (imported)"), ProjectColor::sage);
        for (int i = 1; i <= 24; ++i)
            store().addProject(QStringLiteral("Project %1").arg(i), ProjectColor::slate);
        ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("projectRow_Project 24")); },
                                    kTalkPatience));
    }
    AppModel& model() { return *shell->model(); }
    Store& store() { return shell->model()->store(); }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    QList<Project> projectsNamed(const QString& name) {
        QList<Project> found;
        for (const Project& p : store().snapshot().projects) {
            if (p.name == name)
                found << p;
        }
        return found;
    }
    std::optional<TaskItem> taskTitled(const QString& title) {
        for (const TaskItem& t : store().snapshot().tasks) {
            if (t.content() == title)
                return t;
        }
        return std::nullopt;
    }
    QString toast() {
        const std::optional<UndoToast>& shown = model().undoToasts()->undoToast();
        return shown ? shown->text : QString();
    }
    // The sidebar row of the project lies inside the sidebar's visible part.
    bool rowInView(const QString& name) {
        QQuickItem* row = findItem(*window, QStringLiteral("projectRow_") + name);
        QQuickItem* scroll = findItem(*window, QStringLiteral("sidebarScroll"));
        if (!row || !scroll || !row->isVisible())
            return false;
        const QRectF shown = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        const QRectF at = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        return shown.contains(at);
    }
    void quickAdd(const QString& line) {
        model().capture()->presentCapturePanel();
        QQuickItem* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = findItem(*window, QStringLiteral("captureInput"));
            return field && window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem());
        }, kTalkPatience)) << "the capture field takes the keyboard";
        // The panel empties its line as it settles: the first key counts once it stays.
        for (int tries = 0; tries < 5 && model().capture()->palette()->text() != line.left(1); ++tries) {
            model().capture()->palette()->setText(QString());
            type(line.left(1));
            (void)QTest::qWaitFor([&] { return model().capture()->palette()->text() == line.left(1); }, 500);
        }
        ASSERT_EQ(model().capture()->palette()->text(), line.left(1));
        // The field selects its line as the keyboard arrives; End keeps the first key.
        QTest::keyClick(window, Qt::Key_End);
        type(line.mid(1));
        ASSERT_EQ(model().capture()->palette()->text(), line);
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model().capture()->capturePanelPresented(); }, kTalkPatience));
    }
    void talk(const QString& words) {
        if (!model().capture()->palettePresented())
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().capture()->palettePresented(); }, kTalkPatience));
        type(words);
        QTest::keyClick(window, Qt::Key_Return);
    }
    QString lastReply() {
        const QList<TalkMessage>& messages = model().talk()->archive().messages;
        return messages.isEmpty() || messages.last().owner ? QString() : messages.last().text;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
};

TEST_F(ProjectNamedInLine, QuickAddMakesTheProjectSaysSoAndShowsIt) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowInView(QStringLiteral("Project 24")); }, kTalkPatience))
        << "the sidebar's end is below the fold once laid out";
    ASSERT_NO_FATAL_FAILURE(quickAdd(QStringLiteral("water plants fri #Home")));
    const std::optional<TaskItem> task = taskTitled(QStringLiteral("water plants"));
    ASSERT_TRUE(task);
    ASSERT_EQ(projectsNamed(QStringLiteral("Home")).size(), 1) << "a project of the name typed";
    EXPECT_EQ(task->projectID(), projectsNamed(QStringLiteral("Home")).front().id) << "not the near one";
    EXPECT_EQ(toast(), QStringLiteral("Added to the new project Home"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowInView(QStringLiteral("Home")); }, kTalkPatience))
        << "the sidebar scrolls to it";
    (void)QTest::qWaitFor([&] { return !findVisibleItem(window->contentItem(), QStringLiteral("captureOverlay")); },
                          kTalkPatience);
    shoot(*shell, QStringLiteral("quick-add-new-project"));

    // Home is a project now: the next line files there and says only that.
    ASSERT_NO_FATAL_FAILURE(quickAdd(QStringLiteral("sweep the porch #home")));
    EXPECT_EQ(projectsNamed(QStringLiteral("Home")).size(), 1);
    EXPECT_EQ(toast(), QStringLiteral("Added to Home"));
}

// Rows that settle above a project just scrolled to (here favourites made
// above it) do not push it back out of view; once the person scrolls, the
// sidebar stays where he put it.
TEST_F(ProjectNamedInLine, ANewProjectStaysInViewWhileTheRowsAboveItSettle) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowInView(QStringLiteral("Project 24")); }, kTalkPatience));
    ASSERT_NO_FATAL_FAILURE(quickAdd(QStringLiteral("water plants fri #Home")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowInView(QStringLiteral("Home")); }, kTalkPatience));
    QQuickItem* scroll = findItem(*window, QStringLiteral("sidebarScroll"));
    ASSERT_NE(scroll, nullptr);
    auto* flick = scroll->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(flick, nullptr);
    const qreal tallBefore = flick->property("contentHeight").toReal();

    for (int i = 1; i <= 4; ++i)
        model().sidebar()->toggleProjectFavorite(
            idText(projectsNamed(QStringLiteral("Project %1").arg(i)).front().id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return flick->property("contentHeight").toReal() > tallBefore + 60; },
                                kTalkPatience))
        << "the favourites show above";
    EXPECT_TRUE(rowInView(QStringLiteral("Home")));

    // The person scrolls to the top: rows settling then leave it there.
    QWheelEvent up(scroll->mapToScene(QPointF(40, 40)), window->mapToGlobal(scroll->mapToScene(QPointF(40, 40))),
                   QPoint(), QPoint(0, 2400), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flick->property("contentY").toReal() < 1; }, kTalkPatience));
    model().sidebar()->toggleProjectFavorite(idText(projectsNamed(QStringLiteral("Project 5")).front().id));
    const qreal tallAfter = flick->property("contentHeight").toReal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flick->property("contentHeight").toReal() > tallAfter; }, kTalkPatience));
    EXPECT_LT(flick->property("contentY").toReal(), 1) << "not pulled back to the project";
}

TEST_F(ProjectNamedInLine, TalkFollowsTheSameRule) {
    ASSERT_NO_FATAL_FAILURE(talk(QStringLiteral("add milk to Home")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return taskTitled(QStringLiteral("milk")).has_value(); }, kTalkPatience))
        << "reply: " << lastReply().toStdString();
    EXPECT_FALSE(taskTitled(QStringLiteral("milk to Home"))) << "the name is no part of the title";
    ASSERT_EQ(projectsNamed(QStringLiteral("Home")).size(), 1);
    EXPECT_EQ(taskTitled(QStringLiteral("milk"))->projectID(), projectsNamed(QStringLiteral("Home")).front().id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("Added milk to the new project Home."); },
                                kTalkPatience))
        << lastReply().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowInView(QStringLiteral("Home")); }, kTalkPatience));

    // Words that name no project keep their plain reading.
    ASSERT_NO_FATAL_FAILURE(talk(QStringLiteral("add reply to Anna")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return taskTitled(QStringLiteral("reply to Anna")).has_value(); }, kTalkPatience))
        << lastReply().toStdString();
    EXPECT_TRUE(projectsNamed(QStringLiteral("Anna")).isEmpty());
}

}  // namespace
}  // namespace qiro::test
