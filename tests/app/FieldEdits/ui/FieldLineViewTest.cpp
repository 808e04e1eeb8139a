// The field line, the task input and the quick-add preview in an offscreen
// window over a real model, driven with keys and clicks. With
// QIRO_SHOTS_DIR set, the window is saved as PNGs in light and dark.

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/FieldEdits/FieldLineModel.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/QuickAdd/SingleLineTextView.h"
#include "Qiro/Shell/UndoKeyRouter.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QDir>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gmock/gmock.h>

#include <cmath>
#include <QRectF>
#include <QUrl>
#include <QVariant>

namespace qiro {
namespace {

using test::findItem;
using test::ModelRig;

class FieldLineViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        task = rig.addTask(QStringLiteral("Water the tomatoes"));
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *rig.model);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 640
    height: 520
    color: Tokens.pageBg
    property alias taskID: line.taskID
    property alias editor: taskInput.editor
    Column {
        x: 16; y: 16; width: 600; spacing: 14
        Text { text: "Water the tomatoes"; color: Tokens.ink; font.pixelSize: 15; x: 34 }
        FieldLine { id: line; objectName: "line"; width: 560; z: 2 }
        Item { width: 1; height: 170 }
        FieldLineTextField {
            id: taskInput
            objectName: "taskInput"
            width: 520; height: 30
            placeholder: "Task name"
            takesChoices: false
            autofocus: false
        }
        HighlightingField {
            id: highlight
            objectName: "highlight"
            width: 520
            text: "Call Dad sunday 6pm p2 @family"
            tokens: [{kind: "date", start: 9, end: 19}, {kind: "priority", start: 20, end: 22},
                     {kind: "label", start: 23, end: 30}]
            focusEnabled: false
        }
        QuickAddPreview { objectName: "preview"; width: 520; text: highlight.text }
        QuickAddPreview { objectName: "emptyPreview"; width: 520; text: "Call Dad" }
    }
})")
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/FieldLineWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        ASSERT_TRUE(window);
        window->setProperty("taskID", task.toString(QUuid::WithoutBraces).toUpper());
        router = std::make_unique<UndoKeyRouter>(*window, *rig.model->undoToasts()->undoManager());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        line = findItem(window->contentItem(), QStringLiteral("line"));
        ASSERT_NE(line, nullptr);
        lineModel = line->property("model").value<FieldLineModel*>();
        ASSERT_NE(lineModel, nullptr);
    }
    void TearDown() override {
        router.reset();
        window.reset();
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    void click(QQuickItem* target) {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(window.get(), k, mods); }
    void typeText(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    // The edit inside the field line while it is open.
    QQuickItem* lineEdit() const {
        QQuickItem* field = item(QStringLiteral("fieldLineField"));
        return field ? findItem(field, QStringLiteral("singleLineEdit")) : nullptr;
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 3000); }
    void saveShot(const QString& name, QQuickWindow* shown = nullptr) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        for (bool dark : {false, true}) {
            tokens(*engine)->setDark(dark);
            QTest::qWait(50);
            (shown ? shown : window.get())->grabWindow().save(
                QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
        }
        tokens(*engine)->setDark(false);
    }
    // An editor in task-input mode over the rig's store, as a task input makes one.
    std::unique_ptr<FieldLineEditor> taskInputEditor() {
        auto editor = std::make_unique<FieldLineEditor>(
            QUuid::createUuid(), QString(), rig.store->fieldContext(), rig.store->labels(),
            [this](const QString& t, const QList<TextRange>& literal) {
                return rig.store->parseTaskLine(t, std::nullopt, literal);
            });
        editor->setTaskInput(true);
        return editor;
    }
    void openByCommand() {
        rig.model->sidePane()->setOpenTask(task);
        rig.model->fieldEdits()->editFieldsCommand();
        ASSERT_TRUE(waitFor([&] { return lineEdit() && lineEdit()->hasActiveFocus(); }));
    }

    ModelRig rig;
    QUuid task;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<UndoKeyRouter> router;
    QQuickItem* line = nullptr;
    FieldLineModel* lineModel = nullptr;
};

