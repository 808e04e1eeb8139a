#pragma once
// The program's own wording of what the assistant did: one fixed English
// sentence per action, filled with the names of what was touched (read from the
// store after the change and, where the old name matters, from the document
// before it); the question asked before a held change; the short labels of
// actions for rows and Undo names; due words and the pieces the sentences share.
// Only list joining and the day and time words follow the locale (the
// collation locale); days are days of the store calendar.
//
// Reads the store on the main thread; nothing fails, nothing changes.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkApplied.h"
#include "QiroCore/Model/Due.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <optional>

namespace qiro {

class Store;

namespace TalkReplies {

// The reply of one step: "Updated." for none; changes of one task or agent
// action with the same value list (or all creations) merge into one sentence;
// otherwise the distinct sentences, at most three, else the first two and
// " And N more changes.".
QString replyText(const QList<TalkApplied>& applied, const Store& store);
// One sentence, ending in a full stop.
QString replySentence(const TalkOperation& operation, const QList<QUuid>& tasks, const QList<TalkEntityRow>& entities,
                      const Snapshot& before, const Store& store);
// The question before a held change: eleven destructive actions have their own;
// every other one is "Confirm: " + its reply sentence as a question.
QString confirmationQuestion(const TalkOperation& operation, const QList<QUuid>& tasks,
                             const QList<TalkEntityRow>& entities, const Store& store);

// The due's day relative to now, then " at " and the time when it has one.
QString dueWords(const Due& due, const Store& store);
// One to three titles joined as a list; "that task" for one unknown id; else the
// count and " tasks". Titles come from the store, else from `before`.
QString taskPhrase(const QList<QUuid>& ids, const Snapshot& before, const Store& store);
// Each name trimmed, its "@"s at both ends dropped and one put in front, joined as a list.
QString labelPhrase(const QStringList& names);
// "an hour", "N hours", "1 minute", "N minutes".
QString durationWords(std::int64_t minutes);
// The first character upper-cased.
QString capitalizedFirst(const QString& text);
// White space and line breaks trimmed from both ends.
QString trimmedText(const QString& text);

// The short label of an action ("Starts", "Repeats", "Usual reminder", ...), else
// its title without a leading "Task", "Agent", "Settings", "View", "Project",
// "Section" or "Filter" word.
QString actionLabel(AppCommandRegistry::Action action);
// The first action, in catalogue order, whose title is exactly the text.
std::optional<AppCommandRegistry::Action> actionTitled(const QString& text);
// The label of the action whose title the text is exactly ("Renamed",
// "Archived", "Deleted with its tasks", ...); the text unchanged otherwise.
QString entityChangeLabel(const QString& text);

}  // namespace TalkReplies

}  // namespace qiro
