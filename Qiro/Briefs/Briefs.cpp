// Briefs: the brief line, the pane's texts, the assistant's proposed edits
// and learned lines.

#include "Qiro/Briefs/Briefs.h"

#include "Qiro/Briefs/BriefEditRequest.h"
#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/HandoffConnection.h"
#include "Qiro/Roles/LearnedLines.h"
#include "Qiro/Roles/ModelKey.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Handoff/AgentReply.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/Store/Store.h"

#include <QVariantMap>

namespace qiro {

namespace {

const QString kNotConnected = QStringLiteral("Kiv isn't connected, so type this into the Brief.");
const QString kCouldNot = QStringLiteral("Kiv couldn't do that just now. You can type it into the Brief.");
const QString kChanged = QStringLiteral("That part of the Brief changed, so I didn't change it.");
const QString kFull = QStringLiteral("This brief is full, so I didn't add that.");

constexpr int kSaidLimit = 2000;
constexpr int kBriefBytes = 16000;

QString briefOf(const std::optional<Project>& project) {
    return project && project->brief ? *project->brief : QString();
}

}  // namespace

Briefs::Briefs(Store& store, DelayScheduler& scheduler, Routes routes, QObject* parent)
    : QObject(parent), m_store(store), m_scheduler(scheduler), m_routes(std::move(routes)) {}

Briefs::~Briefs() = default;

void Briefs::setConnection(const ModelKey& key, const AssistantPreferences& preferences) {
    m_key = &key;
    m_preferences = &preferences;
}

void Briefs::setHandoffs(const HandoffConnection& connection, LearnedLines& lines) {
    m_connection = &connection;
    m_learnedLines = &lines;
}

std::optional<QString> Briefs::routerKey() const {
    return m_key ? m_key->routerKey() : std::nullopt;
}

// MARK: Fields

void Briefs::setBriefOpen(const std::optional<QUuid>& projectID) {
    if (!assign(m_briefOpen, projectID, &Briefs::briefOpenChanged))
        return;
    clearBriefMessage();
    if (!m_briefOpen)
        setBriefTemplate(std::nullopt);
    Q_EMIT briefOpenSettled();
}

QString Briefs::briefOpenText() const {
    return idText(m_briefOpen);
}

void Briefs::setBriefTemplate(const std::optional<QString>& text) {
    assign(m_briefTemplate, text, &Briefs::briefTemplateChanged);
}

void Briefs::setBriefReply(const std::optional<QString>& text) {
    assign(m_briefReply, text, &Briefs::briefReplyChanged);
}

void Briefs::setBriefReading(bool reading) {
    assign(m_briefReading, reading, &Briefs::briefReadingChanged);
}

void Briefs::setBriefEdit(const std::optional<BriefEdit>& edit) {
    assign(m_briefEdit, edit, &Briefs::briefEditChanged);
}

QVariantMap Briefs::briefEditValue() const {
    if (!m_briefEdit)
        return {};
    return {{QStringLiteral("why"), m_briefEdit->why},
            {QStringLiteral("old"), m_briefEdit->old},
            {QStringLiteral("add"), m_briefEdit->add},
            {QStringLiteral("section"), m_briefEdit->section}};
}

void Briefs::flushBrief() {
    if (m_flushBrief)
        m_flushBrief();
}

// MARK: The line and the pane's texts

void Briefs::toggleBriefLine(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    setBriefOpen(m_briefOpen == id ? std::nullopt : id);
}

QString Briefs::briefText(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    return id ? briefOf(m_store.project(*id)) : QString();
}

QString Briefs::briefSummary(const QString& projectID) const {
    const BriefDocument document = BriefDocument::parse(briefText(projectID));
    return Brief::summaryLine(document.lead, document.parts);
}

QString Briefs::briefCornerNote(const QString& projectID) const {
    return BriefTexts::briefCornerNote(briefText(projectID)).value_or(QString());
}

QString Briefs::briefHint(const QString& projectID) const {
    return BriefTexts::briefHint(briefText(projectID), m_store.aboutMe()).value_or(QString());
}

QVariantList Briefs::briefAccessGroups() const {
    const bool hasKey = routerKey().has_value();
    const bool hasLocalModel = m_preferences && m_preferences->localModelName().has_value();
    return BriefTexts::toVariant(BriefTexts::briefAccessGroups(BriefTexts::route(hasKey, hasLocalModel)));
}

// MARK: Asking about the brief

void Briefs::submitBriefMessage(const QString& text, const QString& projectID) {
    const QString message = text.trimmed();
    if (message.isEmpty()) {
        acceptBriefEdit();
        return;
    }
    askAboutBrief(message, projectID);
}

void Briefs::askAboutBrief(const QString& message, const QString& projectID) {
    flushBrief();
    clearBriefMessage();
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<Project> project = id ? m_store.project(*id) : std::nullopt;
    if (!(m_connection && m_connection->hasHandoffConnection()) || !project) {
        setBriefReply(kNotConnected);
        return;
    }
    setBriefReading(true);
    const QString said = text::graphemePrefix(message, kSaidLimit);
    const QString brief = Brief::clip(briefOf(project), kBriefBytes);
    m_briefJob = CancelToken();
    runBriefRequest(QPointer<Briefs>(this), *id, said, project->name, brief, *m_briefJob);
}

QCoro::Task<> Briefs::runBriefRequest(QPointer<Briefs> self, QUuid projectID, QString said, QString name,
                                      QString brief, CancelToken cancel) {
    std::optional<BriefEdit> result;
    try {
        if (self && self->routerKey())
            result = co_await self->proposeBriefEdit(said, name, brief, cancel);
        else if (self && self->m_routes.linkBriefEdit)
            result = co_await self->m_routes.linkBriefEdit(said, name, brief, cancel);
    } catch (const Cancelled&) {
        co_return;
    } catch (...) {
        result.reset();
    }
    // A late answer for a cancelled request, or for a brief no longer open, changes nothing.
    if (!self || cancel.isCancelled() || self->m_briefOpen != projectID)
        co_return;
    self->m_briefJob.reset();
    self->setBriefReading(false);
    self->takeBriefProposal(result);
}

QCoro::Task<BriefEdit> Briefs::proposeBriefEdit(QString said, QString project, QString brief, CancelToken cancel) {
    const std::optional<QString> key = routerKey();
    if (!key)
        throw OpenRouterError(OpenRouterFailure::authentication);
    OpenRouterClient client =
        m_routes.routerChatURL ? OpenRouterClient(*m_routes.routerChatURL) : OpenRouterClient();
    co_return co_await BriefEditRequest::propose(std::move(client), *key, std::move(said), std::move(project),
                                                 std::move(brief), std::move(cancel));
}

void Briefs::takeBriefProposal(const std::optional<BriefEdit>& result) {
    if (!result)
        setBriefReply(kCouldNot);
    else if (result->hasChange())
        setBriefEdit(result);
    else
        setBriefReply(result->why);
}

void Briefs::clearBriefMessage() {
    if (m_briefJob) {
        m_briefJob->cancel();
        m_briefJob.reset();
    }
    setBriefEdit(std::nullopt);
    setBriefReply(std::nullopt);
    setBriefReading(false);
}

void Briefs::acceptBriefEdit() {
    if (!m_briefEdit || !m_briefOpen)
        return;
    const BriefEdit edit = *m_briefEdit;
    const QUuid id = *m_briefOpen;
    flushBrief();
    setBriefEdit(std::nullopt);
    const QString brief = briefOf(m_store.project(id));
    if (const std::optional<QString> changed = Brief::apply(edit, brief)) {
        m_store.setBrief(*changed, id);
        return;
    }
    setBriefReply(!edit.old.isEmpty() && !brief.contains(edit.old) ? kChanged : kFull);
}

void Briefs::declineBriefEdit() {
    setBriefEdit(std::nullopt);
}

// MARK: Learned lines

void Briefs::proposeLearnedLine(const AgentReply& reply, const QUuid& taskID) {
    const QString line = reply.line.value_or(QString()).trimmed();
    if (line.isEmpty() || text::graphemeCount(line) > 200 || line.contains(u'\n') || line.contains(u'\r'))
        return;
    for (const Comment& comment : m_store.comments(taskID))
        if (comment.learned && comment.learned->line == line)
            return;
    static const QStringList sections{Brief::howToWorkHeading, Brief::goodHeading, Brief::learnedHeading};
    const QString section = reply.section && sections.contains(*reply.section) ? *reply.section : Brief::learnedHeading;
    const LearnedLine::Home home =
        reply.scope == QStringLiteral("about") ? LearnedLine::Home::about : LearnedLine::Home::brief;
    m_store.addComment(reply.text, taskID, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, LearnedLine(line, section, home, LearnedLine::State::asked, std::nullopt));
}

QVariantMap Briefs::learnedLineBlock(const QString& commentID, const QString& taskID) const {
    const std::optional<QUuid> commentKey = idFromText(commentID);
    const std::optional<QUuid> taskKey = idFromText(taskID);
    const std::optional<TaskItem> task = taskKey ? m_store.task(*taskKey) : std::nullopt;
    if (!commentKey || !task)
        return {};
    std::optional<Comment> comment;
    for (const Comment& c : m_store.comments(*taskKey))
        if (c.id == *commentKey)
            comment = c;
    if (!comment || !comment->learned)
        return {};
    const LearnedLine& learned = *comment->learned;
    const std::optional<Project> project = m_store.project(task->projectID());
    const bool hasBrief = project && !project->isInbox;
    const QString projectName = project ? project->name : QString();
    const std::optional<Comment> current =
        m_learnedLines ? m_learnedLines->learnedLineComment(*taskKey) : std::nullopt;
    const bool isCurrent = current && current->id == comment->id;
    const QString first = isCurrent ? QStringLiteral("recommended") : QStringLiteral("plain");
    const auto choice = [](const QString& title, const QString& kind, const QString& action) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("kind"), kind},
                           {QStringLiteral("action"), action}};
    };
    QVariantList choices;
    QString note;
    QString state;
    switch (learned.state) {
    case LearnedLine::State::asked:
        state = QStringLiteral("asked");
        if (!hasBrief) {
            choices << choice(QStringLiteral("About me"), first, QStringLiteral("about"));
        } else if (learned.home == LearnedLine::Home::about) {
            choices << choice(QStringLiteral("About me"), first, QStringLiteral("about"))
                    << choice(QStringLiteral("Just ") + projectName, QStringLiteral("plain"), QStringLiteral("brief"));
        } else {
            choices << choice(QStringLiteral("Add to brief"), first, QStringLiteral("brief"));
        }
        choices << choice(QStringLiteral("Just this once"), QStringLiteral("plain"), QStringLiteral("decline"));
        note = learned.home == LearnedLine::Home::about || !hasBrief
                   ? QStringLiteral("Every project starts here")
                   : learned.section + QStringLiteral(" \u00B7 ") + projectName;
        break;
    case LearnedLine::State::added:
        state = QStringLiteral("added");
        choices << choice(QStringLiteral("Undo"), QStringLiteral("plain"), QStringLiteral("undo"));
        note = learned.addedTo == LearnedLine::Home::about
                   ? QStringLiteral("Added to About me")
                   : QStringLiteral("Added to the ") + projectName + QStringLiteral(" brief");
        break;
    case LearnedLine::State::declined:
        state = QStringLiteral("declined");
        note = QStringLiteral("Not added");
        break;
    }
    return {{QStringLiteral("line"), learned.line}, {QStringLiteral("state"), state},
            {QStringLiteral("choices"), choices}, {QStringLiteral("note"), note}};
}

