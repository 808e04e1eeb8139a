// The connection panel's side of the model: the typed server address and key,
// and the two connect operations, which return at once and report through
// `connectionSaving` and `connectionError`; and the tray's connection name.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Handoff/AgentConnection.h"
#include "Qiro/Handoff/HandoffRuns.h"

namespace qiro {

namespace {

constexpr qsizetype kLongestKey = 512;

bool hasSpaceInside(const QString& text) {
    for (const QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

}  // namespace

void AppModel::setConnectionServerDraft(const QString& text) {
    assign(m_connectionServerDraft, text, &AppModel::connectionServerDraftChanged);
}

void AppModel::connectRouterKey(const QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || hasSpaceInside(trimmed) || trimmed.size() > kLongestKey) {
        setConnectionError(QStringLiteral("Paste an OpenRouter key to continue."));
        return;
    }
    assign(m_connectionSaving, true, &AppModel::connectionSavingChanged);
    setConnectionError(std::nullopt);
    m_runs->saveRouterKey(*this, trimmed);
}

void AppModel::enrollWithServer(const QString& code) {
    // One enrolment at a time: a second one only asks again, and the first goes on.
    if (m_connectionSaving) {
        setConnectionError(AgentConnection::enrollmentPrompt());
        return;
    }
    assign(m_connectionSaving, true, &AppModel::connectionSavingChanged);
    setConnectionError(std::nullopt);
    m_runs->enrollWithServer(*this, m_connectionServerDraft, code);
}

void AppModel::finishConnectionAttempt(const std::optional<QString>& error) {
    assign(m_connectionSaving, false, &AppModel::connectionSavingChanged);
    setConnectionError(error);
}

std::optional<QString> AppModel::connectionName() const {
    if (!hasHandoffConnection())
        return std::nullopt;
    if (sendsHandoffsToServer())
        return QStringLiteral("Kiv server");
    if (m_localModelName) {
        const QStringList pieces = m_localModelName->split(QLatin1Char(':'), Qt::SkipEmptyParts);
        return pieces.isEmpty() ? *m_localModelName : pieces.first();
    }
    return QStringLiteral("OpenRouter");
}

}  // namespace qiro
