#pragma once
// Plain requests the program reads itself instead of waiting for, or trusting, a
// model: "plan my day", a label change spelled out in the words, "mark it done"
// and "mark it as not done", "make it p1", "yes" to a waiting confirmation,
// "undo", "redo", "cancel" or "no" while a change waits, and "stop" for a task
// handed to the assistant, each as the owner's request reads it (never from a
// sentence that is not read whole). The intent is built by the app from the owner's own
// words (`origin` app): one operation bound to the tasks the words point at.
//
// Reads the store on the main thread; the application state comes as values.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QSet>
#include <QString>
#include <optional>

namespace qiro::TalkLocalIntents {

// An intent of kind tools with one operation, or none when the words are
// anything else or name no task. What the words ask is the owner's request,
// read once where the message was sent.
std::optional<TalkIntent> localIntent(const OwnerRequest& owner, const TalkToolContext& context);
// The one open task with an open hand-off whose title holds every content word
// of the words (the stop words left out); none for none or several.
std::optional<TaskItem> stopTarget(const QString& words, const TalkToolContext& context);
// The lower-cased text cut at every character that is neither a letter nor a
// number, empty pieces dropped.
QSet<QString> wordSet(const QString& text);

}  // namespace qiro::TalkLocalIntents