TEST_F(FieldLineViewTest, TypingTakingAndSavingIsOneEditFieldsStepWithUndoAndRedo) {
    ASSERT_NE(item(QStringLiteral("chip.hint")), nullptr);
    saveShot(QStringLiteral("fieldline-resting-empty"));
    openByCommand();
    typeText("tom");
    ASSERT_TRUE(waitFor([&] { return lineModel->choices()->title() == QStringLiteral("Date"); }));
    QQuickItem* panel = item(QStringLiteral("fieldChoices"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    saveShot(QStringLiteral("fieldline-choices-date"));
    key(Qt::Key_Tab);
    EXPECT_EQ(lineModel->editor()->text(), QStringLiteral("tomorrow "));
    EXPECT_EQ(lineEdit()->property("text").toString(), QStringLiteral("tomorrow "));
    typeText("p1");
    ASSERT_TRUE(waitFor([&] { return lineModel->editor()->parsed().priority == Priority::p1; }));
    saveShot(QStringLiteral("fieldline-editing-pills"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !lineModel->editing(); }));
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
    ASSERT_TRUE(rig.task(task).due());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit Fields"));
    QQuickItem* dateChip = item(QStringLiteral("chipText.date"));
    ASSERT_NE(dateChip, nullptr);
    ASSERT_TRUE(waitFor([&] { return dateChip->property("text").toString() == QStringLiteral("Tomorrow"); }));
    saveShot(QStringLiteral("fieldline-resting-chips"));

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.task(task).priority(), Priority::p4);
    EXPECT_EQ(rig.task(task).due(), std::nullopt);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
}

TEST_F(FieldLineViewTest, HalfUnderstoodWordsAreRefusedAndKeptAsADraft) {
    click(item(QStringLiteral("chip.hint")));
    ASSERT_TRUE(waitFor([&] { return lineEdit() && lineEdit()->hasActiveFocus(); }));
    typeText("tomorrow blah");
    key(Qt::Key_Return);
    QQuickItem* note = item(QStringLiteral("fieldLineNote"));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(waitFor([&] { return note->isVisible(); }));
    EXPECT_EQ(note->property("text").toString(),
              QStringLiteral("Didn't understand “blah”. Fix it, or Esc to put it back."));
    saveShot(QStringLiteral("fieldline-refused"));
    // The detail view shows another task: the line keeps the typing as a draft.
    window->setProperty("taskID", QString());
    ASSERT_TRUE(rig.model->fieldEdits()->taskDetailDraft(task));
    EXPECT_EQ(rig.model->fieldEdits()->taskDetailDraft(task)->fields, QStringLiteral("tomorrow blah"));
    EXPECT_EQ(rig.task(task).due(), std::nullopt);
    window->setProperty("taskID", task.toString(QUuid::WithoutBraces).toUpper());
    openByCommand();
    EXPECT_EQ(lineEdit()->property("text").toString(), QStringLiteral("tomorrow blah"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !lineModel->editing(); }));
    EXPECT_FALSE(rig.model->fieldEdits()->taskDetailDraft(task)->fields);
}

TEST_F(FieldLineViewTest, UpDownMoveTheHighlightAndAClickTakesARow) {
    openByCommand();
    EXPECT_EQ(lineModel->choices()->title(), QString());  // the overview of fields
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(lineModel->choices()->highlighted(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(lineModel->choices()->highlighted(), 1);
    click(item(QStringLiteral("choice.1")));  // "Priority"
    ASSERT_TRUE(waitFor([&] { return lineModel->choices()->title() == QStringLiteral("Priority"); }));
    // The overview's rows go once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QQuickItem* first = item(QStringLiteral("choiceTitle.0"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->property("text").toString(), QStringLiteral("Priority 1"));
    // The new rows are laid out with the next frame.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* last = item(QStringLiteral("choice.3"));
        return last && last->mapToScene({0, 0}).y() > item(QStringLiteral("choice.0"))->mapToScene({0, 0}).y();
    }));
    click(item(QStringLiteral("choice.0")));
    EXPECT_EQ(lineModel->editor()->text(), QStringLiteral("p1 "));
}

TEST_F(FieldLineViewTest, CtrlDownOpensTheCalendarAndUseDateWritesTheDay) {
    openByCommand();
    typeText("fri");
    key(Qt::Key_Down, Qt::ControlModifier);
    QQuickItem* use = nullptr;
    ASSERT_TRUE(waitFor([&] { return (use = item(QStringLiteral("fieldCalendarUse"))) && use->isVisible(); }));
    EXPECT_EQ(lineModel->editor()->calendar(), QuickAddToken::Kind::date);
    saveShot(QStringLiteral("fieldline-calendar"));
    lineModel->setCalendarDate(QDateTime(QDate(2026, 5, 12), QTime(9, 30), Qt::UTC));
    click(use);
    ASSERT_TRUE(waitFor([&] { return lineModel->editor()->calendar() == std::nullopt; }));
    EXPECT_EQ(lineModel->editor()->text(), QStringLiteral("tue 9:30am "));
}

