#pragma once
// The equality key of a page projection: everything a projection depends on
// that can change while the page stays the same. A projection is reused while
// the key of the current page equals the key it was built for, and rebuilt
// when any field differs. A plain value.

#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QSet>
#include <QUuid>

#include <cmath>
#include <cstdint>

namespace qiro {

struct PageKey {
    quint64 revision = 0;       // the store's change counter
    Destination destination;    // the page
    PageViewOptions options;    // the page's effective options
    bool sorts = false;         // whether the page honours its sort
    QSet<QUuid> pending;        // tasks whose completion is pending
    QSet<QUuid> retained;       // tasks the page keeps showing after a change
    quint64 agents = 0;         // the hand-off change counter
    bool roadmap = false;       // the Upcoming page is laid out as a roadmap or a calendar
    std::int64_t minute = 0;    // the clock minute (see minuteOf)

    // Seconds since 2001 divided by 60, truncated toward zero.
    static std::int64_t minuteOf(Instant now) {
        return static_cast<std::int64_t>(std::trunc(now.secondsSince2001 / 60.0));
    }

    // All nine fields, in declaration order, stopping at the first difference.
    friend bool operator==(const PageKey& a, const PageKey& b) {
        return a.revision == b.revision && a.destination == b.destination && a.options == b.options &&
               a.sorts == b.sorts && a.pending == b.pending && a.retained == b.retained && a.agents == b.agents &&
               a.roadmap == b.roadmap && a.minute == b.minute;
    }
};

}  // namespace qiro
