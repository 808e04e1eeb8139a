#pragma once
// The account menu's keys: an event filter on the main window that, while the
// menu is open, hands each key to the menu first (Tab, the arrows, Return,
// Space, Escape) and swallows the keys it takes, so no field or window
// shortcut sees them. Keys of other windows never reach it.

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace qiro {

class AccountMenu;

class AccountMenuKeys final : public QObject {
public:
    AccountMenuKeys(QWindow& window, AccountMenu& menu);
    ~AccountMenuKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    QPointer<AccountMenu> m_menu;
};

}  // namespace qiro
