#pragma once
// What is left of the word tests once the owner's words are read only by the
// request grammar (OwnerRequest): the three completion actions, the runs of
// letters of a text and whether a model's reply refuses. None of these decides what the owner asked; that is the
// one reading of OwnerRequest, judged by OwnerRequestVerdict.
//
// Pure functions of text and the action catalogue; any thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qiro::TalkPermissions {

using Action = AppCommandRegistry::Action;

// The three completion actions: taskComplete, taskCompleteForever, taskCompleteReset.
const QSet<Action>& completionActions();

// The runs of letters of a text, in order; views into `text`.
QList<QStringView> letterWords(QStringView text);
// The model's reply holds a refusal phrase ("can't", "unable", ...).
bool replyRefuses(const QString& reply);

}  // namespace qiro::TalkPermissions
