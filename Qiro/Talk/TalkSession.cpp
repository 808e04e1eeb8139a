// Sending what the owner typed in the command bar: slash commands, the size
// limits, answers that need no model (a day block, a confirmation in the
// owner's own words, "start on", simple lookups, and without a model the
// add, search, open and reference phrases), the reachability check, and the
// model turn with the recent history. Also the slash list, saving a command,
// jumping to a task and opening the connections from the bar.

#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Roles/DayBlockWords.h"
#include "Qiro/Roles/RunRouteState.h"
#include "Qiro/Roles/TalkTurnRunner.h"
#include "Qiro/Roles/TaskPaneOpener.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Talk/TalkCommandBar.h"
#include "Qiro/Talk/TalkShownMessage.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTurn.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkLimits.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"
#include "QiroCore/Assistant/TalkLocalPhrases.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkPresentation.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;
using Offer = TalkState::FailureOffer;

const QString kTooLong = QStringLiteral("This message is too long. Your words stay here.");
const QString kNotConnected = QStringLiteral("Kiv isn't connected yet.");
const QString kOffline = QStringLiteral("You're offline. Your words stay here.");

QStringList shownProjectNames(const Store& store) {
    QStringList names;
    for (const Project& project : store.activeProjects()) {
        if (!project.isArchived())
            names.append(project.name);
    }
    return names;
}

}  // namespace

