// The connection panel's side of hand-offs: the typed server address and key,
// and the two connect operations, which return at once and report through
// `connectionSaving` and `connectionError`.

#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/AgentConnection.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Base/ObservedField.h"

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

void Handoffs::setConnectionServerDraft(const QString& text) {
    assignObserved(*this, m_connectionServerDraft, text, &Handoffs::connectionServerDraftChanged);
}

void Handoffs::setConnectionSaving(bool saving) {
    assignObserved(*this, m_connectionSaving, saving, &Handoffs::connectionSavingChanged);
}

void Handoffs::connectRouterKey(const QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || hasSpaceInside(trimmed) || trimmed.size() > kLongestKey) {
        setConnectionError(QStringLiteral("Paste an OpenRouter key to continue."));
        return;
    }
    setConnectionSaving(true);
    setConnectionError(std::nullopt);
    m_runs->saveRouterKey(*this, trimmed);
}

void Handoffs::enrollWithServer(const QString& code) {
    // One enrolment at a time: a second one only asks again, and the first goes on.
    if (m_connectionSaving) {
        setConnectionError(AgentConnection::enrollmentPrompt());
        return;
    }
    setConnectionSaving(true);
    setConnectionError(std::nullopt);
    m_runs->enrollWithServer(*this, m_connectionServerDraft, code);
}

void Handoffs::finishConnectionAttempt(const std::optional<QString>& error) {
    setConnectionSaving(false);
    setConnectionError(error);
}

}  // namespace qiro
