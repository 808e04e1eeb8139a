#pragma once
// On a crash (a bad memory access, an abort, an illegal instruction), the
// calls that led there go to standard error before the program ends exactly
// as it would have (the same signal, a core dump where the system keeps
// them): a report a person or a test log can read. Frames of Qiro itself show
// as offsets into the binary, for addr2line; the libraries' by name.
//
// Installed once, first thing in main(); any thread may crash.

namespace qiro::CrashTrace {

void install();

}  // namespace qiro::CrashTrace
