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
// What it needs of the rest (the connection, the side pane, the hand-off
// follow-ups) comes through `Hooks`, set by the application model.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; a request still running when it goes changes nothing.

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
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

class DelayScheduler;
class Store;
struct AgentReply;

class Briefs final : public QObject {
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
    // What the briefs ask of the rest; each unset one answers none or does nothing.
    struct Hooks {
        // The OpenRouter key in use.
        std::function<std::optional<QString>()> routerKey;
        // A local model is chosen.
        std::function<bool()> hasLocalModel;
        // Kiv has a route to answer on (a key, a local model or the hand-off server).
        std::function<bool()> hasConnection;
        // The task's asked learned line, when it is the owner's follow-up now.
        std::function<std::optional<Comment>(const QUuid& taskID)> followUpLine;
        // Keeps the comment's line in `home`; a full home gets Kiv's note.
        std::function<void(const Comment& comment, const QUuid& taskID, LearnedLine::Home home)> keepLearnedLine;
    };

    Briefs(Store& store, DelayScheduler& scheduler, Routes routes, Hooks hooks, QObject* parent);
    ~Briefs() override;

    // The brief editors write to the store, on this scheduler.
    Store& store() const { return m_store; }
    DelayScheduler& scheduler() const { return m_scheduler; }

    const std::optional<QUuid>& briefOpen() const { return m_briefOpen; }
    // Another brief (or none) ends the assistant's work on the last one.
    void setBriefOpen(const std::optional<QUuid>& projectID);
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
    // Ends the assistant's work on the brief: the request, its reply and proposal.
    void clearBriefMessage();
    // The OpenRouter route of a brief edit (throws on any failure).
    QCoro::Task<BriefEdit> proposeBriefEdit(QString said, QString project, QString brief, CancelToken cancel);
    static QCoro::Task<> runBriefRequest(QPointer<Briefs> self, QUuid projectID, QString said, QString name,
                                         QString brief, CancelToken cancel);

    Store& m_store;
    DelayScheduler& m_scheduler;
    Routes m_routes;
    Hooks m_hooks;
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
