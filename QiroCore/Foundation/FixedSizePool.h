#pragma once
// Memory for many objects of one size that come and go on any thread: a
// store's task field boxes. Blocks are carved from large slabs one after the
// other and a freed block is kept for the next allocation, so a hundred
// thousand tasks loaded in a row lie side by side without a heap header each.
//
// Slabs come straight from the system: the first is small (256 KiB), every
// later one is 2 MiB on a 2 MiB boundary and asks for transparent huge pages
// (madvise), so filling it costs one page fault instead of 512 where the
// system allows; `reserve` makes one slab of a known size instead. Slabs are
// never given back: freed blocks wait for reuse.
//
// Thread-safe (one mutex). Meant to live for the whole process: create it
// once and never destroy it, since blocks may be freed during exit.

#include <cstddef>
#include <mutex>

namespace qiro {

class FixedSizePool {
public:
    // Blocks of `blockSize` bytes (at most 64 KiB) aligned to `alignment` (a
    // power of two, at most 4096). Throws std::invalid_argument otherwise.
    FixedSizePool(std::size_t blockSize, std::size_t alignment);
    FixedSizePool(const FixedSizePool&) = delete;
    FixedSizePool& operator=(const FixedSizePool&) = delete;

    // Throws std::bad_alloc when the system gives no memory.
    void* allocate();
    // A block this pool gave out; nullptr is ignored.
    void deallocate(void* block) noexcept;
    // Readies room for `count` more blocks (a load that knows its count): what
    // freed blocks and the current slab cannot hold goes into one slab of just
    // that size, used once the current one is full: huge pages for its whole
    // 2 MiB parts, small pages for the rest, so a large load leaves no mostly
    // empty huge page behind. Touches no memory; room never used costs address
    // space only.
    void reserve(std::size_t count);

    std::size_t blockSize() const { return m_blockSize; }
    // Bytes taken from the system so far (for tests and benchmarks).
    std::size_t reservedBytes() const;

private:
    void addSlab();

    const std::size_t m_blockSize;
    mutable std::mutex m_mutex;
    void* m_free = nullptr;   // freed blocks, each holding the next one's address
    std::size_t m_freeCount = 0;
    char* m_waiting = nullptr;  // a reserved slab, started when the current one is full
    std::size_t m_waitingBytes = 0;
    char* m_next = nullptr;   // the next never-used block of the newest slab
    char* m_end = nullptr;
    std::size_t m_reserved = 0;
};

}  // namespace qiro