TalkSession::TalkSession(Store& store, TalkState& talk, CommandBarPresenter& capture, const TalkServices& services,
                         const RunRouteState& runs, const HandoffInputs& handoffInputs, const HandoffState& drafts,
                         const HeldCompletions& completion, const AssistantPreferences& preferences, TaskPaneOpener& pane,
                         Selection& selection, ViewRequests& requests, PageNavigator& navigator,
                         Features features, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_talk(talk),
      m_capture(capture),
      m_services(services),
      m_runs(runs),
      m_handoffInputs(handoffInputs),
      m_drafts(drafts),
      m_completion(completion),
      m_preferences(preferences),
      m_pane(pane),
      m_selection(selection),
      m_requests(requests),
      m_navigator(navigator),
      m_features(features) {}

TalkSession::~TalkSession() = default;

TalkTurnRunner& TalkSession::turns() const {
    if (!m_turns)
        qFatal("TalkSession sent words before its turn runner was handed over");
    return *m_turns;
}

void TalkSession::sendTalk() {
    TalkCommandBar* bar = commandBar();
    if (!bar)
        return;
    const QString text = bar->text();
    if (text.startsWith(u'/')) {
        runSlashCommand(std::nullopt);
        return;
    }
    const QString words = text.trimmed();
    const auto refuse = [&](const QString& sentence, Offer offer) {
        m_talk.setFailure(sentence);
        m_talk.setFailureOffer(offer);
        m_talk.setFailedWords(text);
        // The words stay, selected: what the owner types next replaces them
        // instead of running on from their end.
        m_capture.focusCommandBar();
    };
    if (!TalkLimits::fitsMessage(words)) {
        refuse(kTooLong, Offer::none);
        return;
    }
    if (words.isEmpty()) {
        m_talk.setExpanded(true);
        return;
    }
    if (m_talk.reading())
        return;
    const std::optional<TalkPending> pending = m_talk.archive().pending();
    if (!pending && m_features.dayBlocks.placeDayBlock(words))
        return;
    // The owner's words, read once: every decision of this message reads this value.
    const OwnerRequest owner = readOwnerRequest(m_store, talkFilterNames(), m_talk.archive(), words, std::nullopt,
                                                talkToolContext());
    // A confirmation only ever comes from the owner's own plain yes, matched
    // here before any model sees it.
    if (OwnerRequestVerdict::confirms(owner, pending)) {
        TalkIntent confirm;
        confirm.kind = TalkIntent::Kind::tools;
        confirm.operations = {TalkOperation(Action::confirm, TalkOperation::Scope::last, QString(), QString())};
        runLocalIntent(confirm, owner);
        return;
    }
    // A waiting choice ("Which task do you mean?") is settled further on: the
    // action runner offers it the owner's words before anything else, whether
    // the intent came from a local step or from the model's turn.
    if (m_talk.useLocalLookups && !pending) {
        if (std::optional<TalkIntent> intent = TalkLocalPhrases::startOnIntent(words, m_store)) {
            runLocalIntent(*intent, owner);
            return;
        }
        if (std::optional<TalkIntent> intent = TalkMatch::localIntent(words, shownProjectNames(m_store),
                                                                       m_store.labels(), m_talk.hasLastResultFlag())) {
            runLocalIntent(*intent, owner);
            return;
        }
    }

    const std::optional<QString> key = routerKey();
    const std::optional<QString> localModel = m_preferences.localModelName();
    const TalkLink link = talkLink();
    const bool hasLink = static_cast<bool>(link);
    bool reachable = false;
    if (key)
        reachable = routerOnline();
    else if (localModel)
        reachable = true;
    else if (m_runs.sendsHandoffsToServer() && openRouterConnected() && hasLink)
        reachable = routerOnline();

    if (!reachable) {
        if (std::optional<TalkIntent> intent = TalkLocalPhrases::localPhraseIntent(words, m_store, talkFilterNames())) {
            runLocalIntent(*intent, owner);
            return;
        }
        if (!TalkLocalPhrases::isAddEditPhrase(words, m_store)) {
            if (std::optional<TalkIntent> intent = TalkLocalIntents::localIntent(owner, talkToolContext())) {
                runLocalIntent(*intent, owner);
                return;
            }
        }
        if (!key && !hasLink) {
            refuse(kNotConnected, Offer::connect);
            return;
        }
        if (!routerOnline()) {
            refuse(kOffline, Offer::retry);
            return;
        }
        // A key or a link and the network back: on to the turn.
    }

    // The model turn.
    TalkTurnInputs inputs;
    inputs.words = words;
    inputs.owner = owner;
    inputs.projects = m_store.snapshot().projects;
    inputs.now = m_store.now();
    const QList<TalkMessage>& messages = m_talk.archive().messages;
    const TalkToolContext context = talkToolContext();
    for (qsizetype i = std::max<qsizetype>(0, messages.size() - TalkLimits::kHistoryMessages); i < messages.size();
         ++i) {
        const TalkPresentation::Outcome shown = TalkPresentation::presentOutcome(TalkShownMessage::outcomeOf(messages[i]), context);
        inputs.history.append({messages[i].owner ? QStringLiteral("user") : QStringLiteral("assistant"),
                               text::graphemePrefix(shown.text, TalkLimits::kHistoryCharacters)});
    }
    inputs.labels = m_store.labels();
    m_talk.setFailure(std::nullopt);
    m_talk.setReading(true);
    m_talk.setExpanded(true);
    bar->setText(QString());
    m_talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(TalkMessage::fromOwner(words)); });
    Q_EMIT archiveChanged();
    if (m_talk.replyCapture)
        m_talk.replyCapture->reset();
    inputs.replyCapture = m_talk.replyCapture;
    // Exactly one route value is handed on.
    if (key) {
        inputs.routerKey = key;
    } else if (localModel) {
        inputs.localModelName = localModel;
    } else {
        inputs.link = link;
    }
    inputs.routerClient = m_services.routerClient.value_or(OpenRouterClient());
    inputs.localClient = m_services.localClient.value_or(OllamaClient(OllamaClient::defaultBase(), 120));
    const TalkState::Job job{CancelToken(), m_talk.nextJobGeneration()};
    m_talk.job = job;
    turns().startTurn(std::move(inputs), job.cancel, job.generation);
}

void TalkSession::runLocalIntent(const TalkIntent& intent, const OwnerRequest& owner) {
    const QString& words = owner.words;
    m_talk.job.reset();  // dropped, not cancelled
    if (m_talk.replyCapture)
        m_talk.replyCapture->reset();
    m_talk.setFailure(std::nullopt);
    m_talk.setExpanded(true);
    if (TalkCommandBar* bar = commandBar())
        bar->setText(QString());
    m_talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(TalkMessage::fromOwner(words)); });
    std::optional<QString> failure;
    try {
        turns().runActionIntent(intent, owner);
    } catch (const TalkToolFailure& e) {
        failure = e.message();
    } catch (const std::exception&) {
        failure = TalkAgentSteps::stepFailedText();
    }
    // The owner's words always get an answer: the runner's failure is one.
    if (failure)
        m_talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(TalkMessage::reply(*failure)); });
    Q_EMIT archiveChanged();
}

