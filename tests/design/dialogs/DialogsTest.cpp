// The kit's dialog: the sheet form's keys worked out from its buttons' roles,
// the order of a button's action and the closing, and the modal form's
// answers, buttons and placement.

#include "design/support/DesignTestSupport.h"

#include "QiroDesign/Controls/KivModal.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QScreen>
#include <QTimer>

#include <gmock/gmock.h>

namespace qiro {
namespace {

// One sheet per case, with Cancel and the listed other buttons; each button
// writes its name into `pressed` and whether the sheet was still open.
QByteArray sheetWith(const QByteArray& buttons) {
    return R"(
        property var pressed: []
        function note(name) { pressed = pressed.concat([name + (sheet.opened ? " open" : " closed")]) }
        KivDialogSheet {
            id: sheet
            objectName: "sheet"
            title: "Delete the section?"
            message: "Its tasks go with it."
            actions: [ )" + buttons + R"( ]
        })";
}

const QByteArray kCancel =
    R"(KivDialogButton { objectName: "cancel"; text: "Cancel"; role: KivButton.RoleCancel; onClicked: window.note("cancel") })";
const QByteArray kConfirm = R"(KivDialogButton { objectName: "confirm"; text: "Save"; onClicked: window.note("confirm") })";
const QByteArray kDestroy =
    R"(KivDialogButton { objectName: "destroy"; text: "Delete"; role: KivButton.RoleDestructive; onClicked: window.note("destroy") })";

struct ShortcutCase {
    const char* name;
    QByteArray buttons;
    int cancelKey;
    int confirmKey;
    int destroyKey;
    QStringList afterReturn;  // what Return pressed
    QStringList afterEscape;  // what Escape pressed (the sheet closes either way)
};

class DialogShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(DialogShortcuts, KeysFollowTheRolesOfAllButtons) {
    const ShortcutCase& c = GetParam();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        test::KitWindow w(sheetWith(c.buttons), {800, 600});
        ASSERT_TRUE(w.ready);
        QObject* sheet = w.object(QStringLiteral("sheet"));
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(test::eventually([&] { return sheet->property("opened").toBool(); }));
        auto keyOf = [&](const char* name) {
            QQuickItem* button = w.item(QString::fromLatin1(name));
            return button ? button->property("shortcutKey").toInt() : -1;
        };
        EXPECT_EQ(keyOf("cancel"), c.cancelKey);
        if (c.confirmKey >= 0) {
            EXPECT_EQ(keyOf("confirm"), c.confirmKey);
        }
        if (c.destroyKey >= 0) {
            EXPECT_EQ(keyOf("destroy"), c.destroyKey);
        }

