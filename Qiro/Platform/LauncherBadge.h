#pragma once
// The count on the program's launcher icon (today's open tasks). Nothing
// shows where the desktop does not listen for it.
//
// Main thread.

#include <memory>

class QDBusConnection;

namespace qiro {

class LauncherBadge {
public:
    virtual ~LauncherBadge() = default;
    // 0 hides the count.
    virtual void setCount(int count) = 0;

    // The com.canonical.Unity.LauncherEntry "Update" signal on `bus`.
    static std::unique_ptr<LauncherBadge> createUnity(const QDBusConnection& bus);
};

}  // namespace qiro
