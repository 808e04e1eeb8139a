#include "QiroCore/Foundation/TextArena.h"

#include "QiroCore/Foundation/Text.h"

#include <algorithm>
#include <new>

namespace qiro {

namespace {

constexpr qsizetype kBlockChars = 32 * 1024;
// Longer texts get their own allocation: a block keeps its tail for short ones.
constexpr qsizetype kLongestShared = 1024;

bool isAscii(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

TextArena::~TextArena() {
    if (m_block && !m_block->deref()) QTypedArrayData<char16_t>::deallocate(m_block);
}

char16_t* TextArena::reserve(qsizetype length) {
    // Room for the characters and the terminating null QString keeps.
    if (m_end - m_next < length + 1) {
        if (m_block && !m_block->deref()) QTypedArrayData<char16_t>::deallocate(m_block);
        auto [block, start] = QTypedArrayData<char16_t>::allocate(kBlockChars);
        if (!block) throw std::bad_alloc();
        m_block = block;
        m_next = start;
        m_end = start + kBlockChars;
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
