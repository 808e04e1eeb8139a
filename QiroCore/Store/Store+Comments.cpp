// The comments of a task: reading them oldest first, and adding one.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

QList<Comment> Store::comments(const QUuid& taskID) const {
    QList<Comment> out;
    const auto found = m_index.comments.constFind(taskID);
    if (found == m_index.comments.cend())
        return out;
    out.reserve(found->size());
    for (qsizetype pos : *found)
        out.append(m_snapshot.comments.at(pos));
    std::stable_sort(out.begin(), out.end(), [](const Comment& a, const Comment& b) { return a.at < b.at; });
    return out;
}

void Store::addComment(const QString& body, const QUuid& taskID, const std::optional<QUuid>& id,
                       Comment::Author author, const std::optional<QString>& actor,
                       const std::optional<QString>& draft, const std::optional<QString>& draftTo,
                       const std::optional<bool>& system, const std::optional<LearnedLine>& learned,
                       const std::optional<TaskResult>& resultReceipt) {
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return;
    // A comment of a task that is gone would point at nothing; an export holding
    // one could not be imported again. (A run may deliver after its task was deleted.)
    if (!m_index.positionOf(taskID))
        return;
    if (id) {
        for (const Comment& c : m_snapshot.comments) {
            if (c.id == *id)
                return;  // delivered twice: kept once
        }
    }
    const Comment comment(id.value_or(QUuid::createUuid()), taskID, trimmed, author, now(), draft, draftTo, system,
                          learned, actor, resultReceipt);
    change([&](Snapshot& s) {
        s.comments.append(comment);
        m_index.addComment(comment, s.comments.size() - 1);
    });
    scheduleSave();
}

}  // namespace qiro
