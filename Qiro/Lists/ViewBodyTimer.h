#pragma once
// Measures the computation of a list page's body as the launch timer's
// "view body" interval. Until the shell's launch timer is on this branch it
// only runs the work; the result is never touched.

#include <utility>

namespace qiro::ViewBodyTimer {

template <typename Work>
decltype(auto) measure(Work&& work) {
    return std::forward<Work>(work)();
}

}  // namespace qiro::ViewBodyTimer