void Briefs::chooseLearnedLine(const QString& commentID, const QString& taskID, const QString& action) {
    const std::optional<QUuid> commentKey = idFromText(commentID);
    const std::optional<QUuid> taskKey = idFromText(taskID);
    if (!commentKey || !taskKey)
        return;
    std::optional<Comment> comment;
    for (const Comment& c : m_store.comments(*taskKey))
        if (c.id == *commentKey)
            comment = c;
    if (!comment || !comment->learned)
        return;
    if (action == QLatin1String("about") || action == QLatin1String("brief")) {
        const std::optional<TaskItem> task = m_store.task(*taskKey);
        const std::optional<Project> project = task ? m_store.project(task->projectID()) : std::nullopt;
        // Without a project brief only About me is offered.
        const bool hasBrief = project && !project->isInbox;
        if (m_learnedLines)
            m_learnedLines->keepLearnedLine(*comment, *taskKey,
                                            action == QLatin1String("about") || !hasBrief ? LearnedLine::Home::about
                                                                                          : LearnedLine::Home::brief);
    } else if (action == QLatin1String("decline")) {
        m_store.declineLearnedLine(comment->id, *taskKey);
    } else if (action == QLatin1String("undo")) {
        m_store.undoLearnedLine(comment->id, *taskKey);
    }
}

}  // namespace qiro
