// The durable layer: a copy of the unix VFS whose files flush the device after
// every sync. Sections: open-file list (replaced system calls), fault hook,
// file methods, registration.

#include "QiroCore/Persistence/DurableVFS.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unistd.h>

namespace qiro::durable_vfs {

namespace {

// ---- Open-file list -------------------------------------------------------
// Every descriptor the unix layer opens, with the path it was opened by, newest
// first. One mutex guards the list, the device flush and the real close, so a
// descriptor cannot be closed and reused while a flush is using it.

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);

struct OpenFileEntry {
    int descriptor;
    char* path;
    OpenFileEntry* next;
};

std::mutex g_listMutex;
OpenFileEntry* g_openFiles = nullptr;
OpenCall g_realOpen = nullptr;
CloseCall g_realClose = nullptr;

int trackedOpen(const char* path, int flags, int mode) {
    const int fd = g_realOpen(path, flags, mode);
    if (fd < 0) return fd;
    auto* entry = static_cast<OpenFileEntry*>(std::malloc(sizeof(OpenFileEntry)));
    char* copy = entry ? strdup(path ? path : "") : nullptr;
    if (!entry || !copy) {
        std::free(entry);
        g_realClose(fd);
        return -1;
    }
    std::lock_guard lock(g_listMutex);
    *entry = {fd, copy, g_openFiles};
    g_openFiles = entry;
    return fd;
}

int trackedClose(int fd) {
    std::lock_guard lock(g_listMutex);
    for (OpenFileEntry** link = &g_openFiles; *link; link = &(*link)->next) {
        if ((*link)->descriptor == fd) {
            OpenFileEntry* entry = *link;
            *link = entry->next;
            std::free(entry->path);
            std::free(entry);
            break;
        }
    }
    return g_realClose(fd);
}

// ---- Fault hook -----------------------------------------------------------

std::mutex g_hookMutex;
SizedFaultHook g_hook;
std::atomic<bool> g_hookInstalled{false};

int faultFor(FileOperation op, const char* path, std::int64_t bytes = 0) {
    if (!g_hookInstalled.load(std::memory_order_acquire)) return SQLITE_OK;
    SizedFaultHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(op, path ? std::string_view(path) : std::string_view(), bytes) : SQLITE_OK;
}

// ---- File methods ---------------------------------------------------------
// The layer's file object is this header followed by the base layer's file.

// Writes to a write-ahead log come as a frame header of 24 bytes and a page,
// each its own system call. Consecutive ones are gathered in memory (up to
// kGatheredBytes: the unix layer writes less than 128 KiB a call) and reach
// the file in one call, before any other operation on that file (a read,
// sync, truncation, size, lock, file control or close) and before a write
// elsewhere in it. What a sync makes durable is unchanged: the gathered bytes
// are written before it. A commit's frame is written as soon as it is whole:
// SQLite shows a commit to other connections right after writing its frame,
// and without a sync (synchronous below FULL) nothing else would write it.
constexpr std::size_t kGatheredBytes = 64 * 1024;
// A log frame's header; a commit frame's holds the page count after the
// commit at byte 4, zero in every other frame.
constexpr int kFrameHeaderBytes = 24;

// Plain data: a file object starts zeroed (see durableOpen).
struct Gathered {
    char* bytes;  // kGatheredBytes, made on first use
    std::size_t size;
    sqlite3_int64 offset;  // where bytes[0] goes in the file
    bool commitFrame;  // the last write was a commit frame's header: its page ends the commit
};

struct DurableFile {
    sqlite3_file header;  // header.pMethods points at `methods` once open
    sqlite3_file* real;
    sqlite3_io_methods methods;
    char* path;  // the name SQLite opened the file with; "" for temporary files
    bool gathers;  // a write-ahead log: consecutive writes are gathered
    Gathered gathered;
};

// The base file starts at an 8-byte aligned offset after the header.
constexpr int kHeaderSize = static_cast<int>((sizeof(DurableFile) + 7) & ~std::size_t{7});

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_durable;

DurableFile* asDurable(sqlite3_file* f) { return reinterpret_cast<DurableFile*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return asDurable(f)->real; }

// Writes what is gathered; nothing is kept when that fails (SQLite then
// rolls the transaction back).
int writeGathered(DurableFile* file) {
    Gathered& g = file->gathered;
    if (g.size == 0) return SQLITE_OK;
    const int size = static_cast<int>(g.size);
    g.size = 0;
    return file->real->pMethods->xWrite(file->real, g.bytes, size, g.offset);
}

int durableClose(sqlite3_file* f) {
    DurableFile* file = asDurable(f);
    const int written = writeGathered(file);
    const int rc = file->real->pMethods->xClose(file->real);
    std::free(file->gathered.bytes);
    file->gathered = Gathered{};
    std::free(file->path);
    file->path = nullptr;
    file->header.pMethods = nullptr;
    return rc != SQLITE_OK ? rc : written;
}

int durableRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (const int fault = faultFor(FileOperation::Read, asDurable(f)->path)) return fault;
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xRead(realOf(f), buf, amount, offset);
}

int durableWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    DurableFile* file = asDurable(f);
    if (const int fault = faultFor(FileOperation::Write, file->path, amount)) return fault;
    if (!file->gathers || amount <= 0) return file->real->pMethods->xWrite(file->real, buf, amount, offset);
    Gathered& g = file->gathered;
    const auto size = static_cast<std::size_t>(amount);
    const bool follows = g.size > 0 && offset == g.offset + static_cast<sqlite3_int64>(g.size);
    if (g.size > 0 && (!follows || g.size + size > kGatheredBytes)) {
        if (const int rc = writeGathered(file)) return rc;
    }
    if (size > kGatheredBytes) return file->real->pMethods->xWrite(file->real, buf, amount, offset);
    if (!g.bytes) {
        g.bytes = static_cast<char*>(std::malloc(kGatheredBytes));
        if (!g.bytes) return file->real->pMethods->xWrite(file->real, buf, amount, offset);
    }
    if (g.size == 0) g.offset = offset;
    std::memcpy(g.bytes + g.size, buf, size);
    g.size += size;
    if (g.commitFrame) {
        g.commitFrame = false;
        return writeGathered(file);
    }
    if (amount == kFrameHeaderBytes) {
        const auto* header = static_cast<const unsigned char*>(buf);
        g.commitFrame = (header[4] | header[5] | header[6] | header[7]) != 0;
    }
    return SQLITE_OK;
}

int durableTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int fault = faultFor(FileOperation::Truncate, asDurable(f)->path)) return fault;
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

// The device flush of Linux is fsync: it writes the file's data and metadata and
// asks the device to empty its write cache. (The original platform needed a
// separate fcntl command for that last step; its number means something else here.)
int flushDevice(const char* path) {
    if (faultFor(FileOperation::DeviceFlush, path) != SQLITE_OK) return SQLITE_IOERR_FSYNC;
    std::lock_guard lock(g_listMutex);
    for (OpenFileEntry* entry = g_openFiles; entry; entry = entry->next) {
        if (std::strcmp(entry->path, path) != 0) continue;
        if (entry->descriptor < 0) return SQLITE_IOERR_FSYNC;
        return fsync(entry->descriptor) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
    }
    return SQLITE_IOERR_FSYNC;
}

int durableSync(sqlite3_file* f, int flags) {
    DurableFile* file = asDurable(f);
    if (const int fault = faultFor(FileOperation::Sync, file->path)) return fault;
    if (const int rc = writeGathered(file)) return rc;
    if (const int rc = file->real->pMethods->xSync(file->real, flags)) return rc;
    // A nameless file is one of SQLite's temporary files, deleted on close: there
    // is nothing to make durable and no path to find its descriptor by.
    if (file->path[0] == '\0') return SQLITE_OK;
    return flushDevice(file->path);
}

int durableFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int durableLock(sqlite3_file* f, int level) {
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int durableUnlock(sqlite3_file* f, int level) {
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int durableCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int durableFileControl(sqlite3_file* f, int op, void* arg) {
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int durableSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int durableDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int durableShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int durableShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void durableShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int durableShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int durableFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    if (const int rc = writeGathered(asDurable(f))) return rc;
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int durableUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

int durableOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    DurableFile* file = asDurable(f);
    std::memset(file, 0, sizeof(DurableFile));
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeaderSize);
    if (const int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags)) return rc;
    file->path = strdup(name ? name : "");
    if (!file->path) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        return SQLITE_NOMEM;
    }
    file->gathers = (flags & SQLITE_OPEN_WAL) != 0;
    // Copying the base file's version makes SQLite use exactly the optional
    // methods (shared memory, memory mapping) that the base file supports.
    file->methods = sqlite3_io_methods{
        file->real->pMethods->iVersion,
        durableClose, durableRead, durableWrite, durableTruncate, durableSync, durableFileSize,
        durableLock, durableUnlock, durableCheckReservedLock, durableFileControl, durableSectorSize,
        durableDeviceCharacteristics, durableShmMap, durableShmLock, durableShmBarrier, durableShmUnmap,
        durableFetch, durableUnfetch};
    file->header.pMethods = &file->methods;
    return SQLITE_OK;
}

// ---- Registration ---------------------------------------------------------

int g_status = 1;  // 1 until sqlite3_vfs_register has run; then its result
std::once_flag g_registration;

void registerOnce() {
    if (sqlite3_initialize() != SQLITE_OK) return;
    sqlite3_vfs* base = sqlite3_vfs_find("unix");
    if (!base || !detail::replaceSystemCalls(base)) return;
    g_base = base;
    g_durable = *base;
    g_durable.pNext = nullptr;
    g_durable.zName = kName;
    g_durable.szOsFile = kHeaderSize + base->szOsFile;
    g_durable.xOpen = durableOpen;
    g_status = sqlite3_vfs_register(&g_durable, /*makeDflt=*/0);
}

}  // namespace

namespace detail {

bool replaceSystemCalls(sqlite3_vfs* base) {
    if (base->iVersion < 3 || !base->xGetSystemCall || !base->xSetSystemCall) return false;
    auto realOpen = reinterpret_cast<OpenCall>(base->xGetSystemCall(base, "open"));
    auto realClose = reinterpret_cast<CloseCall>(base->xGetSystemCall(base, "close"));
    if (!realOpen || !realClose) return false;
    g_realOpen = realOpen;
    g_realClose = realClose;
    if (base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(trackedOpen)) != SQLITE_OK)
        return false;
    return base->xSetSystemCall(base, "close", reinterpret_cast<sqlite3_syscall_ptr>(trackedClose)) == SQLITE_OK;
}

}  // namespace detail

int ensureRegistered() {
    std::call_once(g_registration, registerOnce);
    return g_status;
}

void setFaultHook(FaultHook hook) {
    if (!hook) {
        setFaultHook(SizedFaultHook{});
        return;
    }
    setFaultHook(SizedFaultHook([hook = std::move(hook)](FileOperation op, std::string_view path, std::int64_t) {
        return hook(op, path);
    }));
}

void setFaultHook(SizedFaultHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
    g_hookInstalled.store(static_cast<bool>(g_hook), std::memory_order_release);
}

}  // namespace qiro::durable_vfs
