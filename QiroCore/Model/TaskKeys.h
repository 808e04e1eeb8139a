#pragma once
// The keys of a task's compact coded form, shared by the tree reader and writer
// (TaskFields.cpp) and the direct array reader (TaskArrayCoding.cpp).
// Stored files depend on these spellings: never rename or reuse a key.

#include <array>
#include <string_view>

namespace qiro::taskkeys {

// The coded fields in the order of the table; `directRun` has no key.
enum Field : int {
    fId, fContent, fDescription, fPriority, fProjectID, fParentID, fLabels, fDue, fStartDate, fSectionID,
    fCompletedByOrlo, fUnread, fCreatedAt, fCompletedAt, fChildOrder, fDayOrder, fIsCollapsed, fResult,
    fKivNoteBlock, fQuestion, fStatus, fAssignee, fOrigin, kFieldCount
};

struct Keys {
    std::string_view shortKey;
    std::string_view longKey;  // the field's own name
};

inline constexpr std::array<Keys, kFieldCount> kKeys{{
    {"i", "id"},
    {"c", "content"},
    {"n", "description"},
    {"p", "priority"},
    {"j", "projectID"},
    {"a", "parentID"},
    {"l", "labels"},
    {"d", "due"},
    {"sd", "startDate"},
    {"sc", "sectionID"},
    {"bo", "completedByOrlo"},
    {"un", "unread"},
    {"t", "createdAt"},
    {"x", "completedAt"},
    {"o", "childOrder"},
    {"y", "dayOrder"},
    {"k", "isCollapsed"},
    {"r", "result"},
    {"kn", "kivNoteBlock"},
    {"q", "question"},
    {"s", "status"},
    {"as", "assignee"},
    {"or", "origin"},
}};

// The field a short key names, or -1.
inline int fieldOfShortKey(std::string_view k) {
    if (k.size() == 1) {
        switch (k[0]) {
        case 'i': return fId;
        case 'c': return fContent;
        case 'n': return fDescription;
        case 'p': return fPriority;
        case 'j': return fProjectID;
        case 'a': return fParentID;
        case 'l': return fLabels;
        case 'd': return fDue;
        case 't': return fCreatedAt;
        case 'x': return fCompletedAt;
        case 'o': return fChildOrder;
        case 'y': return fDayOrder;
        case 'k': return fIsCollapsed;
        case 'r': return fResult;
        case 'q': return fQuestion;
        case 's': return fStatus;
        default: return -1;
        }
    }
    if (k.size() == 2) {
        for (int f = 0; f < kFieldCount; ++f)
            if (kKeys[f].shortKey == k)
                return f;
    }
    return -1;
}

// The field a long key names, or -1.
inline int fieldOfLongKey(std::string_view k) {
    for (int f = 0; f < kFieldCount; ++f)
        if (kKeys[f].longKey == k)
            return f;
    return -1;
}

}  // namespace qiro::taskkeys
