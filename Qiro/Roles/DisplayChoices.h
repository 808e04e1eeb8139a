#pragma once
// The display choices the view-preferences file keeps, for the preferences
// that write it: the appearance, the text-size step (0 to 3) and the first
// day of the week (0 follows the system, 1 to 7 are Sunday to Saturday). The
// display settings play it. Main thread only.

#include "Qiro/Base/AppAppearance.h"

namespace qiro {

class DisplayChoices {
public:
    virtual ~DisplayChoices() = default;

    virtual AppAppearance appearance() const = 0;
    virtual int textSizeStep() const = 0;
    virtual int firstDayOfWeek() const = 0;
};

}  // namespace qiro
