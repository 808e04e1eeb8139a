// The day grid's context menus and the two actions at the keyboard cursor.
// Every menu ends with a separator and the disabled hint.

#include "Qiro/DayPlanner/DayGridView.h"
#include "QiroCore/Rules/DayPlacement.h"

#include <QPointer>
#include <QVariantMap>

namespace qiro {

namespace {

const QString kHint = QStringLiteral("Shift-drag to draw a placeholder");

QList<DayGridView::MenuItem> withHint(QList<DayGridView::MenuItem> items) {
    items.append({QString(), false, {}});  // the separator
    items.append({kHint, false, {}});
    return items;
}

}  // namespace

QList<DayGridView::MenuItem> DayGridView::menuAt(QPointF point) {
    if (m_editingBlock)
        return taskInputMenu();
    QPointer<DayGridView> self(this);
    const std::optional<DayBlock> b = block(point);
    if (!b) {
        const std::int64_t minute = DayPlacement::snap(DayGridGeometry::minuteAt(point.y()));
        return withHint({
            {QStringLiteral("New task here"), true, [self, minute] { if (self) self->beginNewBlock(minute, false); }},
            {QStringLiteral("New placeholder here"), true,
             [self, minute] { if (self) self->beginNewBlock(minute, true); }},
        });
    }
    m_selected = b->id;
    const DayBlock copy = *b;
    return withHint({{b->kind.isGhost() ? QStringLiteral("Make it a task") : QStringLiteral("Make it a placeholder"),
                      true, [self, copy] { if (self) self->convertBlock(copy); }}});
}

QList<DayGridView::MenuItem> DayGridView::taskInputMenu() {
    QPointer<DayGridView> self(this);
    return withHint({{m_editingTask ? QStringLiteral("Make it a placeholder") : QStringLiteral("Make it a task"), true,
                      [self] { if (self) self->toggleEditingKind(); }}});
}

void DayGridView::toggleEditingKind() {
    if (!m_editingBlock)
        return;
    const QString text = m_draft ? m_draft->text() : QString();
    const bool asTask = m_editingTask;
    DayBlock b = *m_editingBlock;
    b.kind = DayBlock::Kind::ghost(text);
    finishEditing(true);
    beginEditing(b, !asTask);
}

QList<DayGridView::MenuItem> DayGridView::keyboardCursorActions() {
    QPointer<DayGridView> self(this);
    const QString at = timeText(m_keyboardMinute);
    return {
        {QStringLiteral("New task at ") + at, true,
         [self] { if (self) self->beginNewBlock(self->m_keyboardMinute, false); }},
        {QStringLiteral("New placeholder at ") + at, true,
         [self] { if (self) self->beginNewBlock(self->m_keyboardMinute, true); }},
    };
}

namespace {
QVariantList entriesOf(const QList<DayGridView::MenuItem>& items) {
    QVariantList list;
    for (const DayGridView::MenuItem& item : items)
        list.append(QVariantMap{{QStringLiteral("title"), item.title},
                                {QStringLiteral("enabled"), item.enabled},
                                {QStringLiteral("separator"), item.title.isEmpty()}});
    return list;
}
}  // namespace

QVariantList DayGridView::menuEntriesAt(double x, double y) {
    m_menu = menuAt(QPointF(x, y));
    return entriesOf(m_menu);
}

QVariantList DayGridView::inputMenuEntries() {
    m_menu = taskInputMenu();
    return entriesOf(m_menu);
}

void DayGridView::requestInputMenu(double x, double y) {
    Q_EMIT menuRequested(x, y, inputMenuEntries());
}

void DayGridView::chooseMenuItem(int index) {
    if (index < 0 || index >= m_menu.size())
        return;
    const std::function<void()> action = m_menu.at(index).action;
    if (m_menu.at(index).enabled && action)
        action();
}

}  // namespace qiro
