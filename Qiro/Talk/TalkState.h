#pragma once
// The owner's conversation with the assistant: the transcript archive, whether
// the sheet is open, whether a turn runs, the failure line over the command
// bar and what it offers, the saved-command editor's fields and the chips
// under the pointer and selected; beside them the working state the agent
// loop and the tools share (Undo material, callbacks, the session id of model
// requests, the running turn).
//
// Observation: one property per observed field; a setter notifies only when
// the value changes, except the archive, whose every write and in-place
// change (`modifyArchive`) notifies.
//
// The application model makes one and keeps it for the life of the process.
// Main thread only.

#include "Qiro/Base/ObservedField.h"
#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkAgentUndo.h"
#include "QiroCore/Assistant/TalkArchive.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkReplyCapture.h"
#include "QiroCore/Foundation/CancelToken.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class Store;
struct Project;

class TalkState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application model owns the conversation.")

    Q_PROPERTY(QVariant archive READ archiveValue NOTIFY archiveChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY archiveChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    // A reply waits for its step's write: Kiv is shown at work, as while reading.
    Q_PROPERTY(bool replyWaiting READ replyWaiting NOTIFY replyWaitingChanged)
    Q_PROPERTY(QString failedWords READ failedWords NOTIFY failedWordsChanged)
    // "" when no failure is shown.
    Q_PROPERTY(QString failure READ failureText NOTIFY failureChanged)
    Q_PROPERTY(qiro::TalkState::FailureOffer failureOffer READ failureOffer NOTIFY failureOfferChanged)
    Q_PROPERTY(QString failureOfferTitle READ failureOfferTitle NOTIFY failureOfferChanged)
    Q_PROPERTY(QString commandName READ commandName WRITE setCommandName NOTIFY commandNameChanged)
    Q_PROPERTY(QString commandSentence READ commandSentence WRITE setCommandSentence NOTIFY commandSentenceChanged)
    Q_PROPERTY(QString editingCommand READ editingCommandText WRITE setEditingCommandText NOTIFY editingCommandChanged)
    Q_PROPERTY(QString preview READ previewText WRITE setPreviewText NOTIFY previewChanged)
    Q_PROPERTY(QString selected READ selectedText WRITE setSelectedText NOTIFY selectedChanged)
    Q_PROPERTY(QStringList showAll READ showAllTexts NOTIFY showAllChanged)

public:
    // What the failure line offers, in this order.
    enum class FailureOffer { connect, reconnect, settings, retry, none };
    Q_ENUM(FailureOffer)

    // The running turn: cancel it through its token. Replacing it does not
    // cancel the earlier one.
    struct Job {
        CancelToken cancel;
        quint64 generation = 0;
    };

    explicit TalkState(Instant now = {}, QObject* parent = nullptr);

    // "Connect", "Reconnect…", "Open Settings", "Try again", "".
    static QString title(FailureOffer offer);

    // MARK: Observed fields
    const TalkArchive& archive() const { return m_archive; }
    void setArchive(TalkArchive archive);  // always notifies
    // An in-place change of the archive; always notifies.
    void modifyArchive(const std::function<void(TalkArchive&)>& change);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool reading() const { return m_reading; }
    void setReading(bool reading);
    bool replyWaiting() const { return m_replyWaiting; }
    void setReplyWaiting(bool waiting);
    const QString& failedWords() const { return m_failedWords; }
    void setFailedWords(const QString& words);
    const std::optional<QString>& failure() const { return m_failure; }
    void setFailure(const std::optional<QString>& failure);
    FailureOffer failureOffer() const { return m_failureOffer; }
    void setFailureOffer(FailureOffer offer);
    const std::optional<QString>& settingsDraft() const { return m_settingsDraft; }
    void setSettingsDraft(const std::optional<QString>& draft);
    const QString& commandName() const { return m_commandName; }
    void setCommandName(const QString& name);
    const QString& commandSentence() const { return m_commandSentence; }
    void setCommandSentence(const QString& sentence);
    const std::optional<QUuid>& editingCommand() const { return m_editingCommand; }
    void setEditingCommand(const std::optional<QUuid>& id);
    const std::optional<QUuid>& preview() const { return m_preview; }
    void setPreview(const std::optional<QUuid>& id);
    const std::optional<QUuid>& selected() const { return m_selected; }
    void setSelected(const std::optional<QUuid>& id);
    const QSet<QUuid>& showAll() const { return m_showAll; }
    void setShowAll(const QSet<QUuid>& ids);

    // MARK: Working state (not observed)
    std::function<void(const QString&)> clipboardWriter;
    QHash<QUuid, TalkAgentUndo> agentUndo;
    std::function<void(Store&, const Project&)> projectExporter;
    std::function<void(AppCommandRegistry::Action)> dataFileOpener;
    std::optional<TalkEffect> redoEffect;
    std::optional<QUuid> redoTask;
    std::shared_ptr<TalkReplyCapture> replyCapture;
    QSet<QUuid> resolvedToolIDs;
    bool useLocalLookups = true;
    const QString& cacheSession() const { return m_cacheSession; }
    std::optional<Job> job;

    // Cancels the running turn, if any.
    Q_INVOKABLE void cancelTurn();
    quint64 nextJobGeneration() { return ++m_jobGenerations; }

    // The tasks of the latest reply the owner can refer to ("them", "those").
    std::optional<QList<QUuid>> lastResultTaskIDs() const;
    bool hasLastResultFlag() const { return lastResultTaskIDs().has_value(); }

Q_SIGNALS:
    void archiveChanged();
    void expandedChanged();
    void readingChanged();
    void replyWaitingChanged();
    void failedWordsChanged();
    void failureChanged();
    void failureOfferChanged();
    void commandNameChanged();
    void commandSentenceChanged();
    void editingCommandChanged();
    void previewChanged();
    void selectedChanged();
    void showAllChanged();

private:
    template <typename T>
    void assign(T& field, T value, void (TalkState::*changed)());

    QVariant archiveValue() const;
    int messageCount() const { return static_cast<int>(m_archive.messages.size()); }
    QString failureText() const { return m_failure.value_or(QString()); }
    QString failureOfferTitle() const { return title(m_failureOffer); }
    QString editingCommandText() const;
    void setEditingCommandText(const QString& text);
    QString previewText() const;
    void setPreviewText(const QString& text);
    QString selectedText() const;
    void setSelectedText(const QString& text);
    QStringList showAllTexts() const;

    TalkArchive m_archive;
    bool m_expanded = false;
    bool m_reading = false;
    bool m_replyWaiting = false;
    QString m_failedWords;
    std::optional<QString> m_failure;
    FailureOffer m_failureOffer = FailureOffer::retry;
    std::optional<QString> m_settingsDraft;
    QString m_commandName;
    QString m_commandSentence;
    std::optional<QUuid> m_editingCommand;
    std::optional<QUuid> m_preview;
    std::optional<QUuid> m_selected;
    QSet<QUuid> m_showAll;
    QString m_cacheSession;
    quint64 m_jobGenerations = 0;
};

template <typename T>
void TalkState::assign(T& field, T value, void (TalkState::*changed)()) {
    assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro

Q_DECLARE_METATYPE(qiro::TalkArchive)
