#pragma once
// The account menu's keys: an event filter on the main window that, while the
// menu is open, hands each key to the application model first (Tab, the
// arrows, Return, Space, Escape) and swallows the keys it takes, so no field
// or window shortcut sees them. Keys of other windows never reach it.

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace qiro {

class AppModel;

class AccountMenuKeys final : public QObject {
public:
    AccountMenuKeys(QWindow& window, AppModel& model);
    ~AccountMenuKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    QPointer<AppModel> m_model;
};

}  // namespace qiro
