#pragma once
// Which project's brief the side pane shows, as the assistant sets it by name
// (none closes it). The briefs play it; the root puts it in the assistant's
// reach. Main thread only.

#include <QUuid>

#include <optional>

namespace qiro {

class BriefOpener {
public:
    virtual ~BriefOpener() = default;

    // Another brief (or none) ends the assistant's work on the last one.
    virtual void setBriefOpen(const std::optional<QUuid>& projectID) = 0;
};

}  // namespace qiro
