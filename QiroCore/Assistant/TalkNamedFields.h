#pragma once
// The fields the owner's own words name: a model may put a label, a date
// phrase, a priority, a title or a project into an operation the owner never
// said. Where the owner's words are precise they win; names are checked
// against the owner's words and resolved against the names the store holds;
// where the words do not pin a label, project or section, the assistant asks
// back instead of guessing.
//
// Patterns are case-insensitive; "whole match" anchors them at both ends
// (TalkNames::wholeMatchGroups), "search" looks anywhere.
//
// `completeNamedFields` reads the store on the main thread; the rest is pure.

#include "QiroCore/Assistant/TalkOperation.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qiro {

class Store;

namespace TalkNamedFields {

// A plain label request read straight from the owner's words ("add the urgent
// label to this task", "tag it errands and home", "set labels to work"), as a
// complete taskLabelsAdd or taskLabelsRemove operation; none for anything else.
std::optional<TalkOperation> namedLabelChanges(const QString& message);

// The operation with its named fields completed or corrected from the owner's
// words. Throws TalkToolFailure "Which label should I use?", "Which project
// should I use?", "Which section should I use?" or the several-names question.
TalkOperation completeNamedFields(const TalkOperation& operation, const QString& message, const Store& store);

// The stored label the name means, or a new name (cleaned, words joined with
// "_"); the name's words must occur in the owner's message.
QString resolveLabelName(const QString& name, const QString& message, const QStringList& labels);
// A digit 1-4, or "one" to "four" (any case); none otherwise.
std::optional<int> priorityNumber(const QString& word);

}  // namespace TalkNamedFields

}  // namespace qiro
