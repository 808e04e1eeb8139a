// The undo and redo stacks and the groups that feed them.

#include "Qiro/UndoToasts/UndoManager.h"

#include "Qiro/Base/ModelLogging.h"

namespace qiro {

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

// MARK: Groups and registration

void UndoManager::beginUndoGrouping() {
    m_open.push_back(Step{});
}

void UndoManager::endUndoGrouping() {
    if (m_open.empty()) {
        qCWarning(lcModel) << "undo group closed without one open";
        return;
    }
    // The collecting group of an undo or redo pass is closed by that pass alone.
    if (m_mode != Mode::normal && m_open.size() == 1) {
        qCWarning(lcModel) << "undo group closed inside an undo or redo that opened none";
        return;
    }
    Step group = std::move(m_open.back());
    m_open.pop_back();
    if (!m_open.empty()) {
        std::vector<Action>& outer = m_open.back().actions;
        outer.insert(outer.end(), std::make_move_iterator(group.actions.begin()),
                     std::make_move_iterator(group.actions.end()));
    } else if (!group.actions.empty()) {
        push(m_undo, std::move(group));
    }
    Q_EMIT didCloseUndoGroup();
    Q_EMIT stacksChanged();
}

void UndoManager::registerUndo(Action action) {
    if (m_open.empty()) {
        beginUndoGrouping();
        registerUndo(std::move(action));
        endUndoGrouping();
        return;
    }
    if (m_mode == Mode::normal)
        m_redo.clear();
    m_open.back().actions.push_back(std::move(action));
    Q_EMIT stacksChanged();
}

void UndoManager::setActionName(const QString& name) {
    if (!m_open.empty())
        m_open.front().name = name;
    else if (!m_undo.empty())
        m_undo.back().name = name;
    else
        return;
    Q_EMIT stacksChanged();
}

// MARK: Undo and redo

bool UndoManager::canUndo() const {
    if (m_mode != Mode::normal)
        return false;
    return !m_undo.empty() || (m_open.size() == 1 && !m_open.front().actions.empty());
}

void UndoManager::undo() {
    runStep(m_undo, m_redo, Mode::undoing);
}

void UndoManager::redo() {
    runStep(m_redo, m_undo, Mode::redoing);
}

void UndoManager::runStep(std::deque<Step>& from, std::deque<Step>& to, Mode mode) {
    if (m_mode != Mode::normal) {
        qCWarning(lcModel) << "undo or redo asked for while one is running";
        return;
    }
    if (m_open.size() == 1)
        endUndoGrouping();
    if (!m_open.empty()) {
        qCWarning(lcModel) << "undo or redo asked for inside a nested undo group";
        return;
    }
    if (from.empty())
        return;

    Step step = std::move(from.back());
    from.pop_back();
    m_mode = mode;
    m_open.push_back(Step{step.name, {}});
    for (auto it = step.actions.rbegin(); it != step.actions.rend(); ++it)
        (*it)();
    // Groups a handler left open fold into the collected step.
    while (m_open.size() > 1) {
        Step inner = std::move(m_open.back());
        m_open.pop_back();
        std::vector<Action>& outer = m_open.back().actions;
        outer.insert(outer.end(), std::make_move_iterator(inner.actions.begin()),
                     std::make_move_iterator(inner.actions.end()));
    }
    Step inverse = std::move(m_open.front());
    m_open.clear();
    m_mode = Mode::normal;
    if (!inverse.actions.empty())
        push(to, std::move(inverse));

    Q_EMIT stacksChanged();
    if (mode == Mode::undoing)
        Q_EMIT didUndo();
    else
        Q_EMIT didRedo();
}

void UndoManager::removeAllActions() {
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
    Q_EMIT stacksChanged();
}

void UndoManager::push(std::deque<Step>& stack, Step step) {
    step.serial = m_nextSerial++;
    stack.push_back(std::move(step));
    trim(stack);
}

void UndoManager::trim(std::deque<Step>& stack) {
    if (m_levels <= 0)
        return;
    while (stack.size() > static_cast<std::size_t>(m_levels))
        stack.pop_front();
}

// MARK: Read-outs

QString UndoManager::undoActionName() const {
    if (m_mode == Mode::normal && m_open.size() == 1 && !m_open.front().actions.empty())
        return m_open.front().name;
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const {
    return m_redo.empty() ? QString() : m_redo.back().name;
}

QString UndoManager::undoMenuTitle() const {
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo %1").arg(name);
}

QString UndoManager::redoMenuTitle() const {
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo %1").arg(name);
}

void UndoManager::setLevelsOfUndo(int levels) {
    m_levels = levels;
    trim(m_undo);
    trim(m_redo);
    Q_EMIT stacksChanged();
}

}  // namespace qiro
