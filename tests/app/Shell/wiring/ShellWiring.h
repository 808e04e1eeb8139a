#pragma once
// The real shell as main() builds it (real services, the real Main.qml, fake
// platform services), a returning user on the Inbox, and the verbs a person
// uses on it: click, right-click, keys, wait for an item by its name.

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/IdText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

namespace qiro::test {

// The verbs are public: the tables of cases call them on the fixture.
class ShellWiring : public ShellFixture {
protected:
    void SetUp() override;

public:
    // Starts the shell in a window of that size (the default one when empty).
    void startAt(QSize size = {});

    // A task in the Inbox (or under `parent`); its id.
    QUuid add(const QString& title, std::optional<QUuid> parent = std::nullopt);
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // The window's top item: the content and the overlay of pop-ups below it.
    QQuickItem* top() const;
    // The first visible item of that name, pop-ups included; null if none.
    QQuickItem* item(const QString& name) const;
    QQuickItem* waitFor(const QString& name) const;
    bool waitGone(const QString& name) const;
    // The visible row of the task, waited for.
    QQuickItem* row(const QUuid& id) const;

    // A click at the item's centre once it holds still (menus slide into place).
    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
    void click(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Chooses the item of the open menu with the arrow keys and Return.
    void chooseMenuItem(const QString& name);
    // Opens a row's menu with a right-click.
    void openRowMenu(const QUuid& id);
    // A dialog sheet of the window by its name (a pop-up, not an item);
    // waits until it is open, or closed.
    QObject* sheet(const QString& name) const;
    bool sheetOpen(const QString& name) const;
    bool sheetClosed(const QString& name) const;

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
};

}  // namespace qiro::test
