// Naming a new block or a placeholder in the inline input, and turning a
// block into the other kind; each commit is one Undo step with its toast.

#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "QiroCore/Store/Snapshot.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>
#include <QVariant>

namespace qiro {

void DayGridView::beginEditing(const DayBlock& block, bool asTask) {
    if (m_editor || m_editingBlock)
        finishEditing(true);
    QString text;
    if (const std::optional<QString> label = block.ghostText())
        text = *label;
    else if (m_views)
        if (const std::optional<TaskItem> task = m_views->store().task(*block.taskID()))
            text = task->content();
    m_selected = block.id;
    // A name longer than a typed line holds (imported whole) is shown, not
    // edited: an input would lay it all out, and a commit would cut it.
    if (text::longerThan(text)) {
        repaint();
        return;
    }
    m_editingTask = asTask;
    m_editingBlock = block;
    QQmlComponent* const editor = m_views ? companion(m_editorComponent, m_editorSource) : nullptr;
    if (!editor) {
        layoutEditor();
        repaint();
        return;
    }
    m_draft = new DayTaskDraft(text, this);
    const QVariantMap properties{
        {QStringLiteral("draft"), QVariant::fromValue(m_draft.data())},
        {QStringLiteral("asTask"), asTask},
        {QStringLiteral("fontSize"), DayGridGeometry::isShort(block.span) ? 12 : 14},
        {QStringLiteral("grid"), QVariant::fromValue(this)},
    };
    QObject* made = editor->createWithInitialProperties(properties, qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        delete m_draft.data();
        m_editingBlock.reset();
        return;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(this);
    item->setParent(this);
    item->setZ(2);
    m_editor = item;
    layoutEditor();
    updateLip(false);
    repaint();
    Q_EMIT editingChanged();
}

void DayGridView::finishEditing(bool cancel) {
    if (!m_editingBlock || !m_editor) {
        // An input that could not be made (no model) still closes.
        if (m_editingBlock && !m_editor) {
            m_editingBlock.reset();
            repaint();
        }
        return;
    }
    const QString text = m_draft ? m_draft->text() : QString();
    const QList<TextRange> literal = m_draft ? m_draft->literal() : QList<TextRange>{};
    const QString trimmed = text.trimmed();
    const bool asTask = m_editingTask;
    DayBlock block = *m_editingBlock;
    m_editingBlock.reset();
    QQuickItem* editor = m_editor;
    m_editor.clear();
    editor->setVisible(false);
    editor->deleteLater();
    if (m_draft)
        m_draft->deleteLater();
    m_draft.clear();
    Q_EMIT editingChanged();

    if (!cancel && !trimmed.isEmpty() && m_views) {
        m_removed.reset();
        m_resizeUndo.reset();
        Store& store = m_views->store();
        const Snapshot before = store.snapshot();
        if (asTask) {
            if (!DayPlacement::fits(block.span, occupiedSpans(block.id))) {
                m_views->undoToasts().showUndoToast(QStringLiteral("That time is now occupied. Draw another block."), false);
            } else {
                const CivilCalendar& cal = store.calendar();
                const Instant at = DayPlacement::instantOfMinute(block.span.start, cal.startOfDay(block.day), cal);
                const Due due(at, true, formatDate(at, cal, u"MMMdjmm", u"MMM d, HH:mm"), false);
                const std::optional<TaskItem> made =
                    store.quickAdd(text, m_views->capture().captureProjectID(), std::nullopt, due, literal, true);
                QString toast = QStringLiteral("Task added to your day");
                if (made) {
                    block.kind = DayBlock::Kind::task(made->id());
                    place(block);
                    // The task stands even when its time was taken meanwhile.
                    if (!store.dayBlocks(block.day).contains(block))
                        toast = QStringLiteral("Task added to To place. That time is now occupied.");
                }
                m_views->undoToasts().registerUndo(QStringLiteral("Add task"), before, toast);
            }
        } else {
            block.kind = DayBlock::Kind::ghost(trimmed);
            place(block);
            m_views->undoToasts().registerUndo(QStringLiteral("Save placeholder"), before, QStringLiteral("Placeholder saved"));
        }
        store.scheduleSave();
        store.flushScheduledSave();
    }
    forceActiveFocus(Qt::OtherFocusReason);
    updateLip(false);
    repaint();
}

void DayGridView::convertBlock(const DayBlock& block) {
    m_removed.reset();
    m_resizeUndo.reset();
    if (block.kind.isGhost()) {
        beginEditing(block, true);
        return;
    }
    if (!m_views)
        return;
    const std::optional<TaskItem> task = m_views->store().task(*block.taskID());
    if (!task)
        return;
    DayBlock ghost = block;
    ghost.kind = DayBlock::Kind::ghost(task->content());
    m_views->undoToasts().undoableEdit(QStringLiteral("Make placeholder"),
                                        QStringLiteral("Placeholder saved; task returned to To place"),
                                        [&] { place(ghost); });
    repaint();
}

void DayGridView::beginNewBlock(std::int64_t minute, bool placeholder) {
    if (m_editor || m_editingBlock)
        return;
    const std::optional<DaySpan> span = DayPlacement::drawnSpan(double(minute), double(minute), true,
                                                                occupiedSpans(std::nullopt));
    if (!span)
        return;
    beginEditing(DayBlock(QUuid::createUuid(), m_day, *span, DayBlock::Kind::ghost(QString())), !placeholder);
}

}  // namespace qiro
