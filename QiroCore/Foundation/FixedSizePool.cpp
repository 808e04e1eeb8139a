#include "QiroCore/Foundation/FixedSizePool.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

namespace qiro {

namespace {

constexpr std::size_t kFirstSlab = 256 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

void* mapped(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

// A 2 MiB region on a 2 MiB boundary: map twice the size, unmap the rest.
char* hugeSlab() {
    auto* raw = static_cast<char*>(mapped(2 * kHugePage));
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    char* aligned = raw + (roundUp(address, kHugePage) - address);
    if (aligned > raw) ::munmap(raw, static_cast<std::size_t>(aligned - raw));
    char* tail = aligned + kHugePage;
    if (tail < raw + 2 * kHugePage) ::munmap(tail, static_cast<std::size_t>(raw + 2 * kHugePage - tail));
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, kHugePage, MADV_HUGEPAGE);  // a hint: without huge pages it is a plain slab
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
}

std::size_t FixedSizePool::reservedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_reserved;
}

void FixedSizePool::addSlab() {
    // The rest of the old slab (less than one block) is left unused.
    const bool first = m_reserved == 0;
    const std::size_t bytes = first ? kFirstSlab : kHugePage;
    char* slab = first ? static_cast<char*>(mapped(bytes)) : hugeSlab();
    m_next = slab;
    m_end = slab + bytes;
    m_reserved += bytes;
}

}  // namespace qiro
