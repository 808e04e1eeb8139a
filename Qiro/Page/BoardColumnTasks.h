#pragma once
// The tasks of one board column: every task the board rules place there, the
// ones the current page shows, and the shown ones with their positions.
// `entries` is made from `shown` and never disagrees with it. A plain value.

#include "QiroCore/Model/TaskItem.h"

#include <QList>

namespace qiro {

struct BoardColumnTasks {
    struct Entry {
        TaskItem task;
        qsizetype index = 0;  // 0-based position in `shown`
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    BoardColumnTasks() = default;
    BoardColumnTasks(QList<TaskItem> all, QList<TaskItem> shown) : m_all(std::move(all)), m_shown(std::move(shown)) {
        m_entries.reserve(m_shown.size());
        for (qsizetype i = 0; i < m_shown.size(); ++i)
            m_entries.append(Entry{m_shown.at(i), i});
    }

    const QList<TaskItem>& all() const { return m_all; }
    const QList<TaskItem>& shown() const { return m_shown; }
    const QList<Entry>& entries() const { return m_entries; }

    friend bool operator==(const BoardColumnTasks&, const BoardColumnTasks&) = default;

private:
    QList<TaskItem> m_all;
    QList<TaskItem> m_shown;
    QList<Entry> m_entries;
};

}  // namespace qiro
