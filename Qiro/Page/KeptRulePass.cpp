#include "Qiro/Page/KeptRulePass.h"

#include "Qiro/Page/PlacedResults.h"

#include "QiroCore/Store/TaskListChange.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace qiro {

namespace {

// The ids in one set and not the other.
void addChanged(const QSet<QUuid>& before, const QSet<QUuid>& after, QSet<QUuid>& changed) {
    if (before == after)
        return;
    for (const QUuid& id : after)
        if (!before.contains(id))
            changed.insert(id);
    for (const QUuid& id : before)
        if (!after.contains(id))
            changed.insert(id);
}

// Whether two options pass and order the same tasks: the layout shows
// them, it does not choose them.
bool samePass(const PageViewOptions& a, PageViewOptions b) {
    b.layout = a.layout;
    return a == b;
}

}  // namespace

QList<TaskItem> KeptRulePass::tasks(const QList<TaskItem>& input, const PageViewOptions& options,
                                    const PageViewRules::TaskIDs& ids, Instant now, const CivilCalendar& calendar,
                                    bool sorted, bool* patched) {
    const double today = calendar.startOfDay(now).secondsSince2001;
    // Only the overdue filter reads the clock itself; the others read the day.
    const bool sameMoment = options.date != PageViewOptions::DateFilter::overdue ||
                            (m_seen && m_seen->now == now.secondsSince2001);
    // The same verdicts and order as the last pass for every task not written since.
    const bool sameRule = m_seen && m_seen->inOrder == keepsOrder(options, sorted) && sameMoment &&
                          samePass(m_seen->options, options) && m_seen->today == today &&
                          m_seen->zone == calendar.timeZoneId() && m_seen->firstWeekday == calendar.firstWeekday();
    const bool sameFrame = sameRule && m_seen->inOrder;
    // The very list read last (no task written since) with the same ids:
    // the last result stands, with no pass over the list.
    if (sameRule && m_seen->input.isSharedWith(input) && m_seen->ids == ids) {
        if (patched)
            *patched = true;
        return m_seen->output;
    }
    std::optional<TaskListChange> change;
    QSet<QUuid> changedIDs;
    if (sameFrame) {
        change = TaskListChange::between(m_seen->input, input);
        const PageViewRules::TaskIDs& was = m_seen->ids;
        addChanged(was.markedIDs, ids.markedIDs, changedIDs);
        addChanged(was.needsYouIDs, ids.needsYouIDs, changedIDs);
        addChanged(was.agentIDs, ids.agentIDs, changedIDs);
        addChanged(was.pending, ids.pending, changedIDs);
        addChanged(was.ownerIDs, ids.ownerIDs, changedIDs);
        addChanged(was.retained, ids.retained, changedIDs);
    }
    if (!change || change->everything || changedIDs.size() > input.size() / 8) {
        Seen seen;
        seen.input = input;
        seen.options = options;
        seen.ids = ids;
        seen.now = now.secondsSince2001;
        seen.today = today;
        seen.zone = calendar.timeZoneId();
        seen.firstWeekday = calendar.firstWeekday();
        seen.inOrder = keepsOrder(options, sorted);
        seen.output = PageViewRules::tasks(input, options, ids, now, calendar, sorted);
        // Places only where the result follows the input.
        if (seen.inOrder) {
            seen.places.reserve(size_t(seen.output.size()));
            qsizetype at = 0;
            for (const TaskItem& task : std::as_const(seen.output)) {
                while (!input.at(at).sharesFieldsWith(task))
                    ++at;
                seen.places.push_back(at++);
            }
        }
        m_seen = std::move(seen);
        if (patched)
            *patched = false;
        return m_seen->output;
    }

    // The places to read again: the touched ones, and those of the tasks
    // whose ids changed.
    std::vector<qsizetype> again(change->touched.cbegin(), change->touched.cend());
    if (!changedIDs.isEmpty()) {
        for (qsizetype i = 0; i < input.size(); ++i)
            if (changedIDs.contains(input.at(i).id()))
                again.push_back(i);
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
    }

    // The untouched results stay, at their new places.
    Seen& seen = *m_seen;
    const KeptPlaces kept = keptPlaces(*change, seen.places, again);
    QList<TaskItem> candidates;
    candidates.reserve(qsizetype(again.size()));
    for (qsizetype pos : again)
        candidates.append(input.at(pos));
    const QList<TaskItem> passed = PageViewRules::tasks(candidates, options, ids, now, calendar, false);
    // The passing tasks are a subsequence of the candidates: walk both.
    std::vector<qsizetype> passedPlaces;
    passedPlaces.reserve(size_t(passed.size()));
    size_t c = 0;
    for (const TaskItem& task : passed) {
        while (!candidates.at(qsizetype(c)).sharesFieldsWith(task))
            ++c;
        passedPlaces.push_back(again[c++]);
    }

    // Both in input order: merged by place.
    std::vector<qsizetype> places;
    QList<TaskItem> output = mergeByPlace(seen.output, kept, passed, passedPlaces, places);
    seen.input = input;
    seen.ids = ids;
    seen.now = now.secondsSince2001;
    seen.output = std::move(output);
    seen.places = std::move(places);
    if (patched)
        *patched = true;
    return seen.output;
}

}  // namespace qiro
