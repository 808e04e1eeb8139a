#pragma once
// Many loaded texts in few allocations. Each text made here is an ordinary
// QString whose characters sit in a shared block of 32K characters: the block
// has one header and one reference count for all the strings in it, so a
// string costs its characters and a terminating null instead of a heap
// allocation with its own header each (about 30 bytes less for a task's
// title), and a large store fills its memory in few page touches.
//
// A large load (past 512 KiB of text) takes blocks of 8 MiB whose whole 2 MiB
// parts ask for transparent huge pages: filling one then costs a few page
// faults instead of two thousand. When the arena moves on from such a block
// (or goes), the pages past its last text are given back and the request is
// withdrawn, so an arena leaves no unused memory resident.
//
// The strings behave as any QString: one still shared with others in its block
// copies itself before a change (copy on write); the last one left in a block
// may change in place, as nothing else reads the block then. A block is freed
// when its last string goes, so texts replaced one by one keep their block
// until the last of them is replaced.
//
// One cost to keep in mind: Qt sizes the copy it makes to change a shared
// string (`stored + more`, an append to a copy) by the string's place in its
// block, up to the whole block. Text that starts with a stored string is
// therefore built at its exact length (QStringBuilder's `%`, or a reserve).

#include <QString>

#include <string_view>

namespace qiro {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena();

    // Equal to text::fromUtf8(utf8), the empty text included; long texts get an
    // allocation of their own.
    QString fromUtf8(std::string_view utf8);

private:
    char16_t* reserve(qsizetype length);
    QString adopt(char16_t* start, qsizetype length);
    // Lets go of the block being filled (see above for a large one).
    void leaveBlock();

    QTypedArrayData<char16_t>* m_block = nullptr;  // the block being filled; this arena holds one reference
    char16_t* m_start = nullptr;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
    qsizetype m_filled = 0;  // characters of every block so far
    bool m_large = false;    // the block being filled is a large one
};

}  // namespace qiro
