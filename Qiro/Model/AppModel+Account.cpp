// The account menu: opening, closing, the highlight and its keys, what each
// entry does, the panel's texts, and the activity log's rows.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Briefs/Briefs.h"

#include "Qiro/Handoff/HandoffRuns.h"

#include "Qiro/Model/RouterConnection.h"
#include "Qiro/Model/RouterSettings.h"
#include "Qiro/Platform/AppUpdates.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QGuiApplication>
#include <QVariantMap>

namespace qiro {

// MARK: Fields

void AppModel::setAccountMenuPresented(bool presented) {
    assign(m_accountMenuPresented, presented, &AppModel::accountMenuPresentedChanged);
}

void AppModel::setAccountMenuHighlight(const std::optional<AccountMenuItem>& item) {
    assign(m_accountMenuHighlight, item, &AppModel::accountMenuHighlightChanged);
}

QString AppModel::accountMenuHighlightName() const {
    return m_accountMenuHighlight ? AccountMenu::name(*m_accountMenuHighlight) : QString();
}

void AppModel::setAccountMenuHighlightName(const QString& name) {
    setAccountMenuHighlight(AccountMenu::itemNamed(name));
}

void AppModel::setAccountMenuAnchor(const QRectF& anchor) {
    assign(m_accountMenuAnchor, anchor, &AppModel::accountMenuAnchorChanged);
}

const QString& AppModel::accountUserName() const {
    return AccountTexts::accountUserName();
}

void AppModel::setShortcutsPresented(bool presented) {
    assign(m_shortcutsPresented, presented, &AppModel::shortcutsPresentedChanged);
}

// MARK: Opening and closing

void AppModel::toggleAccountMenu() {
    if (m_accountMenuPresented) {
        closeAccountMenu();
        return;
    }
    if (m_paneShown && !m_sidebarPeek) {
        setSidebarPeek(true);
        m_accountMenuPeeked = true;
    }
    if (m_filtersPresented)
        setFiltersPresented(false);
    setAccountMenuHighlight(std::nullopt);
    setAccountMenuPresented(true);
    // The panel's network watch lives exactly while it shows.
    m_routerSettings->watchRouter(RouterSettings::Watcher::accountMenu);
}

void AppModel::closeAccountMenu() {
    if (m_accountMenuPresented) {
        setAccountMenuPresented(false);
        m_routerSettings->unwatchRouter(RouterSettings::Watcher::accountMenu);
    }
    if (m_accountMenuHighlight)
        setAccountMenuHighlight(std::nullopt);
    if (m_accountMenuPeeked) {
        m_accountMenuPeeked = false;
        setSidebarPeek(false);
    }
}

void AppModel::chooseAccountMenuItem(AccountMenuItem item) {
    closeAccountMenu();
    QPointer<AppModel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, item] {
            if (self)
                self->performAccountMenuItem(item);
        },
        Qt::QueuedConnection);
}

void AppModel::chooseAccountMenuItem(const QString& name) {
    if (const std::optional<AccountMenuItem> item = AccountMenu::itemNamed(name))
        chooseAccountMenuItem(*item);
}

void AppModel::setAccountMenuAction(AccountMenuItem item, std::function<void()> action) {
    m_accountMenuActions.insert(static_cast<int>(item), std::move(action));
}

void AppModel::performAccountMenuItem(AccountMenuItem item) {
    switch (item) {
    case AccountMenuItem::settings: openSettingsSection(std::optional<SettingsSection>()); return;
    case AccountMenuItem::connection: showSettingsPane(); return;
    case AccountMenuItem::access: openSettingsSection(SettingsSection::access); return;
    case AccountMenuItem::aboutMe: openSettingsSection(SettingsSection::aboutMe); return;
    case AccountMenuItem::briefs: openBriefs(); return;
    case AccountMenuItem::activity: setActivityScope(ActivityScope::all().text()); return;
    case AccountMenuItem::shortcuts: setShortcutsPresented(true); return;
    case AccountMenuItem::restartToUpdate:
        // The package manager updates the program: nothing is downloaded or run here.
        return;
    case AccountMenuItem::importFile:
    case AccountMenuItem::exportData:
    case AccountMenuItem::backups:
    case AccountMenuItem::whatsNew:
    case AccountMenuItem::quit: break;
    }
    if (const auto it = m_accountMenuActions.constFind(static_cast<int>(item)); it != m_accountMenuActions.constEnd() && *it)
        (*it)();
}

