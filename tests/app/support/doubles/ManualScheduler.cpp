#include "app/support/doubles/ManualScheduler.h"

#include <algorithm>

namespace qiro {

void ManualScheduler::advance(double seconds) {
    const double target = m_now + std::max(0.0, seconds);
    while (const std::optional<double> next = nextDeadline()) {
        if (*next > target)
            break;
        m_now = std::max(m_now, *next);
        runNextDue(m_now);
    }
    m_now = target;
}

}  // namespace qiro
