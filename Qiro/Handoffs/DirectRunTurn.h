#pragma once
// One turn of a direct run, whatever its route: what the loop gathers about
// the task (title, context layers, the history as text, the owner's words for
// this turn and the owner comments already seen), the operation that asks the
// provider, and the report that turns a failed turn into the owner's sentence.

#include "QiroCore/Model/KivContext.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/ModelClients/OpenRouterReply.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qiro {

struct LocalTurn {
    QString title;
    KivContext context;
    QString comments;
    std::optional<QString> answer;
    QSet<QUuid> heard;
};

// Thrown by a turn that noticed the owner's new words (a changed title or an
// unheard comment) while it ran: the loop repeats the turn with them.
class NewHandoffWords : public std::exception {
public:
    const char* what() const noexcept override { return "new owner words"; }
};

using DirectRunStep = std::function<QCoro::Task<OpenRouterReply>(LocalTurn turn)>;
using DirectRunFailureReport = std::function<void(std::exception_ptr error)>;

namespace DirectRunText {

// Comments in the history, a comment's and the whole history's byte limits,
// and the owner words' byte limit of a repeated turn.
inline constexpr int kHistoryComments = 30;
inline constexpr int kCommentBytes = 8000;
inline constexpr int kHistoryBytes = 8000;
inline constexpr int kOwnerWordsBytes = 2000;
inline constexpr std::int64_t kTurnLimit = 50;

// The last 30 comments that are not limit-stop notes, oldest first, each as
// "Owner: " or "Kiv: " and the end of its body, joined by an empty line; the
// end of the whole at 8,000 bytes of UTF-8.
QString history(const QList<Comment>& comments);
// The words of the turn just handled and the new comments' bodies joined by an
// empty line, the last 2,000 bytes of UTF-8.
QString ownerWords(const std::optional<QString>& previous, const QStringList& added);

}  // namespace DirectRunText

}  // namespace qiro
