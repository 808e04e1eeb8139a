#pragma once
// The title and detail line an empty page shows: fixed texts for the Inbox,
// Today, Upcoming and project pages, and a text worded from a filtered page's
// options and its tally of what Kiv holds. Pure; any thread.

#include "QiroCore/Rules/PageGrouping.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QString>
#include <optional>

namespace qiro {

struct EmptyPageMessage {
    QString title;
    std::optional<QString> detail;  // the fixed texts always have one

    friend bool operator==(const EmptyPageMessage&, const EmptyPageMessage&) = default;
};

namespace PageViewRules {

enum class EmptyPage { inbox, today, upcoming, project };

EmptyPageMessage emptyText(EmptyPage page);

// For a page with active filters or the built-in Kiv filter: the mark decides
// first, then who the page shows; `tally` says what Kiv holds (needsYou,
// working, waiting) and what is the owner's (mine).
EmptyPageMessage filteredEmptyText(const PageViewOptions& options, const PageTally& tally);

}  // namespace PageViewRules

}  // namespace qiro
