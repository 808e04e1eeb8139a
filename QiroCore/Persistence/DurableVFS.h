#pragma once
// The file-system layer "kiv-durable" that every store connection opens through.
//
// It is SQLite's own "unix" layer with one addition: after each successful sync
// of a file it flushes that file's descriptor once more with fsync, so the data
// reaches the storage device and not only the kernel's cache, and it reports a
// sync failure when that flush fails. It finds the descriptor of the file being
// synced by path: the unix layer's `open` and `close` system calls are replaced
// with versions that keep a list of (descriptor, path) pairs.
//
// Registration happens once per process and is never undone; other SQLite users
// of the process keep the default layer. Thread-safe.
//
// Tests can watch and fail the layer's file operations with a fault hook.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace qiro {

namespace durable_vfs {

// The name connections pass to sqlite3_open_v2.
inline constexpr const char* kName = "kiv-durable";

// Registers the layer unless that was already tried; returns the registration
// status: 0 (SQLITE_OK) once registered, non-zero when the base layer was missing,
// too old or refused the replaced system calls. The same status on every call.
int ensureRegistered();

// The file operations a fault hook sees. `DeviceFlush` is the extra flush that
// follows every successful sync.
enum class FileOperation { Read, Write, Truncate, Sync, DeviceFlush };

// Called before each operation with the path the file was opened with (empty for
// SQLite's nameless temporary files). Returning SQLITE_OK lets the operation run;
// any other code (SQLITE_IOERR_WRITE, SQLITE_FULL, ...) is returned to SQLite in
// its place and the operation does not happen. Runs on the thread of the
// connection; must not call back into SQLite.
using FaultHook = std::function<int(FileOperation, std::string_view path)>;
// The same, also told how many bytes a write asks for (0 for every other
// operation): a disk that fills up after so many bytes.
using SizedFaultHook = std::function<int(FileOperation, std::string_view path, std::int64_t bytes)>;

// Installs (or, with an empty function, removes) the one process-wide hook.
void setFaultHook(FaultHook hook);
void setFaultHook(SizedFaultHook hook);

// Installs a hook for the life of the object; the previous state is "no hook".
class ScopedFaultHook {
public:
    explicit ScopedFaultHook(FaultHook hook) { setFaultHook(std::move(hook)); }
    explicit ScopedFaultHook(SizedFaultHook hook) { setFaultHook(std::move(hook)); }
    ~ScopedFaultHook() { setFaultHook(SizedFaultHook{}); }
    ScopedFaultHook(const ScopedFaultHook&) = delete;
    ScopedFaultHook& operator=(const ScopedFaultHook&) = delete;
};

namespace detail {
// Steps 2 to 4 of the registration against a given base layer: checks its record
// version and system calls and, when they suffice, replaces `open` and `close`.
// Returns false, touching nothing, when the base is unusable. Exposed for tests.
bool replaceSystemCalls(sqlite3_vfs* base);
}  // namespace detail

}  // namespace durable_vfs

}  // namespace qiro
