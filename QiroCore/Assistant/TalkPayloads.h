#pragma once
// Payload checks against the owner's words: before any proposed operation
// reaches the store, `completePayload` holds the model's proposal against what
// the owner literally typed. It fills or overrides fields with what the words
// say (a date phrase, a reminder offset, a repeating schedule, a description,
// subtask titles, a priority inside a field text, a "forever" or "reset"
// completion, a stop), removes what the owner did not ask for (dates,
// reminders, labels, a place on a new task; empty subtask and reopen operations
// beside a completion with reset), and stops with one plain question where the
// words and the proposal disagree, or with a refusal where a proposal would
// create a task the owner asked to change.
//
// A question or refusal aborts the whole intent: nothing of it is used.
// Patterns are "found in" (searched anywhere) or "whole match" (anchored at
// both ends on the polite-free words), case-insensitive, as each rule says.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QString>

namespace qiro::TalkPayloads {

// The intent with its operations completed (same order; only the empty
// operations of the reset rule are removed) and, where the rules say so,
// `date`, `label`, `to` and `status` changed. Throws TalkToolFailure.
// `owner`: the owner's words read once where the message was sent.
TalkIntent completePayload(const TalkIntent& intent, const OwnerRequest& owner, const TalkToolContext& context);

// A significant word of the name (folded; not "the", "and", "for", "my", "to",
// "of", "in", "a", "an", "on", "at", "with", nor one character long) is a word
// of the request.
bool ownerNamedPlace(const QString& name, const QString& request);
// Some task title of the document occurs in the request as whole words.
bool mentionsExistingTask(const QString& request, const Store& store);

}  // namespace qiro::TalkPayloads
