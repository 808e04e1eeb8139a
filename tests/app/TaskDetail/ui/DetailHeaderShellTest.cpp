// The detail header by keyboard and screen reader, in the real shell: a
// subtask opened from its row in Inbox shows the parent crumb, More, Close
// and (Kiv working on it) Stop; Tab and Shift+Tab from the title reach each,
// draw its focus ring, Space presses it, and assistive technology can press
// it. In the composer Tab moves on and Shift+Tab back, so the keyboard passes
// it both ways. The path's names show whole when they fit and are cut only
// when the line is too short. The field line's editor is an editable text a
// screen reader reads back.
// With QIRO_SHOTS_DIR set, the focused crumb and More are saved light and dark.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Store/Store.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

constexpr int kPatience = 5000;

class DetailHeaderShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1400, 900), kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        parent = store->quickAdd(QStringLiteral("Plan the garden"))->id();
        child = store->quickAdd(QStringLiteral("Order the seeds"), std::nullopt, parent)->id();
        model->handoffs()->storeHandoffDraft(child, HandoffDraft(QString(), QString(), model->uptime()));
    }
    // Menus live in the window's overlay.
    QQuickItem* shown(const QString& name) {
        QQuickItem* root = window->contentItem();
        return findVisibleItem(root->parentItem() ? root->parentItem() : root, name);
    }
    static QPoint centre(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Inbox from the sidebar, then a click on the subtask's title opens it.
    void openChild() {
        QQuickItem* inbox = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (inbox = shown(QStringLiteral("sidebarInbox"))) != nullptr; },
                                    kPatience));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(inbox));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return (row = findTaskRow(window->contentItem(), idText(child))) != nullptr;
        }, kPatience));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(test::findItem(row, QStringLiteral("rowTitle"))));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model->sidePane()->openTask() == child && shown(QStringLiteral("stopKiv")); }, kPatience));
        QTest::qWait(400);  // the pane's opening
    }
    QQuickItem* focused() const { return window->activeFocusItem(); }
    static qreal onScreenRight(QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); }
    // Tab (or Shift+Tab) at most 30 times until the focus is on `name`; the names met on the way.
    bool stepTo(const QString& name, bool forward, QStringList* met = nullptr) {
        for (int i = 0; i < 30; ++i) {
            if (forward)
                QTest::keyClick(window, Qt::Key_Tab);
            else
                QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            if (!focused())
                continue;
            if (met)
                met->append(focused()->objectName());
            if (focused()->objectName() == name)
                return true;
        }
        return false;
    }
    // The keyboard in the title, as a click there puts it.
    void focusTitle() {
        QQuickItem* title = shown(QStringLiteral("taskTitleInput"));
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(title));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && title->isAncestorOf(focused()); }, kPatience));
    }
    static bool ringShown(QQuickItem* button) {
        QQuickItem* ground = button->property("background").value<QQuickItem*>();
        return button->property("visualFocus").toBool() && ground && ground->isVisible() &&
               ground->property("border").value<QObject*>()->property("color").value<QColor>().alpha() > 0;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    QUuid parent;
    QUuid child;
};

TEST_F(DetailHeaderShellTest, TheKeysReachTheCrumbMoreCloseAndStopAndSpacePressesThem) {
    ASSERT_NO_FATAL_FAILURE(openChild());

    // Back from the title: Close, More and the parent crumb, each with its ring.
    ASSERT_NO_FATAL_FAILURE(focusTitle());
    QStringList met;
    ASSERT_TRUE(stepTo(QStringLiteral("detailClose"), false, &met)) << "met " << met.join(u',').toStdString();
    EXPECT_TRUE(ringShown(focused()));
    ASSERT_TRUE(stepTo(QStringLiteral("moreButton"), false, &met)) << "met " << met.join(u',').toStdString();
    EXPECT_TRUE(ringShown(focused()));
    shoot(*shell, QStringLiteral("detail-more-focused"));
    // Space opens the More menu, which ends with Activity; Escape closes it.
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("menu_activity")) != nullptr; }, kPatience));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("menu_activity")) == nullptr; }, kPatience));
    ASSERT_EQ(model->sidePane()->openTask(), child) << "Escape closed the menu, not the pane";

    // Forward from the title: Stop, and Space takes the task back from Kiv.
    ASSERT_NO_FATAL_FAILURE(focusTitle());
    met.clear();
    ASSERT_TRUE(stepTo(QStringLiteral("stopKiv"), true, &met)) << "met " << met.join(u',').toStdString();
    EXPECT_TRUE(ringShown(focused()));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->handoffs()->handoffDraft(child)->isOpen(); }, kPatience));

    // The parent crumb: Space opens the parent in the pane.
    ASSERT_NO_FATAL_FAILURE(focusTitle());
    met.clear();
    ASSERT_TRUE(stepTo(QStringLiteral("parentCrumb"), false, &met)) << "met " << met.join(u',').toStdString();
    EXPECT_TRUE(ringShown(focused()));
    shoot(*shell, QStringLiteral("detail-crumb-focused"));
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == parent; }, kPatience));
}

