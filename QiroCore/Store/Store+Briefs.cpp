// About me and project briefs: setting them within their limits, and the lines
// the assistant proposes to keep in them (learned lines), which the owner keeps,
// declines, or takes back.
//
// A kept line goes into About me after one space, or into the brief as a
// "- " bullet under the "## " heading named by the line's section (added at the
// end when missing). Taking it back removes that one kept line again.

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/BriefDocument.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

static_assert(Store::kAboutMeLimit == Brief::aboutLimit && Store::kBriefLimit == Brief::characterLimit,
              "the store's limits are the brief rules' limits");

namespace {

bool isWhiteSpace(QChar c) {
    return c.isSpace();
}

// About me without the kept line: the last occurrence of the line that stands on
// its own (white space or an end on both sides), with the white space that
// joined it to the text before. The same words inside a longer sentence of the
// owner's stay. Unchanged when no such occurrence is left.
QString removeKeptLine(const QString& about, const QString& line) {
    if (line.isEmpty())
        return about;
    for (qsizetype from = about.size(); from >= 0;) {
        const qsizetype at = about.lastIndexOf(line, from);
        if (at < 0)
            break;
        const qsizetype end = at + line.size();
        const bool freeBefore = at == 0 || isWhiteSpace(about.at(at - 1));
        const bool freeAfter = end == about.size() || isWhiteSpace(about.at(end));
        if (freeBefore && freeAfter) {
            qsizetype start = at;
            while (start > 0 && isWhiteSpace(about.at(start - 1)))
                --start;
            qsizetype stop = end;
            if (start == 0) {
                while (stop < about.size() && isWhiteSpace(about.at(stop)))
                    ++stop;
            }
            return about.left(start) + about.mid(stop);
        }
        if (at == 0)
            break;
        from = at - 1;
    }
    return about;
}

}  // namespace

QString Store::aboutMe() const {
    return m_snapshot.aboutMe.value_or(QString());
}

void Store::setAboutMe(const QString& text) {
    // Cut first, then trim: leading blanks count against the limit.
    const QString trimmed = text::graphemePrefix(text, Brief::aboutLimit).trimmed();
    const std::optional<QString> value = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    if (value == m_snapshot.aboutMe)
        return;
    change([&](Snapshot& s) { s.aboutMe = value; });
    scheduleSave();
}

void Store::setBrief(const QString& text, const QUuid& projectID) {
    const std::optional<Project> found = project(projectID);
    if (!found || found->isInbox)
        return;
    const QString trimmed = text::graphemePrefix(text, Brief::characterLimit).trimmed();
    if (!trimmed.isEmpty()) {
        if (found->brief == trimmed)
            return;
        setProjectBrief(projectID, trimmed);
    } else {
        if (!found->brief)
            return;
        setProjectBrief(projectID, std::nullopt);
    }
}

void Store::setProjectBrief(const QUuid& projectID, const std::optional<QString>& brief) {
    updateProject(projectID, [&](Project& p) { p.brief = brief; });
}

void Store::replaceProjectBrief(const QUuid& projectID, const QString& brief) {
    setProjectBrief(projectID, brief.isEmpty() ? std::nullopt : std::optional<QString>(brief));
}

std::optional<qsizetype> Store::learnedCommentPosition(const QUuid& commentID, const QUuid& taskID) const {
    const auto found = m_index.comments.constFind(taskID);
    if (found == m_index.comments.cend())
        return std::nullopt;
    for (qsizetype pos : *found) {
        const Comment& c = m_snapshot.comments.at(pos);
        if (c.id == commentID && c.learned)
            return pos;
    }
    return std::nullopt;
}

void Store::setLearnedLine(qsizetype commentPos, const LearnedLine& line) {
    change([&](Snapshot& s) { s.comments[commentPos].learned = line; });
}

bool Store::appendLearnedLine(const QUuid& commentID, const QUuid& taskID, LearnedLine::Home home) {
    const std::optional<qsizetype> pos = learnedCommentPosition(commentID, taskID);
    if (!pos)
        return false;
    LearnedLine line = *m_snapshot.comments.at(*pos).learned;
    if (line.state != LearnedLine::State::asked)
        return false;

    if (home == LearnedLine::Home::about) {
        const QString current = aboutMe().trimmed();
        const QString joined = current.isEmpty() ? line.line : current + QLatin1Char(' ') + line.line;
        if (text::graphemeCount(joined) > Brief::aboutLimit)
            return false;
        change([&](Snapshot& s) { s.aboutMe = joined; });
    } else {
        const std::optional<TaskItem> owner = task(taskID);
        if (!owner)
            return false;
        const std::optional<Project> target = project(owner->projectID());
        if (!target || target->isInbox)
            return false;  // the Inbox has no brief
        const QString brief = Brief::addBullet(line.line, line.section, target->brief.value_or(QString()));
        if (text::graphemeCount(brief) > Brief::characterLimit)
            return false;
        setProjectBrief(target->id, brief);
    }
    line.state = LearnedLine::State::added;
    setLearnedLine(*pos, line);
    line.addedTo = home;
    setLearnedLine(*pos, line);
    scheduleSave();
    return true;
}

void Store::declineLearnedLine(const QUuid& commentID, const QUuid& taskID) {
    const std::optional<qsizetype> pos = learnedCommentPosition(commentID, taskID);
    if (!pos)
        return;
    LearnedLine line = *m_snapshot.comments.at(*pos).learned;
    if (line.state != LearnedLine::State::asked)
        return;
    line.state = LearnedLine::State::declined;
    setLearnedLine(*pos, line);
    scheduleSave();
}

void Store::undoLearnedLine(const QUuid& commentID, const QUuid& taskID) {
    const std::optional<qsizetype> pos = learnedCommentPosition(commentID, taskID);
    if (!pos)
        return;
    LearnedLine line = *m_snapshot.comments.at(*pos).learned;
    if (line.state != LearnedLine::State::added)
        return;

    if (line.addedTo == LearnedLine::Home::about) {
        const QString remaining = removeKeptLine(aboutMe(), line.line).trimmed();
        change([&](Snapshot& s) {
            s.aboutMe = remaining.isEmpty() ? std::nullopt : std::optional<QString>(remaining);
        });
    } else if (const std::optional<TaskItem> owner = task(taskID)) {
        const std::optional<Project> target = project(owner->projectID());
        if (target && target->brief)
            replaceProjectBrief(target->id, Brief::removeBullet(line.line, *target->brief));
    }
    line.state = LearnedLine::State::asked;
    setLearnedLine(*pos, line);
    line.addedTo = std::nullopt;
    setLearnedLine(*pos, line);
    scheduleSave();
}

}  // namespace qiro
