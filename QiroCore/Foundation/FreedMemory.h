#pragma once
// Giving memory the program freed back to the system. The allocator keeps
// freed memory for later (per thread arena and in the main heap), so after a
// large piece of work (an import, an export) resident memory stays near its
// peak until something asks it to let go (malloc_trim).
//
// Thread-safe.

namespace qiro::freedMemory {

// Lets the threads share two allocator arenas instead of up to eight a core.
// An arena other than the main one keeps the free end of its heap whatever
// malloc_trim asks (tens of megabytes each after an import's workers), so the
// fewer there are, the more of what work freed can be given back. Call first
// thing in main, before any thread starts.
void boundArenas();

// Returns what the allocator holds free now, on the calling thread (it walks
// every arena: tens of milliseconds after a large import, so not on the main
// thread where a window draws).
void giveBack();

// giveBack on a thread of the work pool `delayMs` from now. Calls made
// before it runs are one: the last moment asked for counts. Call from a
// thread with an event loop (the main thread).
void giveBackAfter(int delayMs);

// How many give-backs have ended since the process started.
int givenBackCount();

}  // namespace qiro::freedMemory
