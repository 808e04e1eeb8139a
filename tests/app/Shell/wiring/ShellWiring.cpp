#include "Qiro/Page/Page.h"
#include "ShellWiring.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/WindowState/WindowState.h"

namespace qiro::test {

// A busy machine can take seconds to build a menu or a page; these bound a
// wait for a state, they are not the time the state should take.
constexpr int stateWaitMs = 30000;

void ShellWiring::SetUp() {
    returningUser();
}

void ShellWiring::startAt(QSize size) {
    shell = startShell();
    window = shell->mainWindow();
    ASSERT_NE(window, nullptr);
    if (size.isValid())
        window->resize(size);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    model = shell->model();
    store = shell->store();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->windowState()->isInteractive(); }, stateWaitMs));
    model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
}

QUuid ShellWiring::add(const QString& title, std::optional<QUuid> parent) {
    if (parent) {
        const std::optional<TaskItem> task = model->pageEdits()->addSubtask(title, *parent);
        return task ? task->id() : QUuid();
    }
    const std::optional<TaskItem> task = store->quickAdd(title);
    return task ? task->id() : QUuid();
}

QQuickItem* ShellWiring::top() const {
    QQuickItem* root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return root;
}

QQuickItem* ShellWiring::item(const QString& name) const {
    return findVisibleItem(top(), name);
}

QQuickItem* ShellWiring::waitFor(const QString& name) const {
    QQuickItem* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, stateWaitMs);
    return found;
}

bool ShellWiring::waitGone(const QString& name) const {
    return QTest::qWaitFor([&] { return item(name) == nullptr; }, stateWaitMs);
}

QQuickItem* ShellWiring::row(const QUuid& id) const {
    QQuickItem* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findTaskRow(top(), idText(id))) != nullptr; }, stateWaitMs);
    return found;
}

void ShellWiring::click(QQuickItem* target, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    ASSERT_NE(target, nullptr);
    // Still for three looks in a row: a pane or a menu may only now start to move.
    QPointF last(-1, -1);
    int still = 0;
    (void)QTest::qWaitFor([&] {
        const QPointF now = target->mapToScene(QPointF(0, 0));
        still = now == last ? still + 1 : 0;
        last = now;
        QTest::qWait(20);
        return still >= 3;
    });
    // Rows are clicked on their title, clear of the box at their left.
    const bool isRow = target->objectName() == QLatin1String("taskRow");
    const QPointF local = isRow ? QPointF(std::min(200.0, target->width() / 2), target->height() / 2)
                                : QPointF(target->width() / 2, target->height() / 2);
    QTest::mouseClick(window, button, modifiers, target->mapToScene(local).toPoint());
}

void ShellWiring::click(const QString& name, Qt::KeyboardModifiers modifiers) {
    QQuickItem* target = waitFor(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    click(target, modifiers);
}

void ShellWiring::key(int k, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window, Qt::Key(k), modifiers);
}

void ShellWiring::chooseMenuItem(const QString& name) {
    // As from the keyboard: a long menu scrolls its item into view.
    QQuickItem* target = waitFor(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    for (int i = 0; i < 40 && !target->hasActiveFocus(); ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(target->hasActiveFocus()) << name.toStdString();
    key(Qt::Key_Return);
}

void ShellWiring::openRowMenu(const QUuid& id) {
    QQuickItem* r = row(id);
    ASSERT_NE(r, nullptr);
    click(r, Qt::NoModifier, Qt::RightButton);
    ASSERT_NE(waitFor(QStringLiteral("taskRowMenuSurface")), nullptr);
}

QObject* ShellWiring::sheet(const QString& name) const {
    return window->findChild<QObject*>(name);
}

bool ShellWiring::sheetOpen(const QString& name) const {
    return QTest::qWaitFor(
        [&] {
            const QObject* found = sheet(name);
            return found && found->property("opened").toBool();
        },
        stateWaitMs);
}

bool ShellWiring::sheetClosed(const QString& name) const {
    return QTest::qWaitFor(
        [&] {
            const QObject* found = sheet(name);
            return found && !found->property("visible").toBool();
        },
        stateWaitMs);
}

}  // namespace qiro::test
