#include "QiroCore/Foundation/TextArena.h"

#include "QiroCore/Foundation/Text.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace qiro {

namespace {

constexpr qsizetype kBlockChars = 32 * 1024;
// Past this many characters in small blocks, blocks are large.
constexpr qsizetype kSmallBlocksChars = 256 * 1024;
constexpr qsizetype kLargeBlockChars = 4 * 1024 * 1024;
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr std::uintptr_t kPage = 4096;
// Longer texts get their own allocation: a block keeps its tail for short ones.
constexpr qsizetype kLongestShared = 1024;

bool isAscii(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The whole huge pages inside [start, end).
std::pair<char*, char*> hugePagesWithin(char16_t* start, char16_t* end) {
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end) & ~(kHugePage - 1);
    return {reinterpret_cast<char*>(first), reinterpret_cast<char*>(std::max(first, last))};
}

}  // namespace

TextArena::~TextArena() { leaveBlock(); }

void TextArena::leaveBlock() {
    if (!m_block) return;
    if (m_large) {
        // Pages past the last text were never needed; a huge page the text
        // ends in is split by this. Neither call can fail for memory we own.
        const auto unused = (reinterpret_cast<std::uintptr_t>(m_next) + kPage - 1) & ~(kPage - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(m_end) & ~(kPage - 1);
        if (unused < end) ::madvise(reinterpret_cast<void*>(unused), end - unused, MADV_DONTNEED);
        const auto [first, last] = hugePagesWithin(m_start, m_end);
        if (first < last) ::madvise(first, static_cast<std::size_t>(last - first), MADV_NOHUGEPAGE);
    }
    if (!m_block->deref()) QTypedArrayData<char16_t>::deallocate(m_block);
    m_block = nullptr;
    m_start = m_next = m_end = nullptr;
    m_large = false;
}

char16_t* TextArena::reserve(qsizetype length) {
    // Room for the characters and the terminating null QString keeps.
    if (m_end - m_next < length + 1) {
        leaveBlock();
        const bool large = m_filled >= kSmallBlocksChars;
        const qsizetype chars = large ? kLargeBlockChars : kBlockChars;
        auto [block, start] = QTypedArrayData<char16_t>::allocate(chars);
        if (!block) throw std::bad_alloc();
        m_block = block;
        m_start = m_next = start;
        m_end = start + chars;
        m_filled += chars;
        m_large = large;
        if (large) {
            const auto [first, last] = hugePagesWithin(m_start, m_end);
            if (first < last) ::madvise(first, static_cast<std::size_t>(last - first), MADV_HUGEPAGE);
        }
    }
    return m_next;
}

QString TextArena::adopt(char16_t* start, qsizetype length) {
    start[length] = u'\0';
    m_next = start + length + 1;
    m_block->ref();
    return QString(QString::DataPointer(m_block, start, length));
}

QString TextArena::fromUtf8(std::string_view utf8) {
    const auto bytes = static_cast<qsizetype>(utf8.size());
    if (bytes == 0) return text::fromUtf8(utf8);
    if (bytes > kLongestShared) return text::fromUtf8(utf8);
    if (isAscii(utf8)) {
        char16_t* start = reserve(bytes);
        for (qsizetype i = 0; i < bytes; ++i) start[i] = static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]);
        return adopt(start, bytes);
    }
    // Other text is decoded the usual way (the same replacements and the same
    // leading U+FEFF), then moved into the block.
    const QString decoded = text::fromUtf8(utf8);
    char16_t* start = reserve(decoded.size());
    std::copy_n(reinterpret_cast<const char16_t*>(decoded.utf16()), decoded.size(), start);
    return adopt(start, decoded.size());
}

}  // namespace qiro
