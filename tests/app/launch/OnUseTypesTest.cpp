// The parts a first frame does not show are loaded at their first use, not
// with the window: a QML file named anywhere in a file the window loads is
// loaded with it (and everything it names in turn), so each of these is named
// by no such file and is loaded by its URL when it first shows. Watched
// through the QML engine's import log, which notes every file it loads
// ("importExtension: <the file's URL> ...").

#include "app/support/ShellFixture.h"

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Pages/DayGridView.h"
#include "QiroCore/Store/Store.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace qiro {
namespace {

// The QML files the engine loads while it lives; every other message goes on
// to the handler before it (the tests' QML warning guard).
class LoadedQmlFiles {
public:
    LoadedQmlFiles() {
        current() = this;
        m_previous = qInstallMessageHandler(&LoadedQmlFiles::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.import.debug=true"));
    }
    ~LoadedQmlFiles() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LoadedQmlFiles(const LoadedQmlFiles&) = delete;
    LoadedQmlFiles& operator=(const LoadedQmlFiles&) = delete;

    // Whether a file whose path ends with `file` ("talk/TalkSheet.qml") was loaded.
    bool has(const QString& file) const {
        for (const QString& url : m_urls)
            if (url.endsWith(u'/' + file))
                return true;
        return false;
    }

private:
    static LoadedQmlFiles*& current() {
        static LoadedQmlFiles* watch = nullptr;
        return watch;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LoadedQmlFiles* self = current();
        if (self && context.category && qstrcmp(context.category, "qt.qml.import") == 0) {
            static const QRegularExpression loaded(QStringLiteral("^importExtension: (\\S+\\.qml) "));
            if (const QRegularExpressionMatch match = loaded.match(message); match.hasMatch())
                self->m_urls.insert(match.captured(1));
            return;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    QSet<QString> m_urls;
    QtMessageHandler m_previous = nullptr;
};

class OnUseTypesTest : public test::ShellFixture {};

// On a returning owner's empty store (Today, its day plan and the command
// bar), nothing of the Talk sheet, a row's menu or editor, the day grid's
// input, checkbox or menu, or a pop-over of the kit is loaded while the
// window stands idle; opening each loads it.
TEST_F(OnUseTypesTest, TheTalkSheetTheRowMenuAndTheDayInputAreLoadedWhenFirstOpened) {
    LoadedQmlFiles loaded;
    auto shell = startReturningShell(QSize(1400, 900));
    ASSERT_TRUE(shell);
    AppModel& model = *shell->model();
    QQuickWindow& window = *shell->mainWindow();
    model.setPlanHidden(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(window, QStringLiteral("commandBarClosed")) != nullptr; }));
    ASSERT_TRUE(loaded.has(QStringLiteral("dayplan/DayCanvas.qml"))) << "the watch sees the first frame's files";
    ASSERT_TRUE(loaded.has(QStringLiteral("rows/TaskRow.qml")));

    for (const char* file : {"talk/TalkSheet.qml", "talk/TalkMessageView.qml", "talk/SlashCommandList.qml",
                             "talk/FailureLine.qml", "rows/TaskRowMenu.qml",
                             "rows/RowTitleEditor.qml", "dayplan/DayTaskInput.qml", "dayplan/DayBlockCheckbox.qml",
                             "dayplan/DayGridMenu.qml", "dayplan/DayNavigation.qml", "fieldline/FieldCalendarPopover.qml",
                             "Controls/KivDateControl.qml", "Controls/KivMenuPopover.qml",
                             "Controls/KivContextPopover.qml", "Controls/KivDatePopover.qml"})
        EXPECT_FALSE(loaded.has(QString::fromLatin1(file))) << file << " was loaded before it was asked for";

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
             model.openPalette();
         }},
        {"talk/SlashCommandList.qml", "slashCommandList", [&] { model.palette()->setText(QStringLiteral("/")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(window, QString::fromLatin1(c.objectName)) != nullptr; }))
            << c.objectName << " never showed";
        EXPECT_TRUE(loaded.has(QString::fromLatin1(c.file)));
    }
    model.closePalette();
}

}  // namespace
}  // namespace qiro
