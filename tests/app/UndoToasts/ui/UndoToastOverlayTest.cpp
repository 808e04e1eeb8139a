// The undo toast overlay in an offscreen window over a real model: what the
// card shows and where, its Undo button, its announcement, and Ctrl+Z going
// to a text field first and to the model's undo manager otherwise. With
// QIRO_SHOTS_DIR set, the window is saved as PNGs in light and dark, with and
// without the assistant sheet's clearance.

#include "app/support/AppTestSupport.h"
#include "Qiro/Preferences/Preferences.h"
#include "app/support/FakePlatform.h"
#include "app/support/ModelRig.h"

#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Platform/AccessibleAlert.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/UndoKeyRouter.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/WindowState/WindowState.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gmock/gmock.h>
#include <QSet>
#include <QRectF>
#include <QUrl>

namespace qiro {
namespace {

using test::findItem;

// Long enough for a loaded machine: card motion runs on the wall clock, and
// eight engineers' builds can stretch a 0.18 s slide to seconds.
constexpr int kPatience = 20000;
using test::ModelRig;

class UndoToastOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        openWindow(900);
    }
    void TearDown() override {
        router.reset();
        window.reset();
    }

    void openWindow(int width) {
        router.reset();
        window.reset();
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro
Window {
    width: %1
    height: 560
    color: Tokens.pageBg
    TextField {
        objectName: "field"
        x: 32; y: 32; width: 320
        placeholderText: "Search"
    }
    Column {
        x: 32; y: 96; spacing: 10
        Repeater {
            model: ["Call Mom about Sunday", "Renew the passport", "Water the tomatoes"]
            Text { text: modelData; color: Tokens.textPrimary; font.pixelSize: Tokens.fontSizeRow }
        }
    }
    // Where the assistant sheet would be: the room the model keeps free.
    Rectangle {
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        height: AppModel.sidePane.sheetClearance
        color: Tokens.sidebarBg
    }
    UndoToastOverlay { objectName: "overlay"; anchors.fill: parent }
})")
                              .arg(width)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/ToastWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        ASSERT_TRUE(window);
        // The accessibility layer announces nothing without a screen reader:
        // the test listens to what the overlay hands it.
        auto* alert = engine->singletonInstance<AccessibleAlert*>(qmlTypeId("Qiro", 1, 0, "AccessibleAlert"));
        ASSERT_NE(alert, nullptr);
        QObject::connect(alert, &AccessibleAlert::posted, [this](QQuickItem* item) { alerts << item; });
        router = std::make_unique<UndoKeyRouter>(*window, *model.undoToasts()->undoManager());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        overlay = findItem(window->contentItem(), QStringLiteral("overlay"));
        ASSERT_NE(overlay, nullptr);
    }

    QQuickItem* card() const { return findItem(window->contentItem(), QStringLiteral("undoToastCard")); }
    QQuickItem* cardPart(const char* name) const {
        QQuickItem* c = card();
        return c ? findItem(c, QString::fromLatin1(name)) : nullptr;
    }
    // The card's resting place once its entrance is over.
    bool settled() const {
        QQuickItem* c = card();
        return c && c->property("away").toReal() == 0;
    }
    void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void saveShot(const QString& name) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    ModelRig rig;
    AppModel& model = *rig.model;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<UndoKeyRouter> router;
    QQuickItem* overlay = nullptr;
    QList<QQuickItem*> alerts;
};

TEST_F(UndoToastOverlayTest, ADeletionShowsTheToastAndItsUndoBringsTheTaskBack) {
    const QUuid task = rig.addTask(QStringLiteral("Call Mom about Sunday"));
    EXPECT_EQ(card(), nullptr);
    model.deletion()->deleteTasks(QSet<QUuid>{task});
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    EXPECT_EQ(cardPart("undoToastText")->property("text").toString(),
              QStringLiteral("Deleted \u201CCall Mom about Sunday\u201D"));
    QQuickItem* button = cardPart("undoToastButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());

    click(button);
    EXPECT_TRUE(rig.exists(task));
    EXPECT_FALSE(model.undoToasts()->undoToast());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card() == nullptr; }, kPatience));
}

