#pragma once
// A page's rule pass (PageViewRules::tasks) over one list, kept from one
// store change to the next: when the list differs from the one read last by
// a few tasks, and the options, the day and the sort are the same, only the
// touched tasks and those whose ids (pending, marked, the assistant's, the
// owner's, retained) changed are read again; the rest keep their verdict
// and their order (and with nothing changed, the last result is handed back
// as it is). A list changed in many places, other options (the layout
// aside: it never changes a verdict) or another day, a sort other than the
// list's own order, or an overdue filter at another moment, reads every task
// again.
//
// The result is always what PageViewRules::tasks gives for the same input.
//
// Main thread only; owned by the page projector.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace qiro {

class KeptRulePass {
public:
    // The tasks of `input` that pass, as PageViewRules::tasks answers. False
    // in `patched` when every task was read.
    QList<TaskItem> tasks(const QList<TaskItem>& input, const PageViewOptions& options,
                          const PageViewRules::TaskIDs& ids, Instant now, const CivilCalendar& calendar, bool sorted,
                          bool* patched = nullptr);
    void clear() { m_seen.reset(); }

private:
    struct Seen {
        QList<TaskItem> input;           // the list read last
        PageViewOptions options;
        PageViewRules::TaskIDs ids;
        double now = 0;
        double today = 0;
        QString zone;
        int firstWeekday = 0;
        bool inOrder = false;            // the result follows the input's order
        QList<TaskItem> output;          // the result
        std::vector<qsizetype> places;   // of each result task in `input`
    };
    // Whether the result keeps the input's order.
    static bool keepsOrder(const PageViewOptions& options, bool sorted) {
        return !sorted || options.sort == PageViewOptions::Sort::manual;
    }

    std::optional<Seen> m_seen;
};

}  // namespace qiro