// MARK: Slash commands

QList<TalkCommand> TalkSession::slashCommands() const {
    const QString text = commandBarText().toLower();
    if (!text.startsWith(u'/'))
        return {};
    QList<TalkCommand> all{TalkCommand{QUuid::createUuid(), QStringLiteral("settings"), QStringLiteral("Connections")},
                           TalkCommand{QUuid::createUuid(), QStringLiteral("commands"), QStringLiteral("Make your own")}};
    all += m_talk.archive().commands;
    if (text == QLatin1String("/"))
        return all;
    QList<TalkCommand> kept;
    for (const TalkCommand& command : all) {
        if ((QLatin1Char('/') + command.name).startsWith(text))
            kept.append(command);
    }
    return kept;
}

QVariantList TalkSession::slashCommandList() const {
    QVariantList out;
    for (const TalkCommand& command : slashCommands())
        out.append(QVariantMap{{QStringLiteral("id"), uuidString(command.id)},
                               {QStringLiteral("name"), command.name},
                               {QStringLiteral("sentence"), command.sentence}});
    return out;
}

void TalkSession::runSlashCommand(const std::optional<QString>& given) {
    const QString name = given.value_or(commandBarText().mid(1));
    if (name == QLatin1String("settings")) {
        m_pane.showSettingsPane();
        return;
    }
    if (name == QLatin1String("commands")) {
        if (TalkCommandBar* bar = commandBar())
            bar->setText(QStringLiteral("/commands"));
        return;
    }
    for (const TalkCommand& command : m_talk.archive().commands) {
        if (command.name != name)
            continue;
        if (TalkCommandBar* bar = commandBar())
            bar->setText(command.sentence);
        sendTalk();
        return;
    }
}

void TalkSession::saveTalkCommand() {
    const QString name = TalkLimits::cleanCommandName(m_talk.commandName());
    const QString& typed = m_talk.commandSentence();
    if (name.isEmpty() || text::graphemeCount(name) > TalkLimits::kCommandNameCharacters ||
        !TalkLimits::fitsMessage(typed) || TalkLimits::isReservedCommandName(name))
        return;
    // Kept as typed: a sentence with a space before "/" runs as words, never
    // as a slash command.
    if (typed.trimmed().isEmpty() || typed.startsWith(u'/'))
        return;
    const QString& sentence = typed;
    const std::optional<QUuid> editing = m_talk.editingCommand();
    for (const TalkCommand& command : m_talk.archive().commands) {
        if (command.name == name && (!editing || command.id != *editing))
            return;
    }
    const TalkCommand saved{editing.value_or(QUuid::createUuid()), name, sentence};
    m_talk.modifyArchive([&](TalkArchive& archive) {
        for (TalkCommand& command : archive.commands) {
            if (command.id == saved.id) {
                command = saved;
                return;
            }
        }
        archive.commands.append(saved);
    });
    m_talk.setCommandName(QString());
    m_talk.setCommandSentence(QString());
    m_talk.setEditingCommand(std::nullopt);
    Q_EMIT archiveChanged();
}

// MARK: Jumping and connections

void TalkSession::jumpToTask(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        jumpToTask(*id);
}

void TalkSession::jumpToTask(const QUuid& taskID) {
    if (!m_store.task(taskID))
        return;
    m_capture.makeCapturePalette();
    m_capture.setPalettePresented(true);
    m_talk.setExpanded(true);
    m_pane.openTaskInPane(taskID);
    // With the conversation open, the task is shown on its page as well.
    if (const std::optional<TaskItem> task = m_store.task(taskID))
        revealTalkTask(*task);
}

void TalkSession::openConnectionsFromBar() {
    m_talk.setSettingsDraft(commandBar() ? std::optional<QString>(commandBar()->text()) : std::nullopt);
    m_pane.showSettingsPane();
}

}  // namespace qiro
