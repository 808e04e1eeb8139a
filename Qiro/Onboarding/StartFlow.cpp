#include "Qiro/Onboarding/StartFlow.h"

#include <QLocale>
#include <QVariantMap>

namespace qiro {

namespace {

template <typename T>
bool change(StartFlow& flow, T& field, const T& value, void (StartFlow::*changed)()) {
    if (field == value)
        return false;
    field = value;
    Q_EMIT(flow.*changed)();
    return true;
}

}  // namespace

StartFlow::StartFlow(Step step, QObject* parent) : QObject(parent), m_step(step) {}

StartFlow::~StartFlow() = default;  // the jobs are released, not cancelled

void StartFlow::setStep(Step step) {
    change(*this, m_step, step, &StartFlow::stepChanged);
}

void StartFlow::setLocal(const LocalState& local) {
    change(*this, m_local, local, &StartFlow::localChanged);
}

void StartFlow::setLocalChoice(int choice) {
    change(*this, m_localChoice, choice, &StartFlow::localChoiceChanged);
}

void StartFlow::setKeyState(const KeyState& state) {
    change(*this, m_keyState, state, &StartFlow::keyStateChanged);
}

void StartFlow::setDoorChoice(StartDoor door) {
    const bool fallback = showsKeyFallback();
    if (change(*this, m_doorChoice, door, &StartFlow::doorChoiceChanged) && fallback != showsKeyFallback())
        Q_EMIT keyFallbackChanged();
}

void StartFlow::setDoorLine(const std::optional<QString>& line) {
    change(*this, m_doorLine, line, &StartFlow::doorLineChanged);
}

void StartFlow::setSignIn(SignIn state) {
    const bool fallback = showsKeyFallback();
    if (change(*this, m_signIn, state, &StartFlow::signInChanged) && fallback != showsKeyFallback())
        Q_EMIT keyFallbackChanged();
}

void StartFlow::setConnectionsOpen(bool open) {
    change(*this, m_connectionsOpen, open, &StartFlow::connectionsOpenChanged);
}

void StartFlow::setOffersLocalRetry(bool offers) {
    change(*this, m_offersLocalRetry, offers, &StartFlow::offersLocalRetryChanged);
}

void StartFlow::setMadeProject(const std::optional<QString>& name) {
    change(*this, m_madeProject, name, &StartFlow::madeProjectChanged);
}

void StartFlow::keyEdited() {
    if (m_keyState.kind != KeyState::Kind::empty && m_keyState.kind != KeyState::Kind::checking)
        setKeyState(KeyState{});
}

void StartFlow::stopSignIn() {
    if (signInJob)
        signInJob->cancel();
    signInJob.reset();
    setSignIn(SignIn::idle);
}

void StartFlow::stopLocalJobs() {
    if (localJob)
        localJob->cancel();
    if (ollamaWatch)
        ollamaWatch->cancel();
    localJob.reset();
    ollamaWatch.reset();
    setOffersLocalRetry(false);
}

int StartFlow::stepNumber(Step step) {
    switch (step) {
    case Step::task: return 1;
    case Step::doors:
    case Step::key:
    case Step::local: return 2;
    case Step::give:
    case Step::done: return 3;
    }
    return 1;
}

QString StartFlow::stepTitle(Step step) {
    switch (step) {
    case Step::task: return QStringLiteral("Add a task");
    case Step::doors: return QStringLiteral("Connect Kiv");
    case Step::key: return QStringLiteral("Paste your key");
    case Step::local: return QStringLiteral("Pick a local model");
    case Step::give: return QStringLiteral("Give Kiv a task");
    case Step::done: return QStringLiteral("Kiv is on it");
    }
    return {};
}

QString StartFlow::stepName(Step step) {
    switch (step) {
    case Step::task: return QStringLiteral("task");
    case Step::doors: return QStringLiteral("doors");
    case Step::key: return QStringLiteral("key");
    case Step::local: return QStringLiteral("local");
    case Step::give: return QStringLiteral("give");
    case Step::done: return QStringLiteral("done");
    }
    return {};
}

QString StartFlow::headerLabel() const {
    return QStringLiteral("Step %1 of 3. %2").arg(stepNumber()).arg(stepTitle());
}

QVariantList StartFlow::localModels() const {
    QVariantList out;
    const QList<LocalModel>* models = m_local.models();
    if (!models)
        return out;
    const QLocale locale;
    for (const LocalModel& model : *models) {
        const QString size =
            model.bytes > 0 ? locale.formattedDataSize(model.bytes, 1, QLocale::DataSizeSIFormat) : QString();
        out << QVariantMap{{QStringLiteral("name"), model.name},
                           {QStringLiteral("shortName"), model.shortName()},
                           {QStringLiteral("size"), size}};
    }
    return out;
}

QString StartFlow::keyStateName() const {
    using K = KeyState::Kind;
    switch (m_keyState.kind) {
    case K::otherProvider: return QStringLiteral("otherProvider");
    case K::unsaved: return QStringLiteral("unsaved");
    case K::empty: return QStringLiteral("empty");
    case K::checking: return QStringLiteral("checking");
    case K::rejected: return QStringLiteral("rejected");
    case K::noCredit: return QStringLiteral("noCredit");
    case K::unreachable: return QStringLiteral("unreachable");
    case K::slow: return QStringLiteral("slow");
    case K::notAKey: return QStringLiteral("notAKey");
    }
    return {};
}

QString StartFlow::signInName() const {
    switch (m_signIn) {
    case SignIn::idle: return QStringLiteral("idle");
    case SignIn::waiting: return QStringLiteral("waiting");
    case SignIn::ended: return QStringLiteral("ended");
    }
    return {};
}

const QString& StartFlow::routerKeyPrefix() {
    static const QString prefix = QStringLiteral("sk-or-");
    return prefix;
}

std::pair<QString, QString> StartFlow::keyMessageLines(const KeyState& state) {
    using K = KeyState::Kind;
    const QString again = QStringLiteral("Your key is still here. Try again.");
    switch (state.kind) {
    case K::otherProvider: {
        const QString article = state.text == QLatin1String("Anthropic") ? QStringLiteral("an ") : QStringLiteral("a ");
        return {QStringLiteral("That looks like ") + article + state.text + QStringLiteral(" key."),
                QStringLiteral("Kiv can only use OpenRouter keys so far.")};
    }
    case K::unsaved: return {state.text, {}};
    case K::empty:
    case K::checking: return {};
    case K::rejected:
        return {QStringLiteral("OpenRouter didn't accept this key."),
                QStringLiteral("Check it was copied whole, then paste it again.")};
    case K::noCredit:
        return {QStringLiteral("This key is out of credit."), QStringLiteral("Add some at OpenRouter, then try again.")};
    case K::unreachable: return {QStringLiteral("Can't reach OpenRouter."), again};
    case K::slow: return {QStringLiteral("OpenRouter took too long."), again};
    case K::notAKey:
        return {QStringLiteral("That doesn't look like an OpenRouter key."),
                QStringLiteral("They start with ") + routerKeyPrefix() + QStringLiteral(".")};
    }
    return {};
}

}  // namespace qiro
