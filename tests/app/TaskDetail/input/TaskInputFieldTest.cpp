// The task input: its model over a real store (parse rules, editor
// replacement, heights) and the QML field in an offscreen window driven with
// keys and clicks (suggestions, Tab, Return, Escape).

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "Qiro/TaskDetail/TaskInputModel.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "app/support/ViewModelFeatures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <QUrl>
#include <QVariant>

namespace qiro {
namespace {

using test::findItem;
using test::ModelRig;

class TaskInputModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        rig.store->createLabel(QStringLiteral("family"));
        test::handFeatures(input, *rig.model);
        input.setFocused(true);
    }
    void type(const QString& line) {
        input.editor()->setText(line);
        input.editor()->setSelection(TextRange{line.size(), line.size()});
    }

    ModelRig rig;
    TaskInputModel input;
};

TEST_F(TaskInputModelTest, LiteralTextKeepsTheWholeLineAsTitleAndOffersNothing) {
    input.setLiteralText(true);
    for (const QString& line : {QStringLiteral("Pay rent tomorrow p1"), QStringLiteral("Call @fam")}) {
        type(line);
        EXPECT_EQ(input.editor()->parsed().content, line);
        EXPECT_FALSE(input.editor()->parsed().due.has_value());
        EXPECT_EQ(input.choices()->count(), 0) << line.toStdString();
        EXPECT_FALSE(input.suggestionsShown());
    }
}

TEST_F(TaskInputModelTest, FixedScheduleLeavesScheduleWordsInTheTitleButStillSuggestsLabels) {
    input.setFixedSchedule(true);
    type(QStringLiteral("Call Dad tomorrow 6pm"));
    EXPECT_EQ(input.editor()->parsed().content, QStringLiteral("Call Dad tomorrow 6pm"));
    EXPECT_EQ(input.choices()->count(), 0);
    type(QStringLiteral("Call Dad @fam"));
    EXPECT_GT(input.choices()->count(), 0);
    EXPECT_TRUE(input.suggestionsShown());

    input.setFixedSchedule(false);
    type(QStringLiteral("Call Dad tomorrow"));
    EXPECT_TRUE(input.editor()->parsed().due.has_value());
    EXPECT_GT(input.choices()->count(), 0);
}

TEST_F(TaskInputModelTest, TakingARowDismissesTheListUntilTheNextChange) {
    type(QStringLiteral("Call Dad @fam"));
    ASSERT_TRUE(input.suggestionsShown());
    ASSERT_TRUE(input.takeHighlighted());
    EXPECT_EQ(input.text(), QStringLiteral("Call Dad @family ")) << "the caret lands after a separating space";
    EXPECT_TRUE(input.dismissed());
    EXPECT_FALSE(input.suggestionsShown());
    EXPECT_FALSE(input.takeHighlighted()) << "Tab moves on while the list is closed";
    type(QStringLiteral("Call Dad @family p"));
    EXPECT_FALSE(input.dismissed());
}

TEST_F(TaskInputModelTest, HighlightStopsAtTheEndsAndAStaleOneShowsOnTheLastRow) {
    type(QStringLiteral("Call p"));
    const int rows = input.choices()->count();
    ASSERT_GT(rows, 2);
    for (int i = 0; i < rows + 3; ++i)
        input.moveHighlight(1);
    EXPECT_EQ(input.choices()->highlighted(), rows - 1);
    for (int i = 0; i < rows + 3; ++i)
        input.moveHighlight(-1);
    EXPECT_EQ(input.choices()->highlighted(), 0);
    input.editor()->setHighlighted(rows + 5);
    EXPECT_EQ(input.choices()->highlighted(), rows - 1);
}

TEST_F(TaskInputModelTest, AFocusRequestMakesAFreshEditorWithTheSameLine) {
    input.setText(QStringLiteral("Call about the 3pm meeting"));
    input.setLiteral({TextRange{0, 26}});
    FieldLineEditor* before = input.editor();
    input.setFocusRequest(1);
    ASSERT_NE(input.editor(), before);
    EXPECT_EQ(input.editor()->text(), QStringLiteral("Call about the 3pm meeting"));
    EXPECT_EQ(input.editor()->literal(), (QList<TextRange>{TextRange{0, 26}}));
    EXPECT_EQ(input.editor()->parsed().content, QStringLiteral("Call about the 3pm meeting"));
}

