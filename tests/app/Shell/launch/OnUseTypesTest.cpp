// The parts a first frame does not show are loaded at their first use, not
// with the window: a QML file named anywhere in a file the window loads is
// loaded with it (and everything it names in turn), so each of these is named
// by no such file and is loaded by its URL when it first shows. Watched
// through the files the shell notes its engine loading.

#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

#include <functional>

namespace qiro {
namespace {

class OnUseTypesTest : public test::ShellFixture {};

// On a returning owner's empty store (Today, its day plan and the command
// bar), nothing of the Talk sheet, a row's menu or editor, the day grid's
// input, checkbox or menu, or a pop-over of the kit is loaded while the
// window stands idle; opening each loads it.
TEST_F(OnUseTypesTest, TheTalkSheetTheRowMenuAndTheDayInputAreLoadedWhenFirstOpened) {
    auto shell = startReturningShell(QSize(1400, 900));
    ASSERT_TRUE(shell);
    const LoadedQmlFiles& loaded = shell->loadedQmlFiles();
    AppModel& model = *shell->model();
    QQuickWindow& window = *shell->mainWindow();
    model.page()->setPlanHidden(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(window, QStringLiteral("commandBarClosed")) != nullptr; }));
    ASSERT_TRUE(loaded.contains(QStringLiteral("dayplan/DayCanvas.qml"))) << "the watch sees the first frame's files";
    ASSERT_TRUE(loaded.contains(QStringLiteral("rows/TaskRow.qml")));

    for (const char* file : {"talk/TalkSheet.qml", "talk/TalkMessageView.qml", "talk/SlashCommandList.qml",
                             "talk/FailureLine.qml", "rows/TaskRowMenu.qml",
                             "rows/RowTitleEditor.qml", "dayplan/DayTaskInput.qml", "dayplan/DayBlockCheckbox.qml",
                             "dayplan/DayGridMenu.qml", "dayplan/DayNavigation.qml", "fieldline/FieldCalendarPopover.qml",
                             "Controls/KivDateControl.qml", "Controls/KivMenuPopover.qml",
                             "Controls/KivContextPopover.qml", "Controls/KivDatePopover.qml"})
        EXPECT_FALSE(loaded.contains(QString::fromLatin1(file))) << file << " was loaded before it was asked for";

    // Each asked for in turn: its file comes with it.
    struct Case {
        const char* file;
        const char* objectName;
        std::function<void()> open;
    };
    DayGridView* grid = qobject_cast<DayGridView*>(findItem(window, QStringLiteral("dayGrid")));
    ASSERT_NE(grid, nullptr);
    const Case cases[] = {
        {"dayplan/DayTaskInput.qml", "dayTaskInput",
         [&] {
             // Return at the grid's keyboard time names a new block there.
             grid->forceActiveFocus();
             QTest::keyClick(&window, Qt::Key_Return);
         }},
        {"rows/TaskRowMenu.qml", "taskRowMenu",
         [&] {
             QTest::keyClick(&window, Qt::Key_Escape);
             ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Call the plumber today")));
             QQuickItem* row = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findItem(window, QStringLiteral("taskRow"))) != nullptr; }));
             QTest::qWait(50);
             QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier,
                               row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
         }},
        {"talk/TalkSheet.qml", "talkSheet",
         [&] {
             QTest::keyClick(&window, Qt::Key_Escape);
             model.capture()->openPalette();
         }},
        {"talk/SlashCommandList.qml", "slashCommandList", [&] { model.capture()->palette()->setText(QStringLiteral("/")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(window, QString::fromLatin1(c.objectName)) != nullptr; }))
            << c.objectName << " never showed";
        EXPECT_TRUE(loaded.contains(QString::fromLatin1(c.file)));
    }
    model.capture()->closePalette();
}

}  // namespace
}  // namespace qiro
