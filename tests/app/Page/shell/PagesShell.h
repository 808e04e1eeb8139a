#pragma once
// The main window as main() builds it, on a returning user's store, with
// verbs for what a person does on a page: click the sidebar, press keys,
// right-click a row, hover, scroll; and reads of where things are on screen.

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/WindowState/WindowState.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <QRectF>

namespace qiro::test {

class PagesShell : public ShellFixture {
protected:
    void SetUp() override {
        returningUser();
        shell = startShell();
        window = shell->mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        model = shell->model();
        store = shell->store();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->windowState()->isInteractive(); }, 5000));
    }

    // The first visible item of that name, pop-ups included.
    QQuickItem* item(const QString& name) const {
        QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem();
        return findVisibleItem(root, name);
    }
    QQuickItem* waitFor(const QString& name) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, 5000);
        return found;
    }
    static QRectF onScreen(const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
    // Runs frames until the window's layout, pop-ups and reused rows hold still.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            window->grabWindow();
        }
    }
    // Waits until `it` holds still on screen (a pane slides in, a menu moves into place).
    void waitStill(const QQuickItem* it) {
        // Animations run on the clock: sample a few frames apart.
        QRectF last;
        (void)QTest::qWaitFor([&] {
            QTest::qWait(50);
            settle();
            const QRectF now = onScreen(it);
            const bool still = now == last;
            last = now;
            return still;
        }, 5000);
    }
    void click(QQuickItem* it, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(it, nullptr);
        waitStill(it);
        QTest::mouseClick(window, button, Qt::NoModifier, onScreen(it).center().toPoint());
        settle();
    }
    void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        settle();
        QTest::mouseClick(window, button, Qt::NoModifier, at);
        settle();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window, Qt::Key(k), mods);
        settle();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        settle();
    }
    // Opens a page from the sidebar, as a person does.
    void go(const QString& sidebarItem) {
        click(waitFor(sidebarItem));
    }

    // Open tasks in the Inbox (or `project`), titled "<prefix> 1" upwards.
    QList<QUuid> addTasks(int count, const QString& prefix = QStringLiteral("Task"),
                          std::optional<QUuid> project = std::nullopt) {
        QList<QUuid> ids;
        for (int i = 1; i <= count; ++i)
            ids << store->addTask(prefix + u' ' + QString::number(i), project.value_or(store->inbox().id),
                                  std::nullopt, Priority::p4, {})
                       .id();
        return ids;
    }
    // The visible row of a task, none while the list has not made it.
    QQuickItem* row(const QUuid& id) const {
        QQuickItem* found = nullptr;
        const QString text = idText(id);
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (found || !it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("taskRow") && it->property("taskID").toString() == text) {
                found = it;
                return;
            }
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return found;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
};

}  // namespace qiro::test