TEST_F(UndoToastOverlayTest, TheCardSitsAtTheBottomCentreAndIsAnnouncedOnce) {
    model.undoToasts()->showUndoToast(QStringLiteral("Moved to Errands"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    QQuickItem* c = card();
    const QRectF frame = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
    EXPECT_NEAR(frame.center().x(), window->width() / 2.0, 1);
    EXPECT_NEAR(frame.bottom(), window->height() - Tokens::toastBottomInset(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 1; }, kPatience));
    EXPECT_EQ(alerts.first(), c);

    // Pixels: the card's fill and its border are the kit's surface and hairline, in both appearances.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        tokens(*engine)->setDark(dark);
        const QImage frameImage = window->grabWindow();
        const QPoint inside(int(frame.right()) - 4, int(frame.center().y()));
        const QPoint edge(int(frame.center().x()), int(frame.bottom()) - 1);
        EXPECT_EQ(frameImage.pixelColor(inside).rgb(), Tokens::theme(Tokens::Theme::Surface, dark).rgb());
        EXPECT_EQ(frameImage.pixelColor(edge).rgb(), Tokens::theme(Tokens::Theme::Hairline, dark).rgb());
    }
}

TEST_F(UndoToastOverlayTest, ANoticeHasNoButtonAndNoGapForOne) {
    model.undoToasts()->showUndoToast(QStringLiteral("That time is now occupied. Draw another block."), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    EXPECT_FALSE(cardPart("undoToastButton")->isVisible());
    EXPECT_NEAR(card()->width(), cardPart("undoToastText")->width() + 2 * Tokens::toastPaddingH(), 1);
}

TEST_F(UndoToastOverlayTest, ALongTextIsCutInTheMiddleOnOneLineAtTheWidestCard) {
    const QString title = QStringLiteral("Write the quarterly report for the board with every figure from the "
                                         "finance team and the notes from Tuesday's planning meeting");
    model.undoToasts()->showUndoToast(QStringLiteral("Deleted \u201C%1\u201D").arg(title), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    QQuickItem* text = cardPart("undoToastText");
    EXPECT_TRUE(text->property("truncated").toBool());
    EXPECT_EQ(text->property("lineCount").toInt(), 1);
    EXPECT_NEAR(card()->width(), Tokens::toastMaxWidth(), 0.5);
    saveShot(QStringLiteral("toast-long"));

    openWindow(400);  // narrower than 520 plus both side insets
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    EXPECT_NEAR(card()->width(), 400 - 2 * Tokens::toastSideInset(), 0.5);
}

// A notice (no Undo) is a sentence to read whole: wider than the card, it
// wraps instead of losing its middle.
TEST_F(UndoToastOverlayTest, ALongNoticeWrapsAndIsReadWhole) {
    model.undoToasts()->showUndoToast(QStringLiteral("Still not saved. Free some space or check the folder's permissions, then try "
                                                     "again before you quit, so nothing is lost."),
                                      false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    QQuickItem* text = cardPart("undoToastText");
    EXPECT_FALSE(text->property("truncated").toBool());
    EXPECT_EQ(text->property("lineCount").toInt(), 2);
    EXPECT_NEAR(card()->width(), Tokens::toastMaxWidth(), 0.5);
    EXPECT_GE(card()->height(), text->height() + 2 * Tokens::toastPaddingV() - 0.5) << "the card holds both lines";
    saveShot(QStringLiteral("toast-long-notice"));
}

TEST_F(UndoToastOverlayTest, TheTextScalesWithTheOwnersTextSize) {
    model.undoToasts()->showUndoToast(QStringLiteral("Renamed"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card() != nullptr; }, kPatience));
    EXPECT_DOUBLE_EQ(cardPart("undoToastText")->property("font").value<QFont>().pixelSize(), 12);
    overlay->setProperty("textScale", 2.25);
    EXPECT_EQ(cardPart("undoToastText")->property("font").value<QFont>().pixelSize(), 27);
}

TEST_F(UndoToastOverlayTest, TheCardRisesAboveTheAssistantSheet) {
    model.undoToasts()->showUndoToast(QStringLiteral("Added \u201CBuy milk\u201D"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    const qreal low = card()->y();
    model.sidePane()->setSheetHeight(220);
    rig.advance(0.28);
    EXPECT_NEAR(low - card()->y(), 220, 0.5);
}

TEST_F(UndoToastOverlayTest, ANewToastWithTheSameTextIsANewCardAnnouncedAgain) {
    model.undoToasts()->showUndoToast(QStringLiteral("Deleted 3 tasks"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
    QPointer<QQuickItem> first = card();
    model.undoToasts()->showUndoToast(QStringLiteral("Deleted 3 tasks"), true);
    EXPECT_TRUE(first->property("leaving").toBool()) << "the old card leaves";
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && card() != first; }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }, kPatience));  // and goes
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, kPatience));
}

