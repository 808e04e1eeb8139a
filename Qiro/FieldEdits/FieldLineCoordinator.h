#pragma once
// Keeps a FieldLineEditor and the text view of its input in step, both ways,
// without feeding back:
// - a user edit of the view hands the editor the new text together with its
//   literal ranges shifted by that very edit (one write, one parse), then the
//   view's selection;
// - the editor's text goes into the view only when it differs and no input
//   method is composing, marked as the program's text (not an edit);
// - a selection request of the editor is applied once per nonce;
// - after every update the tokens are restyled from the editor's parse;
// - Backspace at a pill makes its words literal.
// Main thread only.

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/QuickAdd/SingleLineTextView.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class FieldLineCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::FieldLineEditor* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(qiro::SingleLineTextView* view READ view WRITE setView NOTIFY viewChanged)
    // Text of field kinds other than dates and priorities.
    Q_PROPERTY(QColor fieldColor READ fieldColor WRITE setFieldColor NOTIFY fieldColorChanged)

public:
    explicit FieldLineCoordinator(QObject* parent = nullptr);

    FieldLineEditor* editor() const { return m_editor; }
    void setEditor(FieldLineEditor* editor);
    SingleLineTextView* view() const { return m_view; }
    void setView(SingleLineTextView* view);
    QColor fieldColor() const { return m_fieldColor; }
    void setFieldColor(const QColor& color);

    // Applies the editor to the view (text, selection request, styling).
    Q_INVOKABLE void update();

Q_SIGNALS:
    void editorChanged();
    void viewChanged();
    void fieldColorChanged();
    // The text after each user edit.
    void textEdited(const QString& text);

private Q_SLOTS:
    void viewSelectionChanged() { onViewSelection(); }

private:
    void attach();
    void onEdited(int position, int removed, int added);
    void onViewSelection();
    void onUnchip(int start, int end);

    QPointer<FieldLineEditor> m_editor;
    QPointer<SingleLineTextView> m_view;
    QList<QMetaObject::Connection> m_links;
    QColor m_fieldColor;
    int m_selectNonce = 0;
    bool m_updating = false;
};

}  // namespace qiro