TEST_F(DetailHeaderShellTest, AssistiveTechnologyCanPressTheChipCrumbMoreCloseAndStop) {
    ASSERT_NO_FATAL_FAILURE(openChild());
    struct Active {
        Active() { QAccessible::setActive(true); }
        ~Active() { QAccessible::setActive(false); }
    } active;
    const auto press = [&](const QString& name, const QString& label) {
        QQuickItem* item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        ASSERT_TRUE(element && element->actionInterface()) << name.toStdString();
        EXPECT_EQ(element->text(QAccessible::Name), label);
        EXPECT_TRUE(element->state().focusable) << name.toStdString();
        ASSERT_TRUE(element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << name.toStdString();
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // One press opens the project chip's menu (a second would close it again).
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("projectChip"), QStringLiteral("Project: Inbox")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("projectChip"))->property("open").toBool(); },
                                kPatience));
    QTest::qWait(50);
    EXPECT_TRUE(shown(QStringLiteral("projectChip"))->property("open").toBool()) << "pressed once, not twice";
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("projectChip"))->property("open").toBool(); },
                                kPatience));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("detailClose"), QStringLiteral("Close")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->sidePane()->openTask(); }, kPatience)) << "Close closes the pane";
    ASSERT_NO_FATAL_FAILURE(openChild());
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("moreButton"), QStringLiteral("More")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("menu_activity")) != nullptr; }, kPatience));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("menu_activity")) == nullptr; }, kPatience));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("stopKiv"), QStringLiteral("Stop Kiv")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->handoffs()->handoffDraft(child)->isOpen(); }, kPatience));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("parentCrumb"), QStringLiteral("Parent task: Plan the garden")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == parent; }, kPatience));
}

// The project chip is read out with the project's name, whichever it is.
TEST_F(DetailHeaderShellTest, TheProjectChipIsReadWithItsProjectsName) {
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    const QUuid dig = store->addTask(QStringLiteral("Dig the beds"), garden, std::nullopt, Priority::p4, {}).id();
    struct Active {
        Active() { QAccessible::setActive(true); }
        ~Active() { QAccessible::setActive(false); }
    } active;
    const std::pair<QUuid, QString> cases[] = {
        {parent, QStringLiteral("Project: Inbox")},
        {dig, QStringLiteral("Project: Garden")},
    };
    for (const auto& [task, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        model->sidePane()->openTaskInPane(task);
        QQuickItem* chip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            chip = shown(QStringLiteral("projectChip"));
            return chip && chip->property("text").toString() == name.mid(9);
        }, kPatience));
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(chip);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->text(QAccessible::Name), name);
    }
}

TEST_F(DetailHeaderShellTest, TheKeyboardPassesTheComposerBothWays) {
    ASSERT_NO_FATAL_FAILURE(openChild());
    QQuickItem* composer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (composer = shown(QStringLiteral("composerField"))) != nullptr; },
                                kPatience));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(composer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer->hasActiveFocus(); }, kPatience));
    QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem* afterTab = focused();
    ASSERT_NE(afterTab, nullptr);
    ASSERT_NE(afterTab, composer);

    // Back from the control after it: the composer, then on past it.
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(composer->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(composer->hasActiveFocus());
    EXPECT_NE(focused(), afterTab) << "Shift+Tab in the composer went on to "
                                   << (focused() ? focused()->objectName().toStdString() : "");
}