void AppModel::openSettingsSection(const std::optional<SettingsSection>& section) {
    setSettingsSection(section);
    // Always raised, so a page already showing that section scrolls again.
    ++m_settingsSectionRequest;
    Q_EMIT settingsSectionRequestChanged();
    showSettings();
}

void AppModel::openSettingsSection(const QString& name) {
    if (name == QLatin1String("aboutMe"))
        openSettingsSection(SettingsSection::aboutMe);
    else if (name == QLatin1String("access"))
        openSettingsSection(SettingsSection::access);
    else
        openSettingsSection(std::optional<SettingsSection>());
}

void AppModel::openBriefs() {
    if (m_destination.kind() == Destination::Kind::project && m_store.project(m_destination.id())) {
        openBrief(idText(m_destination.id()));
        return;
    }
    setOpenTask(std::nullopt);
    setDestination(Destination::fixed(Destination::Kind::inbox));
    m_briefs->setBriefOpen(Project::inboxID());
    m_briefs->setBriefTemplate(std::nullopt);
}

// MARK: Keys and the highlight

QList<AccountMenuItem> AppModel::accountMenuVisibleItems() const {
    return AccountMenu::visibleItems(AppUpdates::shared().canRestart());
}

void AppModel::moveAccountMenuHighlight(int step, const QList<AccountMenuItem>& visible) {
    setAccountMenuHighlight(AccountMenu::movedHighlight(m_accountMenuHighlight, step, visible));
}

bool AppModel::handleAccountMenuKey(int key, Qt::KeyboardModifiers modifiers, QWindow* window) {
    if (!m_accountMenuPresented || QGuiApplication::modalWindow())
        return false;
    if (m_mainWindow && window != m_mainWindow)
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
                AccountMenu::cycledChip(m_accountMenuHighlight, key == Qt::Key_Left ? -1 : 1))
            setAccountMenuHighlight(next);
        return true;
    default: break;
    }
    return false;
}

void AppModel::hoverAccountMenuItem(const QString& name, bool entered) {
    const std::optional<AccountMenuItem> item = AccountMenu::itemNamed(name);
    if (!item)
        return;
    if (entered)
        setAccountMenuHighlight(item);
    else if (m_accountMenuHighlight == item)
        setAccountMenuHighlight(std::nullopt);
}

// MARK: The panel

QVariantList AppModel::accountMenuEntries() const {
    QVariantList list;
    for (const AccountMenuItem item : accountMenuVisibleItems()) {
        QString trailing = AccountMenu::shortcut(item).value_or(QString());
        if (item == AccountMenuItem::whatsNew)
            trailing = AccountTexts::appVersion() ? QStringLiteral("Kiv ") + *AccountTexts::appVersion() : QString();
        list.append(QVariantMap{{QStringLiteral("name"), AccountMenu::name(item)},
                                {QStringLiteral("title"), AccountMenu::title(item)},
                                {QStringLiteral("symbol"), AccountMenu::symbolName(item)},
                                {QStringLiteral("shortcut"), AccountMenu::shortcut(item).value_or(QString())},
                                {QStringLiteral("trailing"), trailing}});
    }
    return list;
}

AccountConnection AppModel::accountConnection() const {
    if (m_routerConnection->hasRouterKey())
        return {QStringLiteral("OpenRouter"), AccountTexts::shortModelName(OpenRouterClient::fastModelID()),
                !m_routerSettings->routerOnline()};
    if (m_localModelName)
        return {QStringLiteral("Ollama"), AccountTexts::shortModelName(*m_localModelName), false};
    if (sendsHandoffsToServer() && openRouterConnected())
        return {QStringLiteral("Kiv server"), std::nullopt, !m_routerSettings->routerOnline()};
    return {};
}

QVariantMap AppModel::accountPanel() const {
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
            {QStringLiteral("monthText"), AccountTexts::spentInMonthText(now, calendar())},
            {QStringLiteral("spendText"), AccountTexts::spendText(m_store.monthRunSpend(now))}};
}

// MARK: Activity log

QList<ActivityRow> AppModel::activityRows(const ActivityScope& scope) const {
    return qiro::activityRows(m_store.snapshot(), scope);
}

bool AppModel::openActivityTask(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id || !m_store.task(*id))
        return false;
    openTaskInPane(*id);
    setActivityScope(QString());
    return true;
}

}  // namespace qiro
