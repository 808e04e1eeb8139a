#pragma once
// The account menu: whether it shows, its highlight and the keys that move
// it, the anchor its panel hangs from, what each entry does, the panel's
// texts (progress, connection line, spend), and the keyboard shortcut sheet
// it opens. QML reads it as `AppModel.accountMenu` (the sidebar's account
// button, the account/ menu views, the shortcut sheet and Main.qml); the
// shell's key filter (AccountMenuKeys) hands it the main window's keys, the
// shell sets the actions of the entries it carries out, and the list keys
// stay off the list while it shows.
//
// It reads what it needs from the rest of the window (the filters panel, the
// main window, the local model's name, the hand-off server's state, the
// display calendar) from the features it is given, and opens settings and
// briefs itself; the entries the shell carries out (import, quit, ...) come
// through `setAccountMenuAction`.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the connection, the router settings and
// the activity log outlive it.

#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/AccountMenu/AccountTexts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QWindow;

namespace qiro {

class ActivityLog;
class Handoffs;
class Page;
class PageProjector;
class Preferences;
class RouterConnection;
class RouterSettings;
class SidePane;
class Store;
class TalkSession;
class ViewRequests;
class WindowState;

class AccountMenu final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_PROPERTY(bool accountMenuPresented READ accountMenuPresented NOTIFY accountMenuPresentedChanged)
    // The highlighted entry's case name ("settings", "briefs", ...) or "".
    Q_PROPERTY(QString accountMenuHighlight READ accountMenuHighlightName NOTIFY accountMenuHighlightChanged)
    Q_PROPERTY(QRectF accountMenuAnchor READ accountMenuAnchor WRITE setAccountMenuAnchor NOTIFY
                   accountMenuAnchorChanged)
    Q_PROPERTY(QString accountUserName READ accountUserName CONSTANT)
    Q_PROPERTY(bool shortcutsPresented READ shortcutsPresented WRITE setShortcutsPresented NOTIFY
                   shortcutsPresentedChanged)

public:
    // What the menu reads and opens of the rest of the window.
    struct Features {
        // Its filters panel closes as the menu opens.
        Page& page;
        // The calendar the month of the spend line is named in.
        PageProjector& projector;
        // The main window, whose keys alone the menu takes.
        WindowState& window;
        // The chosen local model.
        Preferences& preferences;
        // Whether hand-offs go to the Kiv server, and whether it is connected to OpenRouter.
        Handoffs& handoffs;
        TalkSession& talkSession;
        // Settings, its sections and briefs.
        ViewRequests& requests;
        SidePane& pane;
    };

    AccountMenu(Store& store, RouterConnection& connection, RouterSettings& router, ActivityLog& activity,
                Features features, QObject* parent);

    bool accountMenuPresented() const { return m_accountMenuPresented; }
    void setAccountMenuPresented(bool presented);
    const std::optional<AccountMenuItem>& accountMenuHighlight() const { return m_accountMenuHighlight; }
    void setAccountMenuHighlight(const std::optional<AccountMenuItem>& item);
    QRectF accountMenuAnchor() const { return m_accountMenuAnchor; }
    void setAccountMenuAnchor(const QRectF& anchor);
    const QString& accountUserName() const;
    bool shortcutsPresented() const { return m_shortcutsPresented; }
    void setShortcutsPresented(bool presented);

    // Opens the menu, or closes it when open.
    Q_INVOKABLE void toggleAccountMenu();
    // Closes it.
    Q_INVOKABLE void closeAccountMenu();
    // Closes the menu, then performs the entry on a later turn of the event loop.
    void chooseAccountMenuItem(AccountMenuItem item);
    Q_INVOKABLE void chooseAccountMenuItem(const QString& name);
    void performAccountMenuItem(AccountMenuItem item);
    // The entry's action, set by the model and the shell for the entries they
    // carry out (settings, the connection, briefs, import, export, backups,
    // What's new, quit); none does nothing.
    void setAccountMenuAction(AccountMenuItem item, std::function<void()> action);
    // A key of the main window while the menu is open: true when consumed.
    // `window` is the key's window; keys of other windows and keys while a
    // modal window shows are passed on.
    bool handleAccountMenuKey(int key, Qt::KeyboardModifiers modifiers, QWindow* window);
    // Hovering an entry's row or chip (`entered`) and leaving it.
    Q_INVOKABLE void hoverAccountMenuItem(const QString& name, bool entered);
    // The entries the panel shows: [{name, title, symbol, shortcut, trailing}].
    Q_INVOKABLE QVariantList accountMenuEntries() const;
    // The panel's texts: {userName, initial, progressText, done, total,
    // connectionLine, connectionState, monthText, spendText}.
    Q_INVOKABLE QVariantMap accountPanel() const;
    AccountConnection accountConnection() const;

Q_SIGNALS:
    void accountMenuPresentedChanged();
    void accountMenuHighlightChanged();
    void accountMenuAnchorChanged();
    void shortcutsPresentedChanged();
    // Something the panel shows may have changed.
    void accountPanelChanged();

private:
    QString accountMenuHighlightName() const;
    void moveAccountMenuHighlight(int step, const QList<AccountMenuItem>& visible);
    QList<AccountMenuItem> accountMenuVisibleItems() const;

    Store& m_store;
    RouterConnection& m_connection;
    RouterSettings& m_router;
    ActivityLog& m_activity;
    Features m_features;
    bool m_accountMenuPresented = false;
    std::optional<AccountMenuItem> m_accountMenuHighlight;
    QRectF m_accountMenuAnchor;
    bool m_shortcutsPresented = false;
    QHash<int, std::function<void()>> m_accountMenuActions;  // by AccountMenuItem
};

}  // namespace qiro
