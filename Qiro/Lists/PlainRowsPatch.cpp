#include "Qiro/Lists/PlainRowsPatch.h"

#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/TaskListChange.h"

namespace qiro::PlainRowsPatch {

namespace {

// Past this many tasks touched or shown differently, a whole build.
constexpr qsizetype kMaxTouched = 64;

// A top-level task without subtasks: one row of its own, no context line
// above it, no rows below it.
bool alone(const TaskItem& task, const StoreIndex& index) {
    return !task.parentID() && index.childrenOf(task.id()).empty();
}

bool isRowOf(const QList<PageRow>& rows, qsizetype at, const TaskItem& task) {
    if (at < 0 || at >= rows.size())
        return false;
    const PageRow& row = rows.at(at);
    return row.kind == PageRow::Kind::task && row.depth == 0 && row.id == task.id();
}

qsizetype rowOf(const QList<PageRow>& rows, const TaskItem& task) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (isRowOf(rows, i, task))
            return i;
    }
    return -1;
}

PageRow rowFor(const TaskItem& task) {
    PageRow row;
    row.kind = PageRow::Kind::task;
    row.id = task.id();
    row.task = task;
    return row;
}

}  // namespace

std::optional<Splice> splice(const QList<PageRow>& rows, const Side& before, const Side& after,
                             const StoreIndex& index) {
    // Every task the store wrote, added or dropped must stand alone, before
    // and after: then no other task's outline, context line or place changed.
    const TaskListChange change = TaskListChange::between(before.stored, after.stored, kMaxTouched);
    if (change.everything)
        return std::nullopt;
    for (const qsizetype at : change.touched) {
        if (!alone(after.stored.at(at), index))
            return std::nullopt;
    }
    qsizetype gone = 0;
    for (qsizetype at = change.head; at < change.oldTailStart; ++at) {
        if (change.keptAt(at))
            continue;
        if (++gone > kMaxTouched || !alone(before.stored.at(at), index))
            return std::nullopt;
    }

    // The stretch of the shown tasks that differs; the rest keep their rows.
    const QList<TaskItem>& was = before.visible;
    const QList<TaskItem>& is = after.visible;
    const qsizetype shorter = std::min(was.size(), is.size());
    qsizetype head = 0;
    while (head < shorter && was.at(head).sharesFieldsWith(is.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && was.at(was.size() - 1 - tail).sharesFieldsWith(is.at(is.size() - 1 - tail)))
        ++tail;
    qsizetype wasEnd = was.size() - tail;
    qsizetype isEnd = is.size() - tail;
    if (wasEnd - head > kMaxTouched || isEnd - head > kMaxTouched)
        return std::nullopt;

    // Where the stretch's rows begin: its first old task's row; with no old
    // task in it, after the rows of the tasks above or before those below.
    qsizetype from = -1;
    if (head == wasEnd) {
        if (tail == 0)
            from = !rows.isEmpty() && rows.last().kind == PageRow::Kind::inlineAdd ? rows.size() - 1 : rows.size();
        else if (head == 0)
            from = 0;
        else if (alone(was.at(head), index))
            from = rowOf(rows, was.at(head));
        else if (alone(was.at(head - 1), index) && (from = rowOf(rows, was.at(head - 1))) >= 0)
            ++from;
    } else {
        from = rowOf(rows, was.at(head));
    }
    if (from < 0)
        return std::nullopt;

    // The stretch's old tasks lie one row each, in order, from there.
    for (qsizetype i = head; i < wasEnd; ++i) {
        if (!alone(was.at(i), index) || !isRowOf(rows, from + (i - head), was.at(i)))
            return std::nullopt;
    }
    const qsizetype to = from + (wasEnd - head);
    for (qsizetype i = head; i < isEnd; ++i) {
        if (!alone(is.at(i), index))
            return std::nullopt;
    }

    Splice result;
    result.at = from;
    result.removed = to - from;
    result.inserted.reserve(isEnd - head);
    for (qsizetype i = head; i < isEnd; ++i)
        result.inserted.append(rowFor(is.at(i)));
    return result;
}

QList<PageRow> spliced(const QList<PageRow>& rows, const Splice& splice, Instant now) {
    QList<PageRow> next;
    next.reserve(rows.size() - splice.removed + splice.inserted.size());
    next.append(rows.cbegin(), rows.cbegin() + splice.at);
    next.append(splice.inserted);
    next.append(rows.cbegin() + splice.at + splice.removed, rows.cend());
    // Today's add line reads the clock.
    if (!next.isEmpty() && next.last().kind == PageRow::Kind::inlineAdd && next.last().addDay)
        next.last().addDay = now;
    return next;
}

}  // namespace qiro::PlainRowsPatch
