#pragma once
// Phrases the conversation answers without a model: adding a task with a
// plain title, searching, and opening a page, project, saved filter or label.
// An add phrase that really edits existing tasks ("add milk to groceries"
// with a task milk and a project groceries) is left to the model.
//
// Reads the store on the main thread; the saved filters' names come as values.

#include "QiroCore/Assistant/TalkIntent.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qiro {

class Store;

namespace TalkLocalPhrases {

const QStringList& addPrefixes();     // "add a task ", "add task ", "new task ", "add "
const QStringList& searchPrefixes();  // "search for ", "search ", "find "
const QStringList& openPrefixes();    // "go to the ", "go to ", "go ", "open the ", "open "
const QStringList& showPrefixes();    // "show me the ", "show me ", "show the ", "show "
const QStringList& pageWords();       // "inbox", "today", ... "settings"

// The rest after the first prefix the lower-cased text starts with, trimmed of
// spaces and tabs; none when nothing matches or the rest is empty.
std::optional<QString> stripLeadingPhrase(const QStringList& prefixes, const QString& text);
// The first word of the text (runs of letters), polite lead words skipped, is
// one of `words`.
bool leadingWordMatches(const QString& text, const QStringList& words);
// An add phrase that edits existing tasks rather than creating one.
bool isAddEditPhrase(const QString& words, const Store& store);
// A new task's words that end by naming one live project ("milk to Home",
// "milk in the Home project"): the title before them and that project.
struct AddedTask {
    QString title;
    QString project;           // as stored
    bool titleIsTask = false;  // the title is a live task's whole title already
};
std::optional<AddedTask> addedTask(const QString& phrase, const Store& store);
// A new task's words that end by naming a project no live project is named:
// one word after "to", "in", "into" or "under" that the owner calls a project
// ("milk to the Home project") or that begins a live project's longer name
// ("milk to Home" beside "Home (imported)"). The line quick add reads for
// it, "milk #Home", which makes that project as "#Home" does; none otherwise,
// and none when the title is a live task's already.
std::optional<QString> newProjectLine(const QString& phrase, const Store& store);
// "start on " and the title of exactly one open task outside archived
// projects, compared by the owner's language with letter case ignored: an
// intent to hand that task to Kiv, named by its own title. The name is what
// follows those nine characters of the trimmed words, as typed.
std::optional<TalkIntent> startOnIntent(const QString& words, const Store& store);
// The intent of an add, search or open phrase; none otherwise.
// `savedFilterNames`: the built-in filter and the owner's, in order.
std::optional<TalkIntent> localPhraseIntent(const QString& words, const Store& store,
                                            const QStringList& savedFilterNames);
// The phrase intent when it only opens pages or searches.
std::optional<TalkIntent> localNavigationIntent(const QString& words, const Store& store,
                                                const QStringList& savedFilterNames);

}  // namespace TalkLocalPhrases

}  // namespace qiro
