#pragma once
// The briefs: which project's brief the side pane shows and the template it
// lands on; the owner's words about the brief to the assistant, with its
// answer (a reply line, or a proposed edit to accept or decline); the texts of
// the brief line and sheet; and the learned lines the assistant offers on a
// task, kept in a brief or in About me.
//
// Used by the brief views (boards/BriefLine, briefs/*), the task sheet's
// learned line block, the brief field's and About me's editors; in C++ by the
// application model's pane rule and openers (the task detail, the account
// menu, the conversation's surfaces) and by the server hand-offs' replies.
// The model key, the local model choice and the hand-offs' connection and
// learned lines are made after the briefs and handed over once they exist;
// until then there is no connection and no line to keep.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; a request still running when it goes changes nothing.

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Roles/BriefOpener.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/LearnedLine.h"
#include "QiroCore/Store/BriefDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class AssistantPreferences;
class DelayScheduler;
class HandoffConnection;
class LearnedLines;
class ModelKey;
class Store;
struct AgentReply;

class Briefs final : public QObject, public BriefOpener {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // The project whose brief the side pane shows; "" for none.
    Q_PROPERTY(QString briefOpen READ briefOpenText NOTIFY briefOpenChanged)
    Q_PROPERTY(QString briefTemplate READ briefTemplateText NOTIFY briefTemplateChanged)
    Q_PROPERTY(QString briefReply READ briefReplyText NOTIFY briefReplyChanged)
    Q_PROPERTY(bool briefReading READ briefReading NOTIFY briefReadingChanged)
    // The proposed brief edit as {why, old, add, section}; empty without one.
    Q_PROPERTY(QVariantMap briefEdit READ briefEditValue NOTIFY briefEditChanged)

public:
    // The hand-off link's brief edit.
    using LinkEdit = std::function<QCoro::Task<BriefEdit>(QString said, QString project, QString brief,
                                                          CancelToken cancel)>;
    // Where a brief edit is asked for.
    struct Routes {
        std::optional<QUrl> routerChatURL;  // the OpenRouter endpoint; none: the real one
        LinkEdit linkBriefEdit;             // none until a link exists
    };
    Briefs(Store& store, DelayScheduler& scheduler, Routes routes, QObject* parent);
    ~Briefs() override;

    // The key an edit request goes out with, and the local model the access
    // block names; both outlive the briefs.
    void setConnection(const ModelKey& key, const AssistantPreferences& preferences);
    // Whether Kiv can answer, and the learned lines the task sheet offers.
    void setHandoffs(const HandoffConnection& connection, LearnedLines& lines);

    // The brief editors write to the store, on this scheduler.
    Store& store() const { return m_store; }
    DelayScheduler& scheduler() const { return m_scheduler; }

    const std::optional<QUuid>& briefOpen() const { return m_briefOpen; }
    // Another brief (or none) ends the assistant's work on the last one.
    void setBriefOpen(const std::optional<QUuid>& projectID) override;
    const std::optional<QString>& briefTemplate() const { return m_briefTemplate; }
    void setBriefTemplate(const std::optional<QString>& text);
    const std::optional<QString>& briefReply() const { return m_briefReply; }
    void setBriefReply(const std::optional<QString>& text);
    bool briefReading() const { return m_briefReading; }
    const std::optional<BriefEdit>& briefEdit() const { return m_briefEdit; }

    // Saves the brief being typed (the last updated brief field installs it).
    void setFlushBrief(std::function<void()> flush) { m_flushBrief = std::move(flush); }

    // The brief line's click: opens or closes the brief, nothing else.
    Q_INVOKABLE void toggleBriefLine(const QString& projectID);
    // The stored brief ("" for none), its summary line, its corner note and
    // its About me conflict hint; "" where there is none.
    Q_INVOKABLE QString briefText(const QString& projectID) const;
    Q_INVOKABLE QString briefSummary(const QString& projectID) const;
    Q_INVOKABLE QString briefCornerNote(const QString& projectID) const;
    Q_INVOKABLE QString briefHint(const QString& projectID) const;
    // The access block: [{header, rows: [{text, secondary, spaced}]}].
    Q_INVOKABLE QVariantList briefAccessGroups() const;
    // Sends the owner's words about the brief to the connected route.
    void askAboutBrief(const QString& message, const QString& projectID);
    // The composer's Return: an empty message accepts the proposal shown.
    Q_INVOKABLE void submitBriefMessage(const QString& text, const QString& projectID);
    Q_INVOKABLE void acceptBriefEdit();
    Q_INVOKABLE void declineBriefEdit();
    // A route's answer: an edit to show, else its sentence (none: it failed).
    void takeBriefProposal(const std::optional<BriefEdit>& result);

    // A hand-off reply's line worth keeping becomes an assistant comment
    // offering it; a line too long, over several lines or offered before is dropped.
    void proposeLearnedLine(const AgentReply& reply, const QUuid& taskID);
    // The learned line block of a comment: {line, state, choices: [{title,
    // kind, action}], note}; empty when it carries none.
    Q_INVOKABLE QVariantMap learnedLineBlock(const QString& commentID, const QString& taskID) const;
    // "about", "brief", "decline" or "undo" on the comment's line.
    Q_INVOKABLE void chooseLearnedLine(const QString& commentID, const QString& taskID, const QString& action);

Q_SIGNALS:
    void briefOpenChanged();
    // The open brief changed and its last session ended: the side pane follows.
    void briefOpenSettled();
    void briefTemplateChanged();
    void briefReplyChanged();
    void briefReadingChanged();
    void briefEditChanged();

private:
    // Stores `value`; notifies through `changed` only when it differs.
    template <typename T>
    bool assign(T& field, T value, void (Briefs::*changed)());

    QString briefOpenText() const;
    QString briefTemplateText() const { return m_briefTemplate.value_or(QString()); }
    QString briefReplyText() const { return m_briefReply.value_or(QString()); }
    QVariantMap briefEditValue() const;
    void setBriefReading(bool reading);
    void setBriefEdit(const std::optional<BriefEdit>& edit);
    void flushBrief();
    // The key in use; none before the connection is handed over.
    std::optional<QString> routerKey() const;
    // Ends the assistant's work on the brief: the request, its reply and proposal.
    void clearBriefMessage();
    // The OpenRouter route of a brief edit (throws on any failure).
    QCoro::Task<BriefEdit> proposeBriefEdit(QString said, QString project, QString brief, CancelToken cancel);
    static QCoro::Task<> runBriefRequest(QPointer<Briefs> self, QUuid projectID, QString said, QString name,
                                         QString brief, CancelToken cancel);

    Store& m_store;
    DelayScheduler& m_scheduler;
    Routes m_routes;
    const ModelKey* m_key = nullptr;
    const AssistantPreferences* m_preferences = nullptr;
    const HandoffConnection* m_connection = nullptr;
    LearnedLines* m_learnedLines = nullptr;
    std::optional<QUuid> m_briefOpen;
    std::optional<QString> m_briefTemplate;
    std::optional<QString> m_briefReply;
    bool m_briefReading = false;
    std::optional<BriefEdit> m_briefEdit;
    std::optional<CancelToken> m_briefJob;
    std::function<void()> m_flushBrief;
};

template <typename T>
bool Briefs::assign(T& field, T value, void (Briefs::*changed)()) {
    return assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro
