#include "Qiro/Talk/TalkState.h"

#include "Qiro/Base/IdText.h"
#include "QiroCore/Foundation/Json.h"

namespace qiro {

TalkState::TalkState(Instant now, QObject* parent)
    : QObject(parent), m_archive(now), m_cacheSession(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QString TalkState::title(FailureOffer offer) {
    switch (offer) {
    case FailureOffer::connect: return QStringLiteral("Connect");
    case FailureOffer::reconnect: return QStringLiteral("Reconnect…");
    case FailureOffer::settings: return QStringLiteral("Open Settings");
    case FailureOffer::retry: return QStringLiteral("Try again");
    case FailureOffer::none: return QString();
    }
    return QString();
}

void TalkState::setArchive(TalkArchive archive) {
    m_archive = std::move(archive);
    Q_EMIT archiveChanged();
}

void TalkState::modifyArchive(const std::function<void(TalkArchive&)>& change) {
    change(m_archive);
    Q_EMIT archiveChanged();
}

QVariant TalkState::archiveValue() const {
    return QVariant::fromValue(m_archive);
}

void TalkState::setExpanded(bool expanded) { assign(m_expanded, expanded, &TalkState::expandedChanged); }
void TalkState::setReading(bool reading) { assign(m_reading, reading, &TalkState::readingChanged); }
void TalkState::setReplyWaiting(bool waiting) { assign(m_replyWaiting, waiting, &TalkState::replyWaitingChanged); }
void TalkState::setFailedWords(const QString& words) { assign(m_failedWords, words, &TalkState::failedWordsChanged); }
void TalkState::setFailure(const std::optional<QString>& failure) {
    assign(m_failure, failure, &TalkState::failureChanged);
}
void TalkState::setFailureOffer(FailureOffer offer) { assign(m_failureOffer, offer, &TalkState::failureOfferChanged); }
void TalkState::setSettingsDraft(const std::optional<QString>& draft) {
    m_settingsDraft = draft;
}
void TalkState::setCommandName(const QString& name) { assign(m_commandName, name, &TalkState::commandNameChanged); }
void TalkState::setCommandSentence(const QString& sentence) {
    assign(m_commandSentence, sentence, &TalkState::commandSentenceChanged);
}
void TalkState::setEditingCommand(const std::optional<QUuid>& id) {
    assign(m_editingCommand, id, &TalkState::editingCommandChanged);
}
void TalkState::setPreview(const std::optional<QUuid>& id) { assign(m_preview, id, &TalkState::previewChanged); }
void TalkState::setSelected(const std::optional<QUuid>& id) { assign(m_selected, id, &TalkState::selectedChanged); }
void TalkState::setShowAll(const QSet<QUuid>& ids) { assign(m_showAll, ids, &TalkState::showAllChanged); }

QString TalkState::editingCommandText() const { return idText(m_editingCommand); }
void TalkState::setEditingCommandText(const QString& text) { setEditingCommand(idFromText(text)); }
QString TalkState::previewText() const { return idText(m_preview); }
void TalkState::setPreviewText(const QString& text) { setPreview(idFromText(text)); }
QString TalkState::selectedText() const { return idText(m_selected); }
void TalkState::setSelectedText(const QString& text) { setSelected(idFromText(text)); }

QStringList TalkState::showAllTexts() const {
    QStringList out;
    out.reserve(m_showAll.size());
    for (const QUuid& id : m_showAll)
        out.append(uuidString(id));
    out.sort();
    return out;
}

void TalkState::cancelTurn() {
    if (job)
        job->cancel.cancel();
}

std::optional<QList<QUuid>> TalkState::lastResultTaskIDs() const {
    const QList<TalkMessage>& messages = m_archive.messages;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->owner)
            continue;
        if (it->resultKind == QLatin1String("outcome"))
            return it->tasks;
        if (!m_archive.lastResult)
            return std::nullopt;
        static const QStringList kinds{QStringLiteral("query"), QStringLiteral("action"), QStringLiteral("choice")};
        if (it->resultKind && kinds.contains(*it->resultKind) && it->tasks == *m_archive.lastResult)
            return m_archive.lastResult;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qiro
