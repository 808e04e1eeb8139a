#include "QiroCore/Foundation/FixedSizePool.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>

namespace qiro {

namespace {

constexpr std::size_t kFirstSlab = 256 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kSmallPage = 4096;

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

void* mapped(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

// `bytes` (a multiple of the small page) on a 2 MiB boundary: map 2 MiB more,
// unmap what lies outside. Its whole 2 MiB parts ask for huge pages; the tail
// keeps small ones, so a partly used tail costs only the pages touched.
char* hugeSlab(std::size_t bytes) {
    const std::size_t span = bytes + kHugePage;
    auto* raw = static_cast<char*>(mapped(span));
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    char* aligned = raw + (roundUp(address, kHugePage) - address);
    if (aligned > raw) ::munmap(raw, static_cast<std::size_t>(aligned - raw));
    char* tail = aligned + bytes;
    if (tail < raw + span) ::munmap(tail, static_cast<std::size_t>(raw + span - tail));
#ifdef MADV_HUGEPAGE
    const std::size_t huge = bytes / kHugePage * kHugePage;
    if (huge > 0) ::madvise(aligned, huge, MADV_HUGEPAGE);  // a hint: without huge pages it is a plain slab
#endif
    return aligned;
}

}  // namespace

FixedSizePool::FixedSizePool(std::size_t blockSize, std::size_t alignment)
    : m_blockSize(roundUp(blockSize < sizeof(void*) ? sizeof(void*) : blockSize,
                          alignment < alignof(void*) ? alignof(void*) : alignment)) {
    if (m_blockSize > 64 * 1024 || alignment > 4096 || (alignment & (alignment - 1)) != 0)
        throw std::invalid_argument("FixedSizePool: block size or alignment out of range");
}

void* FixedSizePool::allocate() {
    std::lock_guard lock(m_mutex);
    if (m_free) {
        void* block = m_free;
        m_free = *static_cast<void**>(block);
        --m_freeCount;
        return block;
    }
    if (m_next == nullptr || static_cast<std::size_t>(m_end - m_next) < m_blockSize) addSlab();
    void* block = m_next;
    m_next += m_blockSize;
    return block;
}

void FixedSizePool::deallocate(void* block) noexcept {
    if (!block) return;
    std::lock_guard lock(m_mutex);
    *static_cast<void**>(block) = m_free;
    m_free = block;
    ++m_freeCount;
}

std::size_t FixedSizePool::reservedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_reserved;
}

void FixedSizePool::reserve(std::size_t count) {
    std::lock_guard lock(m_mutex);
    const std::size_t inSlab = m_next ? static_cast<std::size_t>(m_end - m_next) / m_blockSize : 0;
    const std::size_t room = m_freeCount + inSlab + m_waitingBytes / m_blockSize;
    if (count <= room) return;
    // A tail of over half a huge page is rounded up to a whole one: one fault
    // instead of hundreds, for less than half a huge page unused.
    std::size_t bytes = roundUp((count - m_freeCount - inSlab) * m_blockSize, kSmallPage);
    if (bytes % kHugePage > kHugePage / 2) bytes = roundUp(bytes, kHugePage);
    char* slab = hugeSlab(bytes);
    if (m_waiting) {  // a smaller reserve before: never touched, so given back
        ::munmap(m_waiting, m_waitingBytes);
        m_reserved -= m_waitingBytes;
    }
    m_waiting = slab;
    m_waitingBytes = bytes;
    m_reserved += bytes;
}

void FixedSizePool::addSlab() {
    // The rest of the old slab (less than one block) is left unused.
    if (m_waiting) {
        m_next = std::exchange(m_waiting, nullptr);
        m_end = m_next + std::exchange(m_waitingBytes, 0);
        return;
    }
    const bool first = m_reserved == 0;
    const std::size_t bytes = first ? kFirstSlab : kHugePage;
    m_next = first ? static_cast<char*>(mapped(bytes)) : hugeSlab(bytes);
    m_end = m_next + bytes;
    m_reserved += bytes;
}

}  // namespace qiro
