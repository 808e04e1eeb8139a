// The account menu: opening, closing, the highlight and its keys, what each
// entry does and the panel's texts.

#include "Qiro/AccountMenu/AccountMenu.h"

#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "Qiro/Platform/AppUpdates.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/Store/Store.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace qiro {

AccountMenu::AccountMenu(Store& store, RouterConnection& connection, RouterSettings& router, ActivityLog& activity,
                         Features features, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_connection(connection),
      m_router(router),
      m_activity(activity),
      m_features(features) {
    // What the panel shows.
    for (auto signal : {&RouterConnection::hasRouterKeyChanged, &RouterConnection::openRouterConnectedChanged})
        connect(&m_connection, signal, this, &AccountMenu::accountPanelChanged);
    connect(&m_router, &RouterSettings::routerOnlineChanged, this, &AccountMenu::accountPanelChanged);
    connect(&m_store, &Store::snapshotChanged, this, &AccountMenu::accountPanelChanged);
}

// MARK: Fields

void AccountMenu::setAccountMenuPresented(bool presented) {
    if (m_accountMenuPresented == presented)
        return;
    m_accountMenuPresented = presented;
    Q_EMIT accountMenuPresentedChanged();
}

void AccountMenu::setAccountMenuHighlight(const std::optional<AccountMenuItem>& item) {
    if (m_accountMenuHighlight == item)
        return;
    m_accountMenuHighlight = item;
    Q_EMIT accountMenuHighlightChanged();
}

QString AccountMenu::accountMenuHighlightName() const {
    return m_accountMenuHighlight ? AccountMenuItems::name(*m_accountMenuHighlight) : QString();
}

void AccountMenu::setAccountMenuAnchor(const QRectF& anchor) {
    if (m_accountMenuAnchor == anchor)
        return;
    m_accountMenuAnchor = anchor;
    Q_EMIT accountMenuAnchorChanged();
}

const QString& AccountMenu::accountUserName() const {
    return AccountTexts::accountUserName();
}

void AccountMenu::setShortcutsPresented(bool presented) {
    if (m_shortcutsPresented == presented)
        return;
    m_shortcutsPresented = presented;
    Q_EMIT shortcutsPresentedChanged();
}

// MARK: Opening and closing

void AccountMenu::toggleAccountMenu() {
    if (m_accountMenuPresented) {
        closeAccountMenu();
        return;
    }
    if (m_features.page.filtersPresented())
        m_features.page.setFiltersPresented(false);
    setAccountMenuHighlight(std::nullopt);
    setAccountMenuPresented(true);
    // The panel's network watch lives exactly while it shows.
    m_router.watchRouter(RouterSettings::Watcher::accountMenu);
}

void AccountMenu::closeAccountMenu() {
    if (m_accountMenuPresented) {
        setAccountMenuPresented(false);
        m_router.unwatchRouter(RouterSettings::Watcher::accountMenu);
    }
    if (m_accountMenuHighlight)
        setAccountMenuHighlight(std::nullopt);
}

void AccountMenu::chooseAccountMenuItem(AccountMenuItem item) {
    closeAccountMenu();
    QPointer<AccountMenu> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, item] {
            if (self)
                self->performAccountMenuItem(item);
        },
        Qt::QueuedConnection);
}

void AccountMenu::chooseAccountMenuItem(const QString& name) {
    if (const std::optional<AccountMenuItem> item = AccountMenuItems::itemNamed(name))
        chooseAccountMenuItem(*item);
}

void AccountMenu::setAccountMenuAction(AccountMenuItem item, std::function<void()> action) {
    m_accountMenuActions.insert(static_cast<int>(item), std::move(action));
}

void AccountMenu::performAccountMenuItem(AccountMenuItem item) {
    switch (item) {
    case AccountMenuItem::activity: m_activity.setActivityScope(ActivityScope::all().text()); return;
    case AccountMenuItem::shortcuts: setShortcutsPresented(true); return;
    case AccountMenuItem::restartToUpdate:
        // The package manager updates the program: nothing is downloaded or run here.
        return;
    case AccountMenuItem::settings: m_features.requests.openSettingsSection(std::nullopt); return;
    case AccountMenuItem::connection: m_features.pane.showSettingsPane(); return;
    case AccountMenuItem::access: m_features.requests.openSettingsSection(SettingsSection::access); return;
    case AccountMenuItem::aboutMe: m_features.requests.openSettingsSection(SettingsSection::aboutMe); return;
    case AccountMenuItem::briefs: m_features.pane.openBriefs(); return;
    case AccountMenuItem::importFile:
    case AccountMenuItem::exportData:
    case AccountMenuItem::backups:
    case AccountMenuItem::whatsNew:
    case AccountMenuItem::quit: break;
    }
    const auto it = m_accountMenuActions.constFind(static_cast<int>(item));
    if (it != m_accountMenuActions.constEnd() && *it)
        (*it)();
}

