// The brief text field in a real (offscreen) window over a model on a manual
// scheduler: the delayed save, saving on focus loss, the owner's trailing
// space, the 8,000-character limit, taking in an accepted edit as one step of
// the field's undo history, template landing and the Inbox's read-only field.

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/Briefs/BriefFieldController.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <QUrl>

namespace qiro {
namespace {

// QTest::keyClicks takes widgets only: one key click per character.
void typeInto(QWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}


class BriefFieldTest : public ::testing::Test {
protected:
    test::ModelRig rig;
    QUuid project;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    int writes = 0;

    void SetUp() override {
        project = rig.addProject(QStringLiteral("Home"));
        QObject::connect(rig.store.get(), &Store::snapshotChanged, [this] { ++writes; });
    }

    void open(const QUuid& id, const QString& extra = {}) {
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *rig.model);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 480
    height: 500
    color: Tokens.background
    BriefField { objectName: "field"; anchors.fill: parent; anchors.bottomMargin: 60; projectID: "%1" }
    TextInput { objectName: "other"; y: 460; width: 200; height: 30; activeFocusOnTab: true }
    %2
})")
                              .arg(idText(id), extra)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/BriefField.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A project's field takes the focus when shown; the Inbox's (read-only) does not.
        if (id != Project::inboxID()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit() && edit()->hasActiveFocus(); }));
        }
        writes = 0;
    }
    QQuickItem* edit() const { return window ? test::findItem(window->contentItem(), QStringLiteral("briefTextEdit")) : nullptr; }
    QString shown() const { return edit()->property("text").toString(); }
    std::optional<QString> stored() const { return rig.store->project(project)->brief; }
    void type(const QString& text) { typeInto(window.get(), text); }
};

TEST_F(BriefFieldTest, OneWriteAfterABurstAndTheTrailingSpaceStays) {
    open(project);
    type(QStringLiteral("Hel"));
    rig.advance(0.3);
    type(QStringLiteral("lo "));
    rig.advance(0.39);
    EXPECT_EQ(writes, 0);
    rig.advance(0.02);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored(), QStringLiteral("Hello"));
    // Another change of the store does not give the field back the trimmed text.
    rig.addTask(QStringLiteral("Unrelated"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringLiteral("Hello "));
    type(QStringLiteral("world"));
    rig.advance(0.4);
    EXPECT_EQ(stored(), QStringLiteral("Hello world"));
}

TEST_F(BriefFieldTest, LeavingTheFieldWritesAtOnce) {
    open(project);
    type(QStringLiteral("Quick"));
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_FALSE(edit()->hasActiveFocus());
    EXPECT_EQ(stored(), QStringLiteral("Quick"));
    EXPECT_TRUE(shown() == QStringLiteral("Quick")) << "Tab inserts no tab character";
}

TEST_F(BriefFieldTest, APasteIsCutToTheLimitAndOneUndoTakesItBack) {
    const QString before(7990, u'a');
    rig.store->setBrief(before, project);
    open(project);
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QString(100, u'b'));
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), before + QString(10, u'b'));
    type(QStringLiteral("c"));
    EXPECT_EQ(text::graphemeCount(shown()), 8000) << "no room: nothing is typed";
    rig.advance(0.4);
    EXPECT_EQ(stored(), before + QString(10, u'b'));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), before) << "one Undo takes the whole cut paste back";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), before + QString(10, u'b'));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    rig.advance(0.4);
    EXPECT_EQ(stored(), before) << "the restored text is written like any edit";

    // Over a selection, the selection's room counts: 5 selected + 10 free.
    QMetaObject::invokeMethod(edit(), "select", Q_ARG(int, 7985), Q_ARG(int, 7990));
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), QString(7985, u'a') + QString(15, u'b'));
    EXPECT_EQ(edit()->property("cursorPosition").toInt(), 8000);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), before);
}

TEST_F(BriefFieldTest, AnInputMethodsTextPastTheLimitIsCutInsideItsOwnUndoStep) {
    const QString before(7998, u'a');
    rig.store->setBrief(before, project);
    open(project);
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xyz"));
    QCoreApplication::sendEvent(edit(), &commit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text::graphemeCount(shown()) == 8000; }));
    EXPECT_EQ(shown(), before + QStringLiteral("xy"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), before);
}

TEST_F(BriefFieldTest, AnEditFromElsewhereIsOneUndoableStepOfTheField) {
    rig.store->setBrief(QStringLiteral("## How to work\nBe brief."), project);
    open(project);
    rig.store->setBrief(QStringLiteral("## How to work\nBe kind."), project);
    EXPECT_EQ(shown(), QStringLiteral("## How to work\nBe kind."));
    EXPECT_EQ(writes, 1) << "taken in, not written back";
    ASSERT_TRUE(edit()->property("canUndo").toBool());
    QMetaObject::invokeMethod(edit(), "undo");
    EXPECT_EQ(shown(), QStringLiteral("## How to work\nBe brief."));
    rig.advance(0.4);
    EXPECT_EQ(stored(), QStringLiteral("## How to work\nBe brief.")) << "the restored text is written like any edit";
}

TEST_F(BriefFieldTest, ATemplateGetsTheCursorAtTheEndOfItsHeading) {
    const QString brief = QStringLiteral("Lead\n## Templates\n### Weekly review\nSteps\n");
    rig.store->setBrief(brief, project);
    rig.model->sidePane()->openBrief(idText(project), QStringLiteral("weekly review"));
    open(project);
    const int end = int(brief.indexOf(QStringLiteral("review")) + 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit()->property("cursorPosition").toInt() == end; }));
    EXPECT_EQ(edit()->property("selectedText").toString(), QString());
    type(QStringLiteral("!"));
    EXPECT_TRUE(shown().contains(QStringLiteral("### Weekly review!\n"))) << "the heading is not replaced";
}

TEST_F(BriefFieldTest, TheInboxFieldIsReadOnly) {
    open(Project::inboxID());
    EXPECT_TRUE(edit()->property("readOnly").toBool());
    type(QStringLiteral("typed"));
    EXPECT_EQ(shown(), QString());
    QQuickItem* placeholder = test::findItem(window->contentItem(), QStringLiteral("briefPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("The Inbox has no brief. Briefs belong to projects."));
}

TEST_F(BriefFieldTest, HeadingsAndMarksAreStyled) {
    rig.store->setBrief(QStringLiteral("## Plans\n- item\n####### seven\n#nope"), project);
    open(project);
    auto* controller = window->findChild<BriefFieldController*>();
    ASSERT_NE(controller, nullptr);
    QTextDocument* doc = controller->textDocument();
    ASSERT_NE(doc, nullptr);
    const auto formatAt = [&](int block, int position) {
        const QTextBlock b = doc->findBlockByNumber(block);
        for (const QTextLayout::FormatRange& range : b.layout()->formats())
            if (position >= range.start && position < range.start + range.length)
                return range.format;
        return QTextCharFormat();
    };
    EXPECT_EQ(formatAt(0, 4).fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(formatAt(0, 0).foreground().color().isValid() && formatAt(0, 0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_TRUE(formatAt(1, 0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(1, 3).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(2, 0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(3, 0).hasProperty(QTextFormat::ForegroundBrush));
}

}  // namespace
}  // namespace qiro