        w.key(key);
        EXPECT_EQ(w.root->property("pressed").toStringList(), key == Qt::Key_Return ? c.afterReturn : c.afterEscape)
            << (key == Qt::Key_Return ? "Return" : "Escape");
        EXPECT_TRUE(test::eventually([&] { return !sheet->property("visible").toBool(); })) << "the sheet closes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogShortcuts,
    ::testing::Values(
        ShortcutCase{"cancel and destructive", kCancel + "," + kDestroy, Qt::Key_Return, -1, 0, {"cancel open"}, {}},
        ShortcutCase{"cancel and confirm", kCancel + "," + kConfirm, Qt::Key_Escape, Qt::Key_Return, -1,
                     {"confirm open"}, {"cancel open"}},
        ShortcutCase{"cancel, confirm and destructive", kCancel + "," + kConfirm + "," + kDestroy, Qt::Key_Return, 0,
                     0, {"cancel open"}, {}},
        ShortcutCase{"only cancel", kCancel, Qt::Key_Return, -1, -1, {"cancel open"}, {}}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) {
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST(DialogSheet, AButtonRunsItsActionThenClosesAndLooksFollowRoles) {
    test::KitWindow w(sheetWith(kCancel + "," + kConfirm + "," + kDestroy), {800, 600});
    ASSERT_TRUE(w.ready);
    QObject* sheet = w.object(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(test::eventually([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(w.item(QStringLiteral("destroy"))->property("kind").toInt(), 2) << "Destructive";
    EXPECT_EQ(w.item(QStringLiteral("cancel"))->property("kind").toInt(), 0) << "Quiet";
    EXPECT_EQ(w.item(QStringLiteral("confirm"))->property("kind").toInt(), 1) << "Filled";
    // No detail line in the sheet form: the message follows the title.
    EXPECT_FALSE(w.item(QStringLiteral("kivDialogDetail"))->isVisible());
    EXPECT_TRUE(w.item(QStringLiteral("kivDialogMessage"))->isVisible());

    w.click(w.item(QStringLiteral("destroy")));
    EXPECT_EQ(w.root->property("pressed").toStringList(), QStringList{QStringLiteral("destroy open")});
    EXPECT_TRUE(test::eventually([&] { return !sheet->property("visible").toBool(); }));
}

// The modal form: a window of its own, answered by index.
class ModalDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.ready); }

    // Runs the dialog and, once it shows, does `answer` to its window.
    template <typename Answer>
    int run(const QStringList& titles, Answer answer) {
        const int typeId = qmlTypeId("QiroDesign", 1, 0, "KivModal");
        KivModal* source = host.engine.singletonInstance<KivModal*>(typeId);
        QMetaObject::Connection connection = QObject::connect(source, &KivModal::shown, [&](QWindow* panel) {
            // Never hang the test: an unanswered dialog is noted and closed.
            QTimer::singleShot(5000, panel, [this, panel] {
                timedOut = true;
                panel->close();
            });
            QTimer::singleShot(0, panel, [&, panel] {
                lastPanel = qobject_cast<QQuickWindow*>(panel);
                EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
                EXPECT_TRUE(test::eventually([&] { return lastPanel->activeFocusItem() != nullptr; }));
                answer(*lastPanel);
            });
        });
        const int result = KivModal::run(host.engine, host.window, QStringLiteral("Delete the section?"),
                                         QStringLiteral("Its 12 tasks."), titles);
        QObject::disconnect(connection);
        EXPECT_FALSE(timedOut) << "the dialog was not answered";
        timedOut = false;
        return result;
    }

    static QQuickItem* find(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return nullptr;
    }
    static QQuickItem* button(QQuickWindow& panel, int index) {
        QQuickItem* found = find(panel.contentItem(), QStringLiteral("kivModalButton%1").arg(index));
        EXPECT_NE(found, nullptr) << index;
        return found;
    }

    test::KitWindow host{""};
    QPointer<QQuickWindow> lastPanel;
    bool timedOut = false;
};

TEST_F(ModalDialog, AnswersWithTheIndexOfThePressedTitle) {
    const QStringList titles{QStringLiteral("Cancel"), QStringLiteral("Keep tasks"),
                             QStringLiteral("Delete section and tasks")};
    EXPECT_EQ(run(titles, [](QQuickWindow& panel) { QTest::keyClick(&panel, Qt::Key_Return); }), 0);
    EXPECT_EQ(run(titles, [](QQuickWindow& panel) { QTest::keyClick(&panel, Qt::Key_Escape); }), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(run(titles,
                      [k](QQuickWindow& panel) {
                          QQuickItem* b = button(panel, k);
                          if (!b)
                              return;
                          QTest::mouseClick(&panel, Qt::LeftButton, {},
                                            b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
                      }),
                  k);
    }
    EXPECT_EQ(run(titles, [](QQuickWindow& panel) { panel.close(); }), 0) << "closing the window answers 0";
}

TEST_F(ModalDialog, ThePanelIsModalTransientAndDrawsItsButtonsByTitle) {
    bool checked = false;
    run({QStringLiteral("Delete all"), QStringLiteral("delete one"), QStringLiteral("Close")},
        [&](QQuickWindow& panel) {
            EXPECT_EQ(panel.modality(), Qt::ApplicationModal);
            EXPECT_EQ(panel.transientParent(), host.window);
            EXPECT_TRUE(panel.flags() & Qt::Dialog);
            // A first title beginning with "Delete" is red and still the cancel role.
            EXPECT_EQ(button(panel, 0)->property("kind").toInt(), 2);
            EXPECT_EQ(button(panel, 0)->property("role").toInt(), 1);
            EXPECT_EQ(button(panel, 1)->property("kind").toInt(), 0) << "the test is case-sensitive";
            EXPECT_EQ(button(panel, 2)->property("role").toInt(), 0);
            checked = true;
            QTest::keyClick(&panel, Qt::Key_Escape);
        });
    EXPECT_TRUE(checked);
}

// A new window starts a render thread and a graphics context, and the main
// thread waits for its first frame: a question or progress panel is made once
// and shown again for the next one, with that one's words, buttons and keys.
TEST_F(ModalDialog, TheNextQuestionIsDrawnInTheSameWindowAsNew) {
    QPointer<QQuickWindow> first;
    EXPECT_EQ(run({QStringLiteral("Cancel"), QStringLiteral("Import Copies")},
                  [&](QQuickWindow& panel) {
                      first = &panel;
                      QQuickItem* b = button(panel, 1);
                      if (b)
                          QTest::mouseClick(&panel, Qt::LeftButton, {},
                                            b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
                  }),
              1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    bool checked = false;
    EXPECT_EQ(run({QStringLiteral("Close")},
                  [&](QQuickWindow& panel) {
                      EXPECT_EQ(&panel, first.data()) << "a window was made anew";
                      EXPECT_EQ(panel.title(), QStringLiteral("Delete the section?"));
                      EXPECT_EQ(button(panel, 0)->property("text").toString(), QStringLiteral("Close"));
                      EXPECT_EQ(find(panel.contentItem(), QStringLiteral("kivModalButton1")), nullptr);
                      EXPECT_TRUE(test::eventually([&] { return button(panel, 0)->hasActiveFocus(); }))
                          << "the keys start on button 0 again";
                      checked = true;
                      QTest::keyClick(&panel, Qt::Key_Return);
                  }),
              0);
    EXPECT_TRUE(checked);

    // The progress panel too, not cancelled by the Cancel of its last use.
    QList<QWindow*> progress;
    const auto connection = QObject::connect(host.engine.singletonInstance<KivModal*>(qmlTypeId("QiroDesign", 1, 0, "KivModal")),
                                             &KivModal::progressShown, [&](QWindow* panel) { progress << panel; });
    for (const bool cancel : {true, false}) {
        int polls = 0;
        const bool done = KivModal::runProgress(
            host.engine, host.window, QStringLiteral("Importing"),
            [&] {
                ++polls;
                if (cancel && !progress.isEmpty())
                    QMetaObject::invokeMethod(progress.last(), "cancel");
                return KivModal::Progress{QStringLiteral("Reading the file\u2026"), 0.5, true, !cancel && polls > 20};
            },
            0);
        EXPECT_EQ(done, !cancel);
    }
    QObject::disconnect(connection);
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress.first(), progress.last()) << "a window was made anew";
}

TEST(ModalPlacement, CentredOverTheWindowAndKeptOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRect over;
        QSize size;
        QPoint origin;
    };
    const Case cases[] = {
        {"centred", {100, 100, 800, 600}, {440, 180}, {280, 310}},
        {"window partly off the right edge", {1700, 100, 800, 600}, {440, 180}, {1480, 310}},
        {"window partly above the top", {100, -500, 800, 600}, {440, 180}, {280, 0}},
        {"no window: centred on the screen", {}, {440, 180}, {740, 450}},
        {"larger than the screen", {100, 100, 800, 600}, {2000, 1200}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KivModal::centredPosition(c.over, c.size, screen), c.origin) << c.name;
}

}  // namespace
}  // namespace qiro
