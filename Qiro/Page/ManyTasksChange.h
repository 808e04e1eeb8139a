#pragma once
// A change of many tasks at once (an import), told by the store's task count
// against the count a view last caught up with. Views take such a change in
// steps, a turn apart, so the window draws between them.

#include <QtGlobal>

#include <cstdlib>

namespace qiro {

class ManyTasksChange {
public:
    // How many tasks more or fewer make a change of many.
    static constexpr qsizetype kManyTasks = 10'000;

    // Whether the count moved by many tasks since the last note (never before the first).
    bool since(qsizetype stored) const { return m_noted >= 0 && std::abs(stored - m_noted) >= kManyTasks; }
    void note(qsizetype stored) { m_noted = stored; }

private:
    qsizetype m_noted = -1;
};

}  // namespace qiro