TEST_F(FieldLineViewTest, BackspaceAtAPillMakesItsWordsPlainForGood) {
    std::unique_ptr<FieldLineEditor> editor = taskInputEditor();
    window->setProperty("editor", QVariant::fromValue(editor.get()));
    QQuickItem* input = findItem(item(QStringLiteral("taskInput")), QStringLiteral("singleLineEdit"));
    ASSERT_NE(input, nullptr);
    click(input);
    typeText("Read tomorrow");
    ASSERT_TRUE(waitFor([&] { return editor->parsed().due.has_value(); }));
    key(Qt::Key_Backspace);  // at the end of the pill "tomorrow"
    EXPECT_EQ(editor->text(), QStringLiteral("Read tomorrow"));
    EXPECT_THAT(editor->literal(), ::testing::ElementsAre(TextRange{5, 13}));
    EXPECT_EQ(editor->parsed().due, std::nullopt);
    // Further edits keep the word plain: before it, after it.
    key(Qt::Key_Home);
    typeText("To ");
    key(Qt::Key_End);
    typeText(" p2");
    ASSERT_TRUE(waitFor([&] { return editor->parsed().priority == Priority::p2; }));
    EXPECT_THAT(editor->literal(), ::testing::ElementsAre(TextRange{8, 16}));
    EXPECT_EQ(editor->parsed().content, QStringLiteral("To Read tomorrow"));
    saveShot(QStringLiteral("taskinput-literal"));
    window->setProperty("editor", QVariant());
}

TEST_F(FieldLineViewTest, TwoEditsBeforeTheEventLoopRunsKeepLiteralRangesOnTheirWords) {
    // Regression: the ranges were shifted later, from the old list each time.
    auto editor = std::make_unique<FieldLineEditor>(
        QUuid::createUuid(), QString(), rig.store->fieldContext(), rig.store->labels(),
        [this](const QString& t, const QList<TextRange>& literal) {
            return rig.store->parseTaskLine(t, std::nullopt, literal);
        },
        QStringLiteral("Read tomorrow"));
    editor->setTaskInput(true);
    editor->setLiteral({TextRange{5, 13}});
    window->setProperty("editor", QVariant::fromValue(editor.get()));
    QQuickItem* input = findItem(item(QStringLiteral("taskInput")), QStringLiteral("singleLineEdit"));
    ASSERT_NE(input, nullptr);
    input->forceActiveFocus();
    QMetaObject::invokeMethod(input, "select", Q_ARG(int, 0), Q_ARG(int, 0));
    // Two key presses delivered straight to the input, no event loop between.
    for (const QChar c : {u'A', u'B'}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(input, &press);
    }
    EXPECT_EQ(editor->text(), QStringLiteral("ABRead tomorrow"));
    EXPECT_THAT(editor->literal(), ::testing::ElementsAre(TextRange{7, 15}));
    EXPECT_EQ(editor->parsed().due, std::nullopt);
    window->setProperty("editor", QVariant());
}

TEST_F(FieldLineViewTest, AnInputMethodCompositionLeavesTheTextAlone) {
    openByCommand();
    typeText("p2 ");
    QInputMethodEvent compose(QStringLiteral("tomo"), {});
    QCoreApplication::sendEvent(lineEdit(), &compose);
    EXPECT_EQ(lineEdit()->property("preeditText").toString(), QStringLiteral("tomo"));
    EXPECT_EQ(lineModel->editor()->text(), QStringLiteral("p2 "));
    // A program write during the composition does not reach the view.
    lineModel->editor()->setText(QStringLiteral("p3 "));
    EXPECT_EQ(lineEdit()->property("preeditText").toString(), QStringLiteral("tomo"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("tomorrow"));
    QCoreApplication::sendEvent(lineEdit(), &commit);
    ASSERT_TRUE(waitFor([&] { return lineModel->editor()->parsed().due.has_value(); }));
}

TEST_F(FieldLineViewTest, CtrlZInTheInputUndoesItsTypingNotTheLastChange) {
    // An application step to leave alone: the priority saved through a line.
    openByCommand();
    typeText("p2");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !lineModel->editing(); }));
    ASSERT_EQ(rig.task(task).priority(), Priority::p2);
    openByCommand();
    typeText(" p1");
    ASSERT_EQ(lineModel->editor()->text(), QStringLiteral("p2 p1"));
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return lineModel->editor()->text() != QStringLiteral("p2 p1"); }));
    EXPECT_TRUE(QStringLiteral("p2 p1").startsWith(lineModel->editor()->text()));
    EXPECT_EQ(rig.task(task).priority(), Priority::p2);
    EXPECT_TRUE(rig.model->undoToasts()->undoManager()->canUndo());
}

