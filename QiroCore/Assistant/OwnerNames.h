#pragma once
// The names in the owner's line for the request grammar: every stretch of the
// line that is exactly the name of a live task, project, section, label or
// saved filter (folded, whole words, the longest first, never overlapping),
// and what a stretch of words names as an object or a value: those names, a
// kind word around them ("the project Home", "@errand", "the Later section"),
// a set described by "all" ("all tasks in Home"), a quoted title, pointing
// words, or one open task the words describe and no other does. Words an
// item holds beside its names that no part of it places are kept as unread;
// an exception ("except X", "but not X", "instead of X") takes its tasks out.
//
// Titles are compared as whole folded texts, never searched for: a line is
// split into its phrases once and the store's titles are looked up by length,
// so the cost grows with the store only by one length test per task.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/OwnerWords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

namespace qiro::OwnerNames {

struct Mention {
    qsizetype first = 0;  // token range
    qsizetype last = 0;
    QList<QUuid> tasks;   // live tasks of that title, in store order
    QStringList projects; // as stored
    QStringList sections;
    QStringList labels;
    QStringList filters;
    bool isEmpty() const;
};

class Finder {
public:
    Finder(const OwnerWords::Line& line, const OwnerRequestContext& context);

    // The mentions, in line order.
    const QList<Mention>& mentions() const { return m_mentions; }
    // The mention that covers the token, or none.
    const Mention* covering(qsizetype token) const;
    // The token lies inside a mention after its first token (never a place to cut).
    bool inside(qsizetype token) const;
    // Some phrase of the line is a live task's title, or a live project's name
    // (whether or not a longer name covers it).
    bool holdsTaskTitle() const { return m_anyTask; }
    bool holdsProjectName() const { return m_anyProject; }

    // The length in tokens of an exception marker at the token ("except",
    // "except for", "but not", "other than", "apart from", "excluding",
    // "instead of", "not including"); 0 when none starts there.
    qsizetype exceptionAt(qsizetype token, qsizetype last) const;

    // What the tokens [first, last) name. `own`: the words belong to a task's
    // own chat or run, where no words and "this task" mean that task.
    // `describes`: words that name no stored name may describe one open task.
    // `unread`, when given, receives the words no part of an item placed.
    OwnerRequest::Names resolve(qsizetype first, qsizetype last, bool own, bool describes,
                                QStringList* unread = nullptr) const;

    // Tasks an earlier clause of the same sentence named: later pointing
    // words ("… and move it to Friday") point at them first.
    void setNamedEarlier(const QList<QUuid>& tasks) { m_namedEarlier = tasks; }

    // Every live task of a project named (and its subprojects) or carrying a label named.
    QList<QUuid> tasksOf(const QStringList& projects, const QStringList& labels) const;

private:
    void findMentions();
    void resolveList(qsizetype first, qsizetype last, bool own, bool describes, OwnerRequest::Names& into,
                     QStringList* unread) const;
    void resolveItem(qsizetype first, qsizetype last, bool own, bool describes, OwnerRequest::Names& into,
                     QStringList* unread) const;
    QList<QUuid> pointedTasks(qsizetype first, qsizetype last, bool own) const;

    const OwnerWords::Line& m_line;
    const OwnerRequestContext& m_context;
    QList<Mention> m_mentions;
    QHash<qsizetype, qsizetype> m_mentionOf;  // token -> index in m_mentions
    QList<QUuid> m_namedEarlier;
    mutable std::optional<QList<QUuid>> m_namedBefore;  // the context's, once asked
    bool m_anyTask = false;
    bool m_anyProject = false;
};

// A stored name's key: folded, apostrophes straight, trimmed.
QString nameKey(const QString& name);

}  // namespace qiro::OwnerNames
