#include "Qiro/RouterSettings/RouterSettings.h"

#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Roles/RunningDirectHandoffs.h"
#include "Qiro/Platform/NetworkReachability.h"
#include "Qiro/Platform/PageOpener.h"
#include "Qiro/Platform/WindowPresenter.h"
#include "QiroCore/Foundation/MainThread.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "Qiro/WindowState/WindowState.h"

#include <QCoreApplication>
#include <QUrl>

namespace qiro {

namespace {

// The browser sign-in's limit, counted while the computer sleeps too.
constexpr double kSignInSeconds = 600;

RouterSettings::Services withDefaults(RouterSettings::Services services, WindowState& window) {
    if (!services.signIn)
        services.signIn = [](RouterSettings::PageOpener open, CancelToken cancel) {
            return OpenRouterClient().signIn(kSignInSeconds, std::move(open), std::move(cancel));
        };
    if (!services.checkKey)
        services.checkKey = [](QString key, CancelToken cancel) {
            return OpenRouterClient().checkKey(std::move(key), std::move(cancel));
        };
    if (!services.openPage) {
        std::shared_ptr<PageOpener> opener = PageOpener::createDefault();
        services.openPage = [opener](const QUrl& page) { opener->open(page); };
    }
    if (!services.bringForward) {
        std::shared_ptr<WindowPresenter> presenter = WindowPresenter::createDefault();
        QPointer<WindowState> owner(&window);
        services.bringForward = [presenter, owner] {
            if (owner && owner->mainWindow()) presenter->present(*owner->mainWindow(), true);
        };
    }
    if (!services.network) services.network = NetworkReachability::createDefault();
    return services;
}

std::optional<RouterSettings::Watcher> watcherNamed(const QString& name) {
    if (name == QLatin1String("settingsCards")) return RouterSettings::Watcher::settingsCards;
    if (name == QLatin1String("accountMenu")) return RouterSettings::Watcher::accountMenu;
    return std::nullopt;
}

}  // namespace

RouterSettings::RouterSettings(WindowState& window, RouterConnection& connection,
                               const RunningDirectHandoffs& handoffs, QObject* parent, Services services)
    : QObject(parent),
      m_connection(connection),
      m_handoffs(handoffs),
      m_services(withDefaults(std::move(services), window)) {
    connect(&m_connection, &RouterConnection::hasRouterKeyChanged, this, &RouterSettings::refreshCard);
    connect(&m_connection, &RouterConnection::connectionSavingChanged, this, &RouterSettings::refreshCard);
    // A new key or none: a check of the old one no longer counts, and no
    // longer blocks a check of the new one.
    connect(&m_connection, &RouterConnection::keyReplaced, this, [this] {
        if (m_checkJob) m_checkJob->cancel();
        setChecking(false);
    });
    refreshCard();
}

RouterSettings::~RouterSettings() {
    if (m_signInJob) m_signInJob->cancel();
    if (m_checkJob) m_checkJob->cancel();
    if (m_monitoring) m_services.network->stop();
}

const QUrl& RouterSettings::chatGPTClientPage() {
    static const QUrl page(QStringLiteral("https://platform.openai.com/"));
    return page;
}

void RouterSettings::setSignInState(SignInState state) {
    if (m_signInState == state) return;
    m_signInState = state;
    refreshCard();
}

void RouterSettings::setRouterOnline(bool online) {
    if (m_routerOnline == online) return;
    m_routerOnline = online;
    Q_EMIT routerOnlineChanged();
    refreshCard();
}

void RouterSettings::setRouterSignOutConfirmation(bool confirming) {
    if (m_signOutConfirmation == confirming) return;
    m_signOutConfirmation = confirming;
    Q_EMIT routerSignOutConfirmationChanged();
    refreshCard();
}

void RouterSettings::setChecking(bool checking) {
    if (m_checking == checking) return;
    m_checking = checking;
    Q_EMIT routerCheckingChanged();
}

void RouterSettings::refreshCard() {
    QString status = statusLine();
    QString title = buttonTitle();
    const bool disabled = buttonDisabled();
    if (status == m_shownStatus && title == m_shownTitle && disabled == m_shownDisabled) return;
    m_shownStatus = std::move(status);
    m_shownTitle = std::move(title);
    m_shownDisabled = disabled;
    Q_EMIT cardChanged();
}

bool RouterSettings::isSigningIn() const {
    return m_signInState == SignInState::opening || m_signInState == SignInState::waiting;
}

int RouterSettings::runningDirectHandoffCount() const {
    return m_services.runningDirectHandoffs ? m_services.runningDirectHandoffs() : m_handoffs.runningDirectHandoffCount();
}

const std::optional<QString>& RouterSettings::routerKey() const { return m_connection.routerKey(); }

bool RouterSettings::openRouterConnected() const { return m_connection.openRouterConnected(); }

QString RouterSettings::chatGPTLine() {
    return QStringLiteral("Not available in Kiv. OpenAI limits this to selected apps.");
}

QString RouterSettings::statusLine() const {
    if (m_signOutConfirmation) {
        const int count = runningDirectHandoffCount();
        return QStringLiteral("Signing out takes back ") + plural::counted(count, u"running task", u"running tasks");
    }
    if (m_connection.hasRouterKey())
        return m_routerOnline ? QStringLiteral("Connected on this computer")
                              : QStringLiteral("Connected on this computer · offline");
    switch (m_signInState) {
    case SignInState::idle:
        return m_routerOnline ? QStringLiteral("Not connected") : QStringLiteral("Sign-in needs the internet");
    case SignInState::opening: return QStringLiteral("Opening your browser…");
    case SignInState::waiting: return QStringLiteral("Waiting for your browser…");
    case SignInState::signedOut: return QStringLiteral("Signed out on this computer");
    case SignInState::cancelled: return QStringLiteral("Sign-in canceled");
    case SignInState::timedOut: return QStringLiteral("Sign-in timed out");
    case SignInState::failed: return QStringLiteral("Couldn't sign in");
    case SignInState::unreachable: return QStringLiteral("Couldn't reach OpenRouter");
    case SignInState::unsaved: return QStringLiteral("Couldn't save the connection");
    case SignInState::refused: return QStringLiteral("OpenRouter stopped accepting this key");
    }
    return {};
}

QString RouterSettings::buttonTitle() const {
    if (m_connection.hasRouterKey()) return QStringLiteral("Sign out");
    if (isSigningIn()) return QStringLiteral("Cancel");
    switch (m_signInState) {
    case SignInState::timedOut:
    case SignInState::failed:
    case SignInState::unreachable:
    case SignInState::unsaved: return QStringLiteral("Try again");
    default: return QStringLiteral("Sign in");
    }
}

bool RouterSettings::buttonDisabled() const {
    if (m_signInState == SignInState::opening) return true;
    if (m_connection.hasRouterKey() || m_signInState == SignInState::waiting) return m_connection.connectionSaving();
    return !m_routerOnline || m_connection.connectionSaving();
}

bool RouterSettings::cardProblem() const {
    if (m_connection.hasRouterKey())
        return false;
    switch (m_signInState) {
    case SignInState::timedOut:
    case SignInState::failed:
    case SignInState::unreachable:
    case SignInState::unsaved:
    case SignInState::refused: return true;
    default: return false;
    }
}

bool RouterSettings::buttonInvites() const {
    const QString title = buttonTitle();
    return title == QLatin1String("Sign in") || title == QLatin1String("Try again");
}

void RouterSettings::watchRouter(const QString& watcher) {
    if (const auto w = watcherNamed(watcher)) watchRouter(*w);
}

void RouterSettings::unwatchRouter(const QString& watcher) {
    if (const auto w = watcherNamed(watcher)) unwatchRouter(*w);
}

void RouterSettings::watchRouter(Watcher watcher) {
    m_watchers.insert(watcher);
    if (m_monitoring) return;
    m_monitoring = true;
    QPointer<RouterSettings> self(this);
    m_services.network->start([self](bool online) {
        postTo(QCoreApplication::instance(), [self, online] {
            if (self && self->m_monitoring) self->setRouterOnline(online);
        });
    });
}

void RouterSettings::unwatchRouter(Watcher watcher) {
    m_watchers.remove(watcher);
    if (!m_watchers.isEmpty() || !m_monitoring) return;
    m_monitoring = false;
    m_services.network->stop();
}

void RouterSettings::performRouterAction(int card) {
    if (card == 1) {
        m_services.openPage(chatGPTClientPage());
        return;
    }
    if (card != 0 || buttonDisabled()) return;
    if (m_connection.hasRouterKey()) {
        if (runningDirectHandoffCount() == 0 || m_signOutConfirmation)
            signOutRouter();
        else
            setRouterSignOutConfirmation(true);
        return;
    }
    if (isSigningIn())
        cancelRouterSignIn();
    else
        startRouterSignIn();
}

void RouterSettings::signOutRouter() {
    cancelRouterSignIn();
    if (m_checkJob) m_checkJob->cancel();
    setChecking(false);
    m_connection.setRouterSettingsLine(std::nullopt);
    setRouterSignOutConfirmation(false);
    m_connection.forgetRouterKey();
    setSignInState(SignInState::signedOut);
}

void RouterSettings::cancelRouterSignIn() {
    if (m_signInJob) {
        m_signInJob->cancel();
        m_signInJob.reset();
    }
    if (isSigningIn()) setSignInState(SignInState::cancelled);
}

void RouterSettings::startRouterSignIn() {
    if (isSigningIn() || m_connection.connectionSaving()) return;
    setSignInState(SignInState::opening);
    m_connection.setRouterSettingsLine(std::nullopt);
    m_signInJob = CancelToken();
    runSignIn(QPointer<RouterSettings>(this), *m_signInJob);
}

QCoro::Task<> RouterSettings::runSignIn(QPointer<RouterSettings> self, CancelToken cancel) {
    const auto current = [&self, &cancel] { return self && !cancel.isCancelled(); };
    // The page opens only while the sign-in still waits for it.
    PageOpener open = [self, cancel, openPage = self->m_services.openPage](const QUrl& page) {
        postTo(QCoreApplication::instance(), [self, cancel, openPage, page] {
            if (!self || cancel.isCancelled() || !self->isSigningIn()) return;
            self->setSignInState(SignInState::waiting);
            openPage(page);
        });
    };
    QString key;
    try {
        key = co_await self->m_services.signIn(std::move(open), cancel);
    } catch (const Cancelled&) {
        co_return;
    } catch (const OpenRouterSignInError& error) {
        if (!current()) co_return;
        switch (error.failure()) {
        case OpenRouterSignInFailure::unfinished: self->setSignInState(SignInState::timedOut); break;
        case OpenRouterSignInFailure::unreachable: self->setSignInState(SignInState::unreachable); break;
        default: self->setSignInState(SignInState::failed); break;
        }
        co_return;
    } catch (...) {
        if (current()) self->setSignInState(SignInState::failed);
        co_return;
    }
    if (!current()) co_return;  // a key that comes back after cancelling is not used
    self->m_connection.connectRouterKey(key);
    self->m_connection.whenKeyJobsDone([self, cancel] {
        if (!self || cancel.isCancelled()) return;
        self->setSignInState(self->m_connection.connectionError() ? SignInState::unsaved : SignInState::idle);
        self->m_services.bringForward();
    });
}

void RouterSettings::checkRouterConnection() {
    const std::optional<QString> key = m_connection.routerKey();
    if (!key || m_checking) return;
    setChecking(true);
    m_connection.setRouterSettingsLine(std::nullopt);
    if (m_checkJob) m_checkJob->cancel();
    m_checkJob = CancelToken();
    runCheck(QPointer<RouterSettings>(this), ++m_checkID, *key, *m_checkJob);
}

QCoro::Task<> RouterSettings::runCheck(QPointer<RouterSettings> self, std::uint64_t check, QString key,
                                       CancelToken cancel) {
    std::optional<OpenRouterFailure> failure;
    try {
        co_await self->m_services.checkKey(key, cancel);
    } catch (const Cancelled&) {
        co_return;
    } catch (const OpenRouterError& error) {
        failure = error.failure();
    } catch (...) {
        failure = OpenRouterFailure::network;
    }
    // A result for another key, or of a check that was replaced, is dropped;
    // whoever replaced it already cleared the checking flag.
    if (!self || cancel.isCancelled() || self->m_checkID != check || self->m_connection.routerKey() != key) co_return;
    if (!failure) {
        self->m_connection.setRouterSettingsLine(QStringLiteral("Connection checked."));
    } else {
        self->m_connection.setRouterSettingsLine(sentence(*failure));
        if (*failure == OpenRouterFailure::authentication) self->keyRefused();
    }
    self->setChecking(false);
}

void RouterSettings::keyRefused() {
    m_connection.forgetRouterKey();
    setSignInState(SignInState::refused);
}

void RouterSettings::clearSignedOut() {
    if (m_signInState == SignInState::signedOut)
        setSignInState(SignInState::idle);
}

void RouterSettings::moveSettingsSelection(int step) {
    const int next = ((m_settingsSelection + step) % 2 + 2) % 2;
    if (next != m_settingsSelection) {
        m_settingsSelection = next;
        Q_EMIT settingsSelectionChanged();
    }
    setRouterSignOutConfirmation(false);
}

void RouterSettings::selectSettingsCard(int card) {
    if (card < 0 || card > 1 || card == m_settingsSelection)
        return;
    setRouterSignOutConfirmation(false);
    m_settingsSelection = card;
    Q_EMIT settingsSelectionChanged();
}

}  // namespace qiro
