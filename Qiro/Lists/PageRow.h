#pragma once
// One row of a list page as the page's list view draws it: a task, the
// context line of an unmatched ancestor, a heading (an Upcoming day, a
// project section, a group), an "Add section" divider, an inline add line or
// a gap below a section. Rows are told apart by `key()`, so a page can apply
// a change as the rows that moved, came or went.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct PageRow {
    enum class Kind { task, context, dayHeader, sectionHeader, groupHeader, divider, inlineAdd, gap };

    struct Key {
        Kind kind = Kind::task;
        QUuid id;        // the task, the section (a divider: the section below it; none after the last)
        double slot = 0; // the day of an Upcoming row, else 0
        QString group;   // the group of a grouped page's rows
        friend bool operator==(const Key&, const Key&) = default;
    };

    Kind kind = Kind::task;
    QUuid id;
    double slot = 0;
    QString group;

    std::optional<TaskItem> task;  // task and context rows
    int depth = 0;
    QString title;       // headings and context lines
    QString detail;      // a heading's count
    bool accent = false; // the count of "Needs you"
    bool collapsed = false;
    bool archived = false;
    int position = 0;    // a divider: unarchived sections above it

    // Defaults of an inline add line.
    std::optional<QUuid> addProject;
    std::optional<QUuid> addSection;
    std::optional<Instant> addDay;
    QString addDayWords;

    double gap = 0;  // a gap row's height

    Key key() const { return Key{kind, id, slot, group}; }
    bool isMatch() const { return kind == Kind::task; }
    // Equal rows draw the same (the task by its stored value).
    friend bool operator==(const PageRow& a, const PageRow& b);
};

// Whether two rows have the same key (without building the keys).
inline bool sameKey(const PageRow& a, const PageRow& b) {
    return a.kind == b.kind && a.id == b.id && a.slot == b.slot && a.group == b.group;
}

inline size_t qHash(const PageRow::Key& key, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(key.kind), key.id, key.slot, key.group);
}

}  // namespace qiro
