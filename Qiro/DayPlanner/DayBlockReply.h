#pragma once
// What the block command answers in the conversation: the reply's text, the
// task it placed (the transcript's last result) and, when the store changed,
// the effect the conversation's undo record keeps.

#include "QiroCore/Assistant/TalkEffect.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct DayBlockReply {
    QString text;
    QList<QUuid> tasks;
    std::optional<TalkEffect> effect;
};

}  // namespace qiro
