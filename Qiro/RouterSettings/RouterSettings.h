#pragma once
// The model side of the OpenRouter connection card (and of the account menu
// while it is shown): the browser sign-in with its states, the status line and
// the button, sign out with its confirmation, the check of the key in use, and
// whether this computer is online; also the connection as the conversation
// reads it before it sends. Views only draw these; QML reads it as
// `AppModel.routerSettings`. Main thread; jobs hold it weakly.

#include "Qiro/Roles/ModelConnectionState.h"
#include "QiroCore/Foundation/CancelToken.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class NetworkReachability;
class RouterConnection;
class RunningDirectHandoffs;
class WindowState;

class RouterSettings final : public QObject, public ModelConnectionState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(bool routerOnline READ routerOnline NOTIFY routerOnlineChanged)
    Q_PROPERTY(bool routerSignOutConfirmation READ routerSignOutConfirmation WRITE setRouterSignOutConfirmation NOTIFY
                   routerSignOutConfirmationChanged)
    Q_PROPERTY(bool routerChecking READ routerChecking NOTIFY routerCheckingChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY cardChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY cardChanged)
    Q_PROPERTY(bool buttonDisabled READ buttonDisabled NOTIFY cardChanged)
    // The sign-in went wrong (a problem dot beside the status, in ink).
    Q_PROPERTY(bool cardProblem READ cardProblem NOTIFY cardChanged)
    // The button asks the owner to connect ("Sign in", "Try again"): filled while its card is selected.
    Q_PROPERTY(bool buttonInvites READ buttonInvites NOTIFY cardChanged)
    // What every place that offers ChatGPT says of it (its card, the
    // connection panel's sign-in button): one sentence, so they never disagree.
    Q_PROPERTY(QString chatGPTLine READ chatGPTLine CONSTANT)
    // The card the keyboard is on: 0 OpenRouter, 1 ChatGPT.
    Q_PROPERTY(int settingsSelection READ settingsSelection NOTIFY settingsSelectionChanged)

public:
    enum class SignInState { idle, opening, waiting, signedOut, cancelled, timedOut, failed, unreachable, unsaved, refused };
    Q_ENUM(SignInState)
    enum class Watcher { settingsCards, accountMenu };

    using PageOpener = std::function<void(const QUrl& page)>;
    // What the card uses besides the connection; each default is the real thing.
    struct Services {
        // The browser sign-in (600 s on the continuous clock); returns the new key.
        std::function<QCoro::Task<QString>(PageOpener open, CancelToken cancel)> signIn;
        // Completes when the key is accepted; throws OpenRouterError.
        std::function<QCoro::Task<void>(QString key, CancelToken cancel)> checkKey;
        // Opens an https page in the browser.
        std::function<void(const QUrl& page)> openPage;
        // Brings the main window forward after a browser sign-in.
        std::function<void()> bringForward;
        std::shared_ptr<NetworkReachability> network;
        // Direct hand-offs at work; none: the count `handoffs` gives.
        std::function<int()> runningDirectHandoffs;
    };

    // `window` holds the main window the sign-in brings forward; `handoffs`
    // counts the direct hand-offs signing out takes back.
    RouterSettings(WindowState& window, RouterConnection& connection, const RunningDirectHandoffs& handoffs,
                   QObject* parent, Services services = {});
    ~RouterSettings() override;

    SignInState signInState() const { return m_signInState; }
    bool routerOnline() const override { return m_routerOnline; }
    // The connection's key and whether its key route is connected.
    const std::optional<QString>& routerKey() const override;
    bool openRouterConnected() const override;
    bool routerSignOutConfirmation() const { return m_signOutConfirmation; }
    void setRouterSignOutConfirmation(bool confirming);
    bool routerChecking() const { return m_checking; }
    int settingsSelection() const { return m_settingsSelection; }
    bool isSigningIn() const;
    bool isWatched() const { return !m_watchers.isEmpty(); }
    int runningDirectHandoffCount() const;

    QString statusLine() const;
    static QString chatGPTLine();
    QString buttonTitle() const;
    bool buttonDisabled() const;
    bool cardProblem() const;
    bool buttonInvites() const;

    // A surface ("settingsCards", "accountMenu") shows or hides the connection
    // state; the network monitor runs while one does.
    Q_INVOKABLE void watchRouter(const QString& watcher);
    Q_INVOKABLE void unwatchRouter(const QString& watcher);
    void watchRouter(Watcher watcher);
    void unwatchRouter(Watcher watcher);
    // The card's button: 0 the OpenRouter card, 1 the ChatGPT card.
    Q_INVOKABLE void performRouterAction(int card);
    Q_INVOKABLE void checkRouterConnection();
    void cancelRouterSignIn();
    // The arrow keys between the two cards (steps of 1 and -1).
    Q_INVOKABLE void moveSettingsSelection(int step);
    // A click on a card: choosing the other card drops a pending sign-out question.
    Q_INVOKABLE void selectSettingsCard(int card);
    // After a direct run failed because OpenRouter refused the key.
    void keyRefused();
    // The settings pane opens: a finished sign-out reads as idle again.
    void clearSignedOut();

    static const QUrl& chatGPTClientPage();

Q_SIGNALS:
    void routerOnlineChanged();
    void routerSignOutConfirmationChanged();
    void routerCheckingChanged();
    void cardChanged();
    void settingsSelectionChanged();

private:
    void setSignInState(SignInState state);
    void setRouterOnline(bool online);
    void setChecking(bool checking);
    void refreshCard();
    void signOutRouter();
    void startRouterSignIn();
    static QCoro::Task<> runSignIn(QPointer<RouterSettings> self, CancelToken cancel);
    static QCoro::Task<> runCheck(QPointer<RouterSettings> self, std::uint64_t check, QString key, CancelToken cancel);

    RouterConnection& m_connection;
    const RunningDirectHandoffs& m_handoffs;
    Services m_services;
    SignInState m_signInState = SignInState::idle;
    bool m_routerOnline = true;
    bool m_signOutConfirmation = false;
    bool m_checking = false;
    int m_settingsSelection = 0;
    QSet<Watcher> m_watchers;
    bool m_monitoring = false;
    std::optional<CancelToken> m_signInJob;
    std::optional<CancelToken> m_checkJob;
    std::uint64_t m_checkID = 0;
    QString m_shownStatus;
    QString m_shownTitle;
    bool m_shownDisabled = false;
};

}  // namespace qiro