// The path names the task's project, section and parent: whole while the
// pane's line holds them, cut (with the whole path in a tag) only when not.
TEST_F(DetailHeaderShellTest, ThePathsNamesShowWholeWhenTheyFit) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QUuid garden = store->addSection(home, QStringLiteral("Garden"))->id;
    const QUuid gate = store->addTask(QStringLiteral("Fix the gate"), home, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store->moveTaskToSection(gate, garden, 0));
    const QUuid hinge = store->quickAdd(QStringLiteral("Oil the hinge"), home, gate)->id();
    model->sidePane()->openTaskInPane(hinge);
    QQuickItem* crumbs = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (crumbs = shown(QStringLiteral("detailCrumbs"))) != nullptr; }, kPatience));
    QTest::qWait(400);  // the pane's opening
    QQuickItem* chip = shown(QStringLiteral("projectChip"));
    QQuickItem* section = shown(QStringLiteral("sectionCrumb"));
    QQuickItem* crumb = shown(QStringLiteral("parentCrumb"));
    ASSERT_TRUE(chip && section && crumb);
    QQuickItem* line = crumbs->parentItem();
    const auto cut = [](QQuickItem* item) { return item->width() + 0.01 < item->implicitWidth(); };
    EXPECT_FALSE(cut(chip)) << chip->width() << " of " << chip->implicitWidth();
    EXPECT_FALSE(cut(section)) << section->width() << " of " << section->implicitWidth();
    EXPECT_FALSE(section->property("truncated").toBool());
    EXPECT_FALSE(cut(crumb)) << crumb->width() << " of " << crumb->implicitWidth();
    EXPECT_FALSE(line->property("elided").toBool());
    shoot(*shell, QStringLiteral("detail-path-whole"));

    // Long names in a narrow window: cut, the whole path in the tag.
    store->renameProject(home, QStringLiteral("Home and everything around the old farmhouse"));
    store->renameSection(garden, QStringLiteral("Garden, orchard and the long hedge by the road"));
    window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->property("elided").toBool(); }, kPatience));
    EXPECT_TRUE(cut(chip) || cut(section));
    EXPECT_LE(onScreenRight(section), onScreenRight(crumbs) + 0.5) << "the names stay inside the line";
    shoot(*shell, QStringLiteral("detail-path-cut"));
}

// A long parent takes the line's room: whole while the line holds it (no
// cap of its own), else cut to all that is left, with the whole path in the
// tag; a short project name stays whole.
TEST_F(DetailHeaderShellTest, ALongParentTakesTheLinesRoom) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QUuid gate = store->addTask(QStringLiteral("Fix the gate by the road, the latch"),
                                      home, std::nullopt, Priority::p4, {}).id();
    const QUuid hinge = store->quickAdd(QStringLiteral("Oil the hinge"), home, gate)->id();
    model->sidePane()->openTaskInPane(hinge);
    QQuickItem* crumbs = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (crumbs = shown(QStringLiteral("detailCrumbs"))) != nullptr; }, kPatience));
    QTest::qWait(400);  // the pane's opening
    QQuickItem* chip = shown(QStringLiteral("projectChip"));
    QQuickItem* crumb = shown(QStringLiteral("parentCrumb"));
    ASSERT_TRUE(chip && crumb);
    QQuickItem* line = crumbs->parentItem();
    ASSERT_GT(crumb->implicitWidth(), 190) << "a parent longer than a short crumb";
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumb->width() + 0.01 >= crumb->implicitWidth(); }, kPatience))
        << crumb->width() << " of " << crumb->implicitWidth() << " in a line " << crumbs->width() << " wide";
    EXPECT_FALSE(line->property("elided").toBool());

    // A longer parent than the line holds: cut to the room that is left.
    store->update(gate, [](TaskItem& t) {
        t.setContent(QStringLiteral("Fix the gate by the road, the hinges, the latch, the paint, the post that leans, "
                                    "the hedge beside it and the path up to the door of the old barn"));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->property("elided").toBool(); }, kPatience));
    EXPECT_LT(crumb->width() + 0.01, crumb->implicitWidth());
    EXPECT_NEAR(onScreenRight(crumb), onScreenRight(crumbs) - crumbs->property("rightPadding").toReal(), 1.5)
        << "the cut parent uses the room that is left";
    EXPECT_GE(chip->width() + 0.01, chip->implicitWidth()) << "a short project name stays whole";
}

// A screen reader reads back what was typed into the field line, also one
// that starts while the line is already open.
TEST_F(DetailHeaderShellTest, TheFieldLinesEditorIsAnEditableTextAScreenReaderReads) {
    struct Active {
        ~Active() { QAccessible::setActive(false); }
    } active;
    ASSERT_NO_FATAL_FAILURE(openChild());
    QQuickItem* rest = shown(QStringLiteral("fieldRestLine"));
    ASSERT_NE(rest, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(rest));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = shown(QStringLiteral("fieldLineField"))) != nullptr; }, kPatience));
    QQuickItem* edit = test::findItem(field, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasActiveFocus(); }, kPatience));
    for (const QChar c : QStringLiteral("tomorrow p2"))
        QTest::keyClick(window, c.toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->property("text").toString() == QStringLiteral("tomorrow p2"); },
                                kPatience));

    QAccessible::setActive(true);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = element->textInterface();
    ASSERT_NE(text, nullptr) << "no text interface: a screen reader cannot read what was typed";
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("tomorrow p2"));
    EXPECT_TRUE(element->state().focused);
}

}  // namespace
}  // namespace qiro::test
