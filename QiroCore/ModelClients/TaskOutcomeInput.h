#pragma once
// What a task outcome request sends: the owner's fields as one ordered JSON
// input (cut to size on the OpenRouter route), the system text, and the outcome
// schema in its two variants (with or without the task tools).

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/OpenRouterSource.h"
#include "QiroCore/ModelClients/OpenRouterTaskTools.h"
#include "QiroCore/ModelClients/TaskOutcomeFields.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qiro {

// kind (done, ready, question, yours), text, options, suggested; all required,
// nothing else allowed.
Json taskOutcomeSchema();
// The plain schema with the kind "tools" and the task-tool members operations
// (at most 20, each TalkOperation::schema), selection and index; all seven
// required, in ascending order.
Json taskToolsOutcomeSchema();

// `base`, and with the task tools: a line feed, their instructions, a line feed,
// the day-schedule text, a line feed and the task-tools paragraph.
QString outcomeInstructions(const QString& base, const std::optional<OpenRouterTaskTools>& tools);

// The OpenRouter route's input values as UTF-8, each cut at whole scalars:
// about 2,000 / brief 8,000 / title 2,048 / research 6,000 bytes keep their
// beginning; notes 16,000 / comments 8,000 / answer 2,000 keep their end; the
// task tools' context 8,000 keeps its beginning.
struct OutcomeInput {
    QByteArray about, brief, title, notes, comments, research, answer;
    std::optional<QByteArray> task;  // only with the task tools

    static OutcomeInput cut(const TaskOutcomeFields& fields, const QString& researchText,
                            const std::optional<OpenRouterTaskTools>& tools);
};

// One JSON object: about, brief, title, notes, comments, research, task (title
// and notes always, the others when not empty), then "sources" ([{index from 1,
// title}], never the URLs), then "answer", through ContextCompiler::render.
// Throws what the render throws.
QByteArray renderOutcomeInput(const OutcomeInput& input, const OpenRouterSources& sources);

// Renders the input; while it is larger than `limitBytes`, halves the first
// non-empty of comments, research, notes, brief, about (comments and notes keep
// their end) and renders again. OpenRouterError(malformed) when all five are
// empty and it is still too large.
QByteArray fitOutcomeInput(OutcomeInput input, const OpenRouterSources& sources, qsizetype limitBytes);

// The local route's input: about, brief (when not empty), title, notes,
// comments (when not empty), answer (when given, even empty), task (with the
// task tools). Nothing is cut.
QByteArray renderLocalOutcomeInput(const TaskOutcomeFields& fields, const std::optional<OpenRouterTaskTools>& tools);

}  // namespace qiro
