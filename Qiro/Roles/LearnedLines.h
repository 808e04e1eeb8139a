#pragma once
// The learned lines Kiv proposes on a task, for the block that offers them:
// which one is the owner's follow-up now, and keeping a line where the owner
// chose. The hand-offs play it. Main thread only.

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/LearnedLine.h"

#include <QUuid>

#include <optional>

namespace qiro {

class LearnedLines {
public:
    virtual ~LearnedLines() = default;

    // The task's comment with a proposed (asked) learned line, latest first.
    virtual std::optional<Comment> learnedLineComment(const QUuid& taskID) const = 0;
    // Keeps the line in `home`; a full home gets Kiv's note.
    virtual void keepLearnedLine(const Comment& comment, const QUuid& taskID, LearnedLine::Home home) = 0;
};

}  // namespace qiro