TEST_F(UndoToastOverlayTest, WithReducedMotionTheCardOnlyFades) {
    model.windowState()->setReduceMotion(true);
    model.undoToasts()->showUndoToast(QStringLiteral("Moved"), true);
    ASSERT_NE(card(), nullptr);
    const qreal rest = window->height() - Tokens::toastBottomInset() - card()->height();
    EXPECT_NEAR(card()->y(), rest, 0.5) << "in place from its first frame";
    EXPECT_LT(card()->opacity(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card()->opacity() == 1.0; }, kPatience));
}

TEST_F(UndoToastOverlayTest, CtrlZUndoesTheFocusedFieldsTypingFirstThenTheLastChange) {
    const QUuid task = rig.addTask(QStringLiteral("Renew the passport"));
    model.deletion()->deleteTasks(QSet<QUuid>{task});
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QQuickItem* field = findItem(window->contentItem(), QStringLiteral("field"));
    field->forceActiveFocus();
    for (const char letter : {'p', 'a', 's', 's'})
        QTest::keyClick(window.get(), letter);
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("pass"));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), QString()) << "the field's own typing first";
    EXPECT_FALSE(rig.exists(task));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(rig.exists(task)) << "a field with nothing to undo lets the key through";

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("pass")) << "the field redoes first too";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(rig.exists(task));

    field->setFocus(false);  // away from any field
    ASSERT_NE(window->activeFocusItem(), field);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(rig.exists(task));
}

// A field hidden while it holds the keyboard (a closed editor) keeps its
// typing, but Ctrl+Z and Ctrl+Shift+Z pass it by to the last change.
TEST_F(UndoToastOverlayTest, AHiddenFieldDoesNotTakeTheUndoKeys) {
    const QUuid task = rig.addTask(QStringLiteral("Renew the passport"));
    model.deletion()->deleteTasks(QSet<QUuid>{task});
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QQuickItem* field = findItem(window->contentItem(), QStringLiteral("field"));
    field->forceActiveFocus();
    for (const char letter : {'p', 'a', 's', 's'})
        QTest::keyClick(window.get(), letter);
    field->setVisible(false);
    ASSERT_EQ(window->activeFocusItem(), field);
    ASSERT_TRUE(field->property("canUndo").toBool());

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(rig.exists(task));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("pass"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(rig.exists(task));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("pass"));
}

TEST_F(UndoToastOverlayTest, Screenshots) {
    const QUuid task = rig.addTask(QStringLiteral("Call Mom about Sunday"));
    for (const bool dark : {false, true}) {
        tokens(*engine)->setDark(dark);
        const QString appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
        model.sidePane()->setSheetHeight(0);
        rig.advance(0.28);
        if (rig.exists(task))
            model.deletion()->deleteTasks(QSet<QUuid>{task});
        else
            model.undoToasts()->undo();
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kPatience));
        saveShot(QStringLiteral("toast-%1").arg(appearance));
        model.sidePane()->setSheetHeight(240);
        rig.advance(0.28);
        saveShot(QStringLiteral("toast-%1-sheet").arg(appearance));
        EXPECT_TRUE(card()->isVisible());
    }
}

// The shell builds the model, gives it to its engine and lays the overlay over the window.
TEST(UndoToastInTheShell, TheMainWindowCarriesTheOverlayOverTheShellsModel) {
    QTemporaryDir scratch;
    test::ScopedEnv store("QIRO_STORE", QFile::encodeName(scratch.filePath(QStringLiteral("store.json"))));
    // The shell prepares its settings file: in the scratch folder, not the owner's.
    test::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    test::FakePlatform fakes;
    AppShell shell(LaunchOptions{}, fakes.services(Instant::fromDateTime(QDateTime::currentDateTimeUtc())));
    shell.start();
    ASSERT_NE(shell.model(), nullptr);
    QQuickWindow* window = shell.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(shell.model()->windowState()->mainWindow(), window);
    EXPECT_EQ(shell.model()->preferences()->file(), scratch.filePath(QStringLiteral("store.views.json")));
    EXPECT_NE(findItem(window->contentItem(), QStringLiteral("undoToastOverlay")), nullptr);
    shell.model()->undoToasts()->showUndoToast(QStringLiteral("Hello"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(window->contentItem(), QStringLiteral("undoToastCard")) != nullptr; }, kPatience));
}

}  // namespace
}  // namespace qiro
