#pragma once
// One request to the hand-off server and one entry of the journal's outbox.
// It is posted to its own `path` with the whole encoded command as the body.
//
// JSON: the field names as keys; optional fields are left out when they have no
// value (never null); unknown keys are ignored when reading; "runId", "path" and
// "commandId" are required. Identifiers the program makes are lower-case UUIDs.

#include "QiroCore/Handoff/AgentEnvelope.h"

#include <QByteArray>

namespace qiro {

struct AgentCommand {
    QString runId;
    std::optional<QString> taskId;
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<std::int64_t> index;  // the owner's choice, counted from 0
    QString path;
    QString commandId;
    std::optional<QString> due;
    std::optional<QString> project;
    std::optional<std::int64_t> priority;
    std::optional<QList<AgentNote>> comments;
    std::optional<QString> about;
    std::optional<QString> brief;
    std::optional<QString> text;  // the owner's words: a typed answer or a comment

    static inline const QString runsPath = QStringLiteral("/v1/runs");
    static inline const QString answerPath = QStringLiteral("/v1/answer");
    static inline const QString commentPath = QStringLiteral("/v1/comment");
    static inline const QString stopPath = QStringLiteral("/v1/stop");
    static inline const QString editPath = QStringLiteral("/v1/edit");

    // Builders: each fills a new `commandId`; fields they do not name stay absent.
    static AgentCommand run(const AgentEnvelope& envelope);
    static AgentCommand answerChoice(const QString& runId, std::int64_t index);
    static AgentCommand answerText(const QString& runId, const QString& text);
    static AgentCommand comment(const QString& runId, const QString& text);
    static AgentCommand withText(const QString& runId, const QString& text, const QString& path);
    static AgentCommand stop(const QString& runId);
    static AgentCommand edit(const QString& runId, const QString& title, const QString& notes, std::int64_t priority,
                             const std::optional<QString>& due);

    // A new random UUID as lower-case text.
    static QString newIdentifier();

    Json toJson() const;
    // The compact JSON body `send` posts (and the bytes the outbox limit counts).
    QByteArray encoded() const;
    static AgentCommand fromJson(const Json& value, const std::string& path = {});
};

}  // namespace qiro