TEST_F(FieldLineViewTest, PillsAndWidenedSpacesOfTheHighlightingField) {
    QQuickItem* field = item(QStringLiteral("highlight"));
    ASSERT_NE(field, nullptr);
    QQuickItem* edit = findItem(field, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    auto* view = field->property("edit").value<QQuickItem*>() ? findItem(field, QStringLiteral("highlightingField"))
                                                              : nullptr;
    ASSERT_NE(view, nullptr);
    SingleLineTextView* helper = view->property("view").value<SingleLineTextView*>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->pills().size(), 3);
    // The space between two pills is 18 wide, the one before the first 12.
    auto x = [&](int pos) {
        QRectF r;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, r), Q_ARG(int, pos));
        return r.x();
    };
    EXPECT_NEAR(x(20) - x(19), 18.0, 0.6);
    EXPECT_NEAR(x(9) - x(8), 12.0, 0.6);
    const int before = helper->pillAssignments();
    QMetaObject::invokeMethod(field, "restyle");
    EXPECT_EQ(helper->pillAssignments(), before);  // the same pills are not reassigned
    QQuickItem* pill = findItem(field, QStringLiteral("pill.9.19"));
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->isVisible());

    EXPECT_TRUE(item(QStringLiteral("quickAddChips"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("quickAddHint"))->isVisible());
    QQuickItem* empty = item(QStringLiteral("emptyPreview"));
    EXPECT_TRUE(findItem(empty, QStringLiteral("quickAddHint"))->isVisible());
    EXPECT_DOUBLE_EQ(empty->height(), 26.0);
}


TEST_F(FieldLineViewTest, AWrappingFieldGrowsWithItsTextAndReportsItsHeight) {
    QQmlComponent component(engine.get());
    component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 420; height: 400
    color: Tokens.pageBg
    property alias editor: wrapping.editor
    property real lastReport: 0
    property int reports: 0
    property int singleReports: 0
    Column {
        x: 16; y: 16; spacing: 12
        FieldLineTextField {
            id: wrapping; objectName: "wrapping"; width: 220; wraps: true
            placeholder: "Task name"; takesChoices: false; autofocus: false
            onHeightReported: (height) => { lastReport = height; reports += 1 }
        }
        FieldLineTextField {
            objectName: "single"; width: 220; height: 40
            placeholder: "Task name"; takesChoices: false; autofocus: false
            onHeightReported: singleReports += 1
        }
        FieldLineTextField {
            objectName: "short"; width: 220; height: 6
            takesChoices: false; autofocus: false
        }
    }
})")
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/test/WrappingWindow.qml")));
    std::unique_ptr<QQuickWindow> win(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(win) << component.errorString().toStdString();
    std::unique_ptr<FieldLineEditor> editor = taskInputEditor();
    win->setProperty("editor", QVariant::fromValue(editor.get()));
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    QQuickItem* wrapping = findItem(win->contentItem(), QStringLiteral("wrapping"));
    QQuickItem* edit = findItem(wrapping, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    const double oneLine = wrapping->height();

    QTest::mouseClick(win.get(), Qt::LeftButton, Qt::NoModifier,
                      edit->mapToScene(QPointF(10, edit->height() / 2)).toPoint());
    ASSERT_TRUE(waitFor([&] { return edit->hasActiveFocus(); }));
    for (const char* c = "Water the tomatoes, then call the plumber about the kitchen tap tomorrow"; *c; ++c)
        QTest::keyClick(win.get(), *c);
    const auto needed = [&] { return std::ceil(edit->property("contentHeight").toDouble()) + 6; };
    ASSERT_TRUE(waitFor([&] { return win->property("lastReport").toDouble() == needed() && needed() > 2 * oneLine; }))
        << win->property("lastReport").toDouble() << " vs " << needed();
    // The field grows to the report; the text keeps 3 points from the top.
    EXPECT_DOUBLE_EQ(wrapping->height(), needed());
    EXPECT_DOUBLE_EQ(edit->y(), 3.0);
    EXPECT_LE(edit->property("contentWidth").toDouble(), edit->width() + 0.5);
    // Every update reports, also when the height stays.
    const int before = win->property("reports").toInt();
    QTest::keyClick(win.get(), Qt::Key_Backspace);
    ASSERT_TRUE(waitFor([&] { return win->property("reports").toInt() > before; }));
    EXPECT_EQ(win->property("lastReport").toDouble(), needed());

    // A one-line field never reports; its line is centred (floored), and a
    // field shorter than its line keeps the text at the top.
    for (const char* name : {"single", "short"}) {
        QQuickItem* field = findItem(win->contentItem(), QString::fromLatin1(name));
        QQuickItem* line = findItem(field, QStringLiteral("singleLineEdit"));
        ASSERT_NE(line, nullptr);
        const double lineHeight = QFontMetricsF(line->property("font").value<QFont>()).height();
        EXPECT_DOUBLE_EQ(line->y(), std::max(0.0, std::floor((field->height() - lineHeight) / 2))) << name;
    }
    EXPECT_EQ(win->property("singleReports").toInt(), 0);
    saveShot(QStringLiteral("taskinput-wrapping"), win.get());
    win->setProperty("editor", QVariant());
}

}  // namespace
}  // namespace qiro