// MARK: Keys and the highlight

QList<AccountMenuItem> AccountMenu::accountMenuVisibleItems() const {
    return AccountMenuItems::visibleItems(AppUpdates::shared().canRestart());
}

void AccountMenu::moveAccountMenuHighlight(int step, const QList<AccountMenuItem>& visible) {
    setAccountMenuHighlight(AccountMenuItems::movedHighlight(m_accountMenuHighlight, step, visible));
}

bool AccountMenu::handleAccountMenuKey(int key, Qt::KeyboardModifiers modifiers, QWindow* window) {
    if (!m_accountMenuPresented || QGuiApplication::modalWindow())
        return false;
    if (QWindow* main = m_features.window.mainWindow(); main && window != main)
        return false;
    // Arrows carry the keypad flag; it does not count as a modifier here.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    const QList<AccountMenuItem> visible = accountMenuVisibleItems();
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && held == Qt::ShiftModifier)) {
        if (held != Qt::ShiftModifier && held != Qt::NoModifier)
            return false;
        moveAccountMenuHighlight(-1, visible);
        return true;
    }
    if (held != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Down: moveAccountMenuHighlight(1, visible); return true;
    case Qt::Key_Up: moveAccountMenuHighlight(-1, visible); return true;
    case Qt::Key_Escape: closeAccountMenu(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_accountMenuHighlight)
            chooseAccountMenuItem(*m_accountMenuHighlight);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (const std::optional<AccountMenuItem> next =
                AccountMenuItems::cycledChip(m_accountMenuHighlight, key == Qt::Key_Left ? -1 : 1))
            setAccountMenuHighlight(next);
        return true;
    default: break;
    }
    return false;
}

void AccountMenu::hoverAccountMenuItem(const QString& name, bool entered) {
    const std::optional<AccountMenuItem> item = AccountMenuItems::itemNamed(name);
    if (!item)
        return;
    if (entered)
        setAccountMenuHighlight(item);
    else if (m_accountMenuHighlight == item)
        setAccountMenuHighlight(std::nullopt);
}

// MARK: The panel

QVariantList AccountMenu::accountMenuEntries() const {
    QVariantList list;
    for (const AccountMenuItem item : accountMenuVisibleItems()) {
        QString trailing = AccountMenuItems::shortcut(item).value_or(QString());
        if (item == AccountMenuItem::whatsNew)
            trailing = AccountTexts::appVersion() ? QStringLiteral("Kiv ") + *AccountTexts::appVersion() : QString();
        list.append(QVariantMap{{QStringLiteral("name"), AccountMenuItems::name(item)},
                                {QStringLiteral("title"), AccountMenuItems::title(item)},
                                {QStringLiteral("symbol"), AccountMenuItems::symbolName(item)},
                                {QStringLiteral("shortcut"), AccountMenuItems::shortcut(item).value_or(QString())},
                                {QStringLiteral("trailing"), trailing}});
    }
    return list;
}

AccountConnection AccountMenu::accountConnection() const {
    if (m_connection.hasRouterKey())
        return {QStringLiteral("OpenRouter"), AccountTexts::shortModelName(OpenRouterClient::fastModelID()),
                !m_router.routerOnline()};
    if (const std::optional<QString> local = m_features.preferences.localModelName())
        return {QStringLiteral("Ollama"), AccountTexts::shortModelName(*local), false};
    if (m_features.handoffs.sendsHandoffsToServer() && m_features.talkSession.openRouterConnected())
        return {QStringLiteral("Kiv server"), std::nullopt, !m_router.routerOnline()};
    return {};
}

QVariantMap AccountMenu::accountPanel() const {
    const Store::DayProgress progress = m_store.todayProgress();
    const Instant now = m_store.now();
    const AccountConnection connection = accountConnection();
    const QString& name = accountUserName();
    return {{QStringLiteral("userName"), name},
            {QStringLiteral("initial"), AccountTexts::avatarInitial(name)},
            {QStringLiteral("progressText"), AccountTexts::todayProgressText(progress.done, progress.total)},
            {QStringLiteral("done"), static_cast<double>(progress.done)},
            {QStringLiteral("total"), static_cast<double>(progress.total)},
            {QStringLiteral("connectionLine"), connection.line()},
            {QStringLiteral("connectionState"), connection.stateName()},
            {QStringLiteral("monthText"), AccountTexts::spentInMonthText(now, m_features.projector.calendar())},
            {QStringLiteral("spendText"), AccountTexts::spendText(m_store.monthRunSpend(now))}};
}

}  // namespace qiro
