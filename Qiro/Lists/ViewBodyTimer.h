#pragma once
// Measures the computation of a list page's body as the launch timer's
// "view body" interval (recorded only in a launch measurement run until the
// first frame); the result is never touched.

#include "Qiro/Platform/LaunchTimer.h"

#include <utility>

namespace qiro::ViewBodyTimer {

template <typename Work>
decltype(auto) measure(Work&& work) {
    return LaunchTimer::interval("view body", std::forward<Work>(work));
}

}  // namespace qiro::ViewBodyTimer