TEST_F(TaskInputModelTest, SmallHeightChangesAreIgnored) {
    input.reportHeight(30.0);
    input.reportHeight(30.4);
    EXPECT_DOUBLE_EQ(input.fieldHeight(), 30.0);
    input.reportHeight(31.0);
    EXPECT_DOUBLE_EQ(input.fieldHeight(), 31.0);
}

TEST_F(TaskInputModelTest, UseDateOnAReminderWordWritesRemindAndTheDate) {
    type(QStringLiteral("Call Dad remind"));
    // The reminder row's calendar action (or Ctrl+Down on a reminder word).
    input.editor()->setCalendar(QuickAddToken::Kind::reminder);
    input.setCalendarDate(QDateTime(QDate(2026, 5, 9), QTime(9, 0), Qt::UTC));
    input.useCalendarDate();
    EXPECT_TRUE(input.text().startsWith(QStringLiteral("Call Dad remind "))) << input.text().toStdString();
    EXPECT_FALSE(input.editor()->calendar().has_value());
    EXPECT_TRUE(input.dismissed());
}

// MARK: The QML field

class TaskInputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};
        rig.store->createLabel(QStringLiteral("family"));
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *rig.model);
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    id: win
    width: 560; height: 360
    color: Tokens.pageBg
    property string line: ""
    property string placeholder: "Task title"
    property int submits: 0
    property int cancels: 0
    TaskInputField {
        id: field
        objectName: "field"
        x: 16; y: 16; width: 480; height: 30
        text: win.line
        placeholder: win.placeholder
        onTextEdited: (t) => win.line = t
        onSubmitted: win.submits += 1
        onCancelled: win.cancels += 1
    }
    TextInput { objectName: "next"; x: 16; y: 300; width: 200; height: 24; activeFocusOnTab: true }
})",
                          QUrl(QStringLiteral("qrc:/test/TaskInputWindow.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        field = findItem(window->contentItem(), QStringLiteral("field"));
        ASSERT_NE(field, nullptr);
        edit = findItem(field, QStringLiteral("singleLineEdit"));
        ASSERT_NE(edit, nullptr);
    }
    void typeText(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    void focusField() {
        QMetaObject::invokeMethod(field, "requestFocus", Q_ARG(QVariant, false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasActiveFocus(); }));
    }
    QString line() const { return window->property("line").toString(); }
    QQuickItem* choices() const { return findItem(field, QStringLiteral("taskInputChoices")); }

    ModelRig rig;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* field = nullptr;
    QQuickItem* edit = nullptr;
};

TEST_F(TaskInputFieldTest, TypingShowsSuggestionsAndTabTakesTheHighlightedOne) {
    focusField();
    typeText("Call Dad @fam");
    ASSERT_TRUE(QTest::qWaitFor([&] { return line() == QStringLiteral("Call Dad @fam"); }));
    // The list is made the first time it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices() && choices()->isVisible(); }));
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line() == QStringLiteral("Call Dad @family "); })) << line().toStdString();
    EXPECT_FALSE(choices()->isVisible());
    EXPECT_TRUE(edit->hasActiveFocus()) << "Tab took the row instead of moving on";
    // With the list closed, Tab moves to the next input.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    QQuickItem* next = findItem(window->contentItem(), QStringLiteral("next"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasActiveFocus(); }));
}

TEST_F(TaskInputFieldTest, ReturnEndsEditingExceptInTheCapturePalette) {
    struct Case {
        const char* placeholder;
        bool keepsFocus;
    };
    for (const Case& c : {Case{"Task title", false}, Case{"What should get done?", true}}) {
        window->setProperty("placeholder", QString::fromUtf8(c.placeholder));
        const int submits = window->property("submits").toInt();
        focusField();
        typeText("Buy milk");
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(window->property("submits").toInt(), submits + 1);
        EXPECT_EQ(edit->hasActiveFocus(), c.keepsFocus) << c.placeholder;
    }
    focusField();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->property("cancels").toInt(), 1);
}

TEST_F(TaskInputFieldTest, TheOwnersLineReachesTheEditor) {
    window->setProperty("line", QStringLiteral("Water the tomatoes p2"));
    auto* model = field->property("inputModel").value<TaskInputModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->editor()->text() == QStringLiteral("Water the tomatoes p2"); }));
    EXPECT_EQ(model->editor()->parsed().content.trimmed(), QStringLiteral("Water the tomatoes"));
}

}  // namespace
}  // namespace qiro
