#include "Qiro/FieldEdits/FieldLineCoordinator.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/QuickAdd/LiteralRanges.h"

#include <QThread>
#include <QMetaMethod>
#include <QTimer>

namespace qiro {

FieldLineCoordinator::FieldLineCoordinator(QObject* parent) : QObject(parent) {}

void FieldLineCoordinator::setEditor(FieldLineEditor* editor) {
    const bool changed = assignInput(*this, m_editor, editor, &FieldLineCoordinator::editorChanged, [this] {
        m_selectNonce = 0;
    });
    if (!changed)
        return;
    attach();
}

void FieldLineCoordinator::setView(SingleLineTextView* view) {
    if (view == m_view)
        return;
    if (m_view)
        disconnect(m_view, &SingleLineTextView::targetChanged, this, &FieldLineCoordinator::attach);
    m_view = view;
    // The view may get its text edit after it was handed over.
    if (m_view)
        connect(m_view, &SingleLineTextView::targetChanged, this, &FieldLineCoordinator::attach);
    Q_EMIT viewChanged();
    attach();
}

void FieldLineCoordinator::setFieldColor(const QColor& color) {
    if (color == m_fieldColor)
        return;
    m_fieldColor = color;
    Q_EMIT fieldColorChanged();
    update();
}

void FieldLineCoordinator::attach() {
    for (const auto& link : m_links)
        disconnect(link);
    m_links.clear();
    if (!m_editor || !m_view || !m_view->target())
        return;
    QQuickItem* target = m_view->target();
    m_links << connect(m_view, &SingleLineTextView::edited, this, &FieldLineCoordinator::onEdited)
            << connect(m_view, &SingleLineTextView::unchip, this, &FieldLineCoordinator::onUnchip)
            << connect(m_view, &SingleLineTextView::flagsChanged, this, &FieldLineCoordinator::update);
    // The view's selection signals are those of TextEdit, reached by name.
    const QMetaObject* meta = target->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("viewSelectionChanged()"));
    for (const char* signal : {"selectionStartChanged()", "selectionEndChanged()", "cursorPositionChanged()"}) {
        const int index = meta->indexOfSignal(signal);
        if (index >= 0)
            m_links << QObject::connect(target, meta->method(index), this, slot);
    }
    for (auto signal : {&FieldLineEditor::textChanged, &FieldLineEditor::selectRequestChanged,
                        &FieldLineEditor::parsedChanged, &FieldLineEditor::selectionChanged})
        m_links << connect(m_editor, signal, this, &FieldLineCoordinator::update);
    // The program's text first; the editor's selection once the view has settled.
    m_updating = true;
    m_view->setText(m_editor->text());
    m_updating = false;
    QPointer<FieldLineCoordinator> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_editor || !self->m_view)
            return;
        self->m_updating = true;
        const TextRange s = self->m_editor->selection();
        self->m_view->select(int(s.start), int(s.end));
        self->m_updating = false;
    });
    update();
}

void FieldLineCoordinator::update() {
    if (!m_editor || !m_view || m_updating)
        return;
    m_updating = true;
    if (m_view->text() != m_editor->text() && m_view->preeditText().isEmpty())
        m_view->setText(m_editor->text());
    if (const auto& request = m_editor->selectRequest(); request && request->nonce != m_selectNonce) {
        m_selectNonce = request->nonce;
        m_view->select(int(request->range.start), int(request->range.end));
    }
    const TextRange s = m_editor->selection();
    const std::optional<TextRange> highlight = s.isEmpty() ? std::nullopt : std::optional<TextRange>(s);
    m_view->styleTokens(m_editor->parsed().tokens, m_editor->text(), highlight, m_editor->parsed().priority,
                        m_fieldColor);
    m_updating = false;
}

void FieldLineCoordinator::onEdited(int position, int removed, int added) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_editor || !m_view)
        return;
    // Text and literal ranges move together, in this step: a later write
    // would parse the new text with the old ranges.
    const QList<TextRange> shifted = shiftRanges(m_editor->literal(), position, added, added - removed);
    m_editor->setTextAndLiteral(m_view->text(), shifted);
    Q_EMIT textEdited(m_view->text());
    onViewSelection();
}

void FieldLineCoordinator::onViewSelection() {
    if (!m_editor || !m_view || m_updating)
        return;
    const TextRange s = m_view->selection();
    if (s == m_editor->selection())
        return;
    m_editor->setSelection(s);
    m_editor->setPickedKind(std::nullopt);
}

void FieldLineCoordinator::onUnchip(int start, int end) {
    if (!m_editor)
        return;
    QList<TextRange> literal = m_editor->literal();
    literal.append(TextRange{start, end});
    m_editor->setLiteral(literal);
}

}  // namespace qiro
