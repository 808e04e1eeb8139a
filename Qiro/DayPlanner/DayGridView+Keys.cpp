// The day grid's keys, its own Undo and what assistive technology reads.

#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QRectF>

namespace qiro {

using namespace DayGridGeometry;

QString DayGridView::accessibleDescription() {
    return QStringLiteral(
        "Day grid. Drag empty time to add a task. Shift-drag creates a placeholder. Up and Down choose a time; "
        "Return adds a task, Shift+Return a placeholder. Ctrl+P converts the selected block.");
}

bool DayGridView::key(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // 1. Ctrl+Z: the grid's own Undo. Ctrl+Shift+Z is Redo, which the grid
    //    has none of: the application's.
    if (key == Qt::Key_Z && ctrl) {
        if (shift) {
            if (m_views)
                m_views->undoToasts().redo();
        } else {
            gridUndo();
        }
        return true;
    }
    // 2. Tab and Backtab move on.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (QQuickItem* next = nextItemInFocusChain(!(shift || key == Qt::Key_Backtab)))
            next->forceActiveFocus(shift || key == Qt::Key_Backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    // 3. Delete removes the targeted placeholder.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        const std::optional<QUuid> target = m_selected ? m_selected : m_hovered;
        for (const DayBlock& b : std::as_const(m_blocks)) {
            if (target && b.id == *target) {
                if (b.kind.isGhost())
                    removePlaceholder(b);
                break;
            }
        }
        return true;
    }
    // 4. Up and Down move the time cursor by quarter hours.
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        m_keyboardCursor = true;
        m_keyboardMinute = std::clamp(m_keyboardMinute + (key == Qt::Key_Down ? 15 : -15), 480, 1065);
        m_selected.reset();
        for (const DayBlock& b : std::as_const(m_blocks)) {
            if (b.span.start <= m_keyboardMinute && m_keyboardMinute < b.span.end) {
                m_selected = b.id;
                break;
            }
        }
        repaint();
        const QRectF r = blockRect(DaySpan{m_keyboardMinute, m_keyboardMinute + 15}, width());
        Q_EMIT revealRequested(r.x(), r.y(), r.width(), r.height());
        Q_EMIT keyboardChanged();
        QAccessibleValueChangeEvent changed(this, accessibleValue());
        QAccessible::updateAccessibility(&changed);
        return true;
    }
    const auto selectedBlock = [this]() -> std::optional<DayBlock> {
        if (!m_selected)
            return std::nullopt;
        for (const DayBlock& b : std::as_const(m_blocks))
            if (b.id == *m_selected)
                return b;
        return std::nullopt;
    };
    // 5. Ctrl+P converts the selected block.
    if (key == Qt::Key_P && ctrl) {
        if (const std::optional<DayBlock> b = selectedBlock()) {
            convertBlock(*b);
            return true;
        }
        return false;
    }
    // 6. Return: a new block at the cursor, or the selected block opens.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_selected) {
            beginNewBlock(m_keyboardMinute, shift);
            return true;
        }
        const std::optional<DayBlock> b = selectedBlock();
        if (!b)
            return false;
        if (b->kind.isGhost())
            beginEditing(*b, false);
        else if (m_views)
            m_views->sidePane().openTaskInPane(*b->taskID());
        return true;
    }
    // 7. Escape abandons a gesture without saving it.
    if (key == Qt::Key_Escape) {
        m_interaction.reset();
        m_preview.reset();
        m_hoveredEdge.reset();
        m_resizeStopped = false;
        layoutCheckboxes();
        updateLip(false);
        repaint();
        return true;
    }
    return false;
}

void DayGridView::keyPressEvent(QKeyEvent* event) {
    if (key(event->key(), event->modifiers()))
        event->accept();
    else
        QQuickPaintedItem::keyPressEvent(event);
}

void DayGridView::gridUndo() {
    if (m_removed) {
        restoreRemoved();
        return;
    }
    if (m_resizeUndo && m_views) {
        QList<DaySpan> busy;
        for (const DayEvent& event : std::as_const(m_events))
            busy.append(event.span);
        if (m_views->store().placeBlock(*m_resizeUndo, busy)) {
            m_resizeUndo.reset();
            repaint();
            return;
        }
    }
    if (m_views)
        m_views->undoToasts().undo();
}

QList<DayGridView::BlockAccessible> DayGridView::blockAccessibles() const {
    QList<BlockAccessible> out;
    const Lanes laid = lanes();
    for (const DayBlock& b : m_blocks) {
        QString title;
        if (const std::optional<QString> label = b.ghostText()) {
            title = text::shownPart(*label);
        } else {
            const std::optional<TaskItem> task = m_views ? m_views->store().task(*b.taskID()) : std::nullopt;
            title = task ? text::shownPart(task->content()) : QStringLiteral("Task");
        }
        const QString name = title + QStringLiteral(", ") + spanText(b.span.start, b.span.end) + QStringLiteral(", ")
            + (b.kind.isGhost() ? QStringLiteral("placeholder") : QStringLiteral("task"));
        out.append(BlockAccessible{
            b, name, blockRect(b.span, width(), laid.of(b)),
            {b.kind.isGhost() ? QStringLiteral("Make it a task") : QStringLiteral("Make it a placeholder"),
             QStringLiteral("Open")}});
    }
    // Calendar events are read-only: named, with nothing to do on them.
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        const DayEvent& event = m_events.at(i);
        out.append(BlockAccessible{
            std::nullopt,
            event.title + QStringLiteral(", ") + spanText(event.span.start, event.span.end) +
                QStringLiteral(", calendar event"),
            blockRect(event.span, width(), laid.events.at(i)),
            {}});
    }
    return out;
}

void DayGridView::runBlockAction(const DayBlock& b, const QString& action) {
    if (action == QLatin1String("Open")) {
        if (b.kind.isGhost())
            beginEditing(b, false);
        else if (m_views)
            m_views->sidePane().openTaskInPane(*b.taskID());
        return;
    }
    convertBlock(b);
}

}  // namespace qiro
