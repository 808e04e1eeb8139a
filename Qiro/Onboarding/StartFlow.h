#pragma once
// The live state of the start page: the step the column shows, the highlighted
// connection door and the line under the doors, the state of a pasted key, the
// browser sign-in and the local model search, and the first project made at
// the end. Owned by the onboarding (`AppModel.onboarding.flow`); the start
// page's views read it and change it only through the onboarding's
// operations (and `back`, `chooseLocal`, `toggleConnections`: pure view choices).
//
// Main thread only. Jobs hold the flow through a QPointer and end quietly once
// it is gone.

#include "Qiro/Onboarding/StartDoor.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/ModelClients/LocalModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class StartFlow final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString step READ stepName NOTIFY stepChanged)
    Q_PROPERTY(int stepNumber READ stepNumber NOTIFY stepChanged)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY stepChanged)
    Q_PROPERTY(QString headerLabel READ headerLabel NOTIFY stepChanged)
    Q_PROPERTY(QVariantList localModels READ localModels NOTIFY localChanged)
    Q_PROPERTY(int localChoice READ localChoice WRITE setLocalChoice NOTIFY localChoiceChanged)
    Q_PROPERTY(QString keyState READ keyStateName NOTIFY keyStateChanged)
    Q_PROPERTY(QString keyMessage READ keyMessage NOTIFY keyStateChanged)
    Q_PROPERTY(QString keyDetail READ keyDetail NOTIFY keyStateChanged)
    Q_PROPERTY(QString doorChoice READ doorChoiceName NOTIFY doorChoiceChanged)
    // "" when there is no line.
    Q_PROPERTY(QString doorLine READ doorLineText NOTIFY doorLineChanged)
    Q_PROPERTY(QString signIn READ signInName NOTIFY signInChanged)
    Q_PROPERTY(bool connectionsOpen READ connectionsOpen WRITE setConnectionsOpen NOTIFY connectionsOpenChanged)
    Q_PROPERTY(bool offersLocalRetry READ offersLocalRetry NOTIFY offersLocalRetryChanged)
    Q_PROPERTY(bool showsKeyFallback READ showsKeyFallback NOTIFY keyFallbackChanged)
    Q_PROPERTY(QString madeProject READ madeProjectText NOTIFY madeProjectChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder CONSTANT)
    Q_PROPERTY(QStringList mainDoors READ mainDoorNames CONSTANT)
    Q_PROPERTY(QStringList connectionDoors READ connectionDoorNames CONSTANT)

public:
    enum class Step { task, doors, key, local, give, done };
    enum class SignIn { idle, waiting, ended };

    // The key step's state; `otherProvider` and `unsaved` carry a text.
    struct KeyState {
        enum class Kind { otherProvider, unsaved, empty, checking, rejected, noCredit, unreachable, slow, notAKey };
        Kind kind = Kind::empty;
        QString text;
        friend bool operator==(const KeyState&, const KeyState&) = default;
        static KeyState of(Kind kind, QString text = {}) { return KeyState{kind, std::move(text)}; }
    };

    explicit StartFlow(Step step, QObject* parent = nullptr);
    ~StartFlow() override;

    Step step() const { return m_step; }
    void setStep(Step step);
    const LocalState& local() const { return m_local; }
    void setLocal(const LocalState& local);
    int localChoice() const { return m_localChoice; }
    void setLocalChoice(int choice);
    const KeyState& keyState() const { return m_keyState; }
    void setKeyState(const KeyState& state);
    StartDoor doorChoice() const { return m_doorChoice; }
    void setDoorChoice(StartDoor door);
    const std::optional<QString>& doorLine() const { return m_doorLine; }
    void setDoorLine(const std::optional<QString>& line);
    SignIn signIn() const { return m_signIn; }
    void setSignIn(SignIn state);
    bool connectionsOpen() const { return m_connectionsOpen; }
    void setConnectionsOpen(bool open);
    bool offersLocalRetry() const { return m_offersLocalRetry; }
    void setOffersLocalRetry(bool offers);
    const std::optional<QString>& madeProject() const { return m_madeProject; }
    void setMadeProject(const std::optional<QString>& name);

    // Not observed: the re-check's flag and when a detection result was last
    // recorded (seconds on the model's scheduler clock).
    bool looking = false;
    std::optional<double> lookedAt;
    // The running jobs; cancelling one makes it end at its next check.
    std::optional<CancelToken> ollamaWatch;
    std::optional<CancelToken> localJob;
    std::optional<CancelToken> signInJob;

    // While a sign-in runs or has ended with OpenRouter still chosen.
    bool showsKeyFallback() const { return m_signIn != SignIn::idle && m_doorChoice == StartDoor::openRouter; }
    // Cancels and forgets the sign-in; `signIn` back to idle.
    void stopSignIn();
    // Cancels and forgets the local look and the server wait; no retry offered.
    void stopLocalJobs();

    // The step's number out of three and its title ("Paste your key").
    static int stepNumber(Step step);
    static QString stepTitle(Step step);
    static QString stepName(Step step);
    // "That looks like an Anthropic key." and the line under it; empty when none.
    static std::pair<QString, QString> keyMessageLines(const KeyState& state);
    // The characters every OpenRouter key begins with.
    static const QString& routerKeyPrefix();

    // View choices.
    Q_INVOKABLE void back() { setStep(Step::doors); }
    Q_INVOKABLE void toggleConnections() { setConnectionsOpen(!m_connectionsOpen); }
    // Typing clears a message left by a check; a running check keeps its state.
    Q_INVOKABLE void keyEdited();

Q_SIGNALS:
    void stepChanged();
    void localChanged();
    void localChoiceChanged();
    void keyStateChanged();
    void doorChoiceChanged();
    void doorLineChanged();
    void signInChanged();
    void connectionsOpenChanged();
    void offersLocalRetryChanged();
    void keyFallbackChanged();
    void madeProjectChanged();

private:
    QString stepName() const { return stepName(m_step); }
    int stepNumber() const { return stepNumber(m_step); }
    QString stepTitle() const { return stepTitle(m_step); }
    QString headerLabel() const;
    QVariantList localModels() const;
    QString keyStateName() const;
    QString keyMessage() const { return keyMessageLines(m_keyState).first; }
    QString keyDetail() const { return keyMessageLines(m_keyState).second; }
    QString doorChoiceName() const { return startdoor::name(m_doorChoice); }
    QString doorLineText() const { return m_doorLine.value_or(QString()); }
    QString signInName() const;
    QString madeProjectText() const { return m_madeProject.value_or(QString()); }
    QString keyPlaceholder() const { return routerKeyPrefix() + QStringLiteral("…"); }
    QStringList mainDoorNames() const { return startdoor::names(startdoor::mainDoors()); }
    QStringList connectionDoorNames() const { return startdoor::names(startdoor::connectionDoors()); }

    Step m_step;
    LocalState m_local = LocalState::looking();
    int m_localChoice = 0;
    KeyState m_keyState;
    StartDoor m_doorChoice = StartDoor::openRouter;
    std::optional<QString> m_doorLine;
    SignIn m_signIn = SignIn::idle;
    bool m_connectionsOpen = true;
    bool m_offersLocalRetry = false;
    std::optional<QString> m_madeProject;
};

}  // namespace qiro
