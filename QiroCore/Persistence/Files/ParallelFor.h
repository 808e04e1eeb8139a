#pragma once
// A blocking parallel loop: runs `body(i)` for every i in [0, count) on the
// calling thread and a few short-lived worker threads, and returns when every
// iteration has finished. Iterations must only write state of their own.
//
// Threads are started per call and joined before it returns, so nothing stays
// behind (the store may fork its process in tests, and a pool would not survive
// that). The first exception thrown by an iteration is rethrown after all
// threads have joined; the remaining iterations still run.

#include <cstddef>
#include <functional>

namespace qiro {

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace qiro
