#pragma once
// The helper under every typed input: one QML `TextEdit` used as a one-line
// field, with this object attached to it (`target`) and to its document.
//
// - Key map: Return and keypad Enter submit (with any modifier; never a line
//   break), Escape cancels, Tab takes a suggestion or toggles or moves focus,
//   Up and Down move a highlight, Backspace at a pill unchips it instead of
//   deleting; a token view adds Shift+Enter (subtask), Ctrl+Down (calendar)
//   and Left/Right stepping from token to token, and a click inside a token
//   selects it.
// - Ctrl+Z and Ctrl+Shift+Z are claimed while the input can undo or redo, so
//   they undo its own typing, never the application's last change.
// - Token styling (`styleTokens`): colours and the widened spaces beside
//   pills come from a highlighter pass that never edits the text; `pills` is
//   reassigned only when it changed. Nothing is styled during input-method
//   composition or when the view shows another text than the one parsed.
// - `edited(position, removed, added)` reports each change of the text made
//   by the user at once, before the view's text-changed signal, so owners can
//   shift literal ranges in the same step. Text written with `setText` is the
//   program's: it is not reported and it starts a fresh typing history.
// - Pasting (Ctrl+V, Shift+Insert, the middle button, `paste()`) is the
//   view's own when it has a `maximumLength`: what the clipboard holds beyond
//   the room left is not inserted at all (so a pasted megabyte is never laid
//   out or parsed), and `lengthLimited` says so once.
// - Focus requests are deferred to the next turn of the event loop and
//   dropped when the view is gone.
// - Layout (`tile`, `updateTextInset`): one line is centred in the visible
//   area; a view that wraps keeps its text 3 points from the top instead and
//   reports the height its text needs (`heightReported`: the laid-out height
//   raised to a whole point, plus 6) one turn after every update, changed or
//   not.
//
// Positions are UTF-16 offsets. Main thread only.

#include "Qiro/QuickAdd/TokenHighlighter.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QTextDocument;

namespace qiro {

class SingleLineTextView : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool takesFocus MEMBER m_takesFocus NOTIFY flagsChanged)
    // Which callbacks the owner gives; without one the key does what a plain
    // field does.
    Q_PROPERTY(bool handlesMove MEMBER m_handlesMove NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesToggle MEMBER m_handlesToggle NOTIFY flagsChanged)
    Q_PROPERTY(bool unchips MEMBER m_unchips NOTIFY flagsChanged)
    // The token view's keys and click.
    Q_PROPERTY(bool tokenView MEMBER m_tokenView NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesTake MEMBER m_handlesTake NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesAddSubtask MEMBER m_handlesAddSubtask NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesCalendar MEMBER m_handlesCalendar NOTIFY flagsChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY flagsChanged)
    // The text breaks at the width: a fixed top inset and height reports.
    Q_PROPERTY(bool wrapsLines READ wrapsLines WRITE setWrapsLines NOTIFY flagsChanged)
    // How far the text sits below the top of the visible area.
    Q_PROPERTY(qreal textInset READ textInset NOTIFY textInsetChanged)
    // [{start, end, color}], drawn behind the text.
    Q_PROPERTY(QVariantList pills READ pillList NOTIFY pillsChanged)
    Q_PROPERTY(qreal pillHeight MEMBER m_pillHeight NOTIFY pillHeightChanged)
    // The words made plain by Backspace at a pill, [[start, end], ...]: with
    // `keepsLiteral`, appended on unchipping and shifted by each edit in the
    // same step as the edit itself.
    Q_PROPERTY(bool keepsLiteral MEMBER m_keepsLiteral NOTIFY flagsChanged)
    Q_PROPERTY(QVariantList literal READ literalList WRITE setLiteralList NOTIFY literalChanged)
    // The most UTF-16 code units a paste may bring the text to; 0: no limit.
    Q_PROPERTY(int maximumLength MEMBER m_maximumLength NOTIFY flagsChanged)
    // Bumped whenever the layout of the text may have moved (text, styling).
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutRevisionChanged)

public:
    struct Pill {
        TextRange range;
        QColor fill;
        friend bool operator==(const Pill&, const Pill&) = default;
    };

    explicit SingleLineTextView(QObject* parent = nullptr);
    ~SingleLineTextView() override;

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    QTextDocument* document() const { return m_document; }
    const QString& placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& text);
    const QList<Pill>& pills() const { return m_pills; }
    void setPills(const QList<Pill>& pills);
    const QList<TextRange>& tokenRanges() const { return m_tokenRanges; }
    const QList<TextRange>& literal() const { return m_literal; }
    void setTokenRanges(const QList<TextRange>& ranges) { m_tokenRanges = ranges; }
    int layoutRevision() const { return m_layoutRevision; }
    bool wrapsLines() const { return m_wrapsLines; }
    void setWrapsLines(bool wraps);
    qreal textInset() const { return m_textInset; }
    // The visible area is now `height` high: the inset follows it.
    Q_INVOKABLE void tile(qreal height);
    // Works the inset out again (after a change of area, font or wrapping).
    void updateTextInset();
    // The height a wrapping view's text needs: its laid-out height raised to
    // a whole point, plus 6.
    qreal measuredHeight() const;
    // How often `pills` was reassigned (each redraws every pill).
    int pillAssignments() const { return m_pillAssignments; }

    // The view's text, selection and composition. Read the text here rather
    // than from the TextEdit while `edited` is delivered: the TextEdit's own
    // `text` still holds the text before the edit then.
    Q_INVOKABLE QString text() const;
    TextRange selection() const;
    Q_INVOKABLE void select(int start, int end);
    QString preeditText() const;
    // Writes the program's text: not reported as an edit; the typing history starts afresh.
    Q_INVOKABLE void setText(const QString& text);

    Q_INVOKABLE void requestFocus(bool selectAll);
    // Pastes the clipboard (or, with `selection`, the X11 selection) over the
    // selection, cut to the room `maximumLength` leaves.
    Q_INVOKABLE void paste(bool selection = false);
    // Backspace: unchips the token at the caret or equal to the selection.
    bool unchipAtSelection();
    // Left (-1) or Right (+1) from token to token; false when it did not move.
    bool stepToken(int step);

    // Colours and pills for the parse's tokens of `text`. `highlight`: the
    // token shown as active. `fieldColor`: text of kinds other than dates and
    // priorities. `usePills` false colours the words only (a priority without
    // its own number in `defaultPriority`'s colour, p2 when none).
    void styleTokens(const QList<QuickAddToken>& tokens, const QString& text, const std::optional<TextRange>& highlight,
                     const std::optional<Priority>& defaultPriority, const QColor& fieldColor, bool usePills = true);
    // The same for QML owners: tokens as [{kind: "date", start, end}], priority 0 for none.
    Q_INVOKABLE void styleTokenList(const QVariantList& tokens, const QString& text, int priority, bool usePills);

Q_SIGNALS:
    void targetChanged();
    void placeholderChanged();
    void flagsChanged();
    void pillsChanged();
    void pillHeightChanged();
    void layoutRevisionChanged();
    void textInsetChanged();
    // Only from a view that wraps.
    void heightReported(qreal height);
    void submit();
    void cancel();
    void move(int step);
    void toggleMode();
    void unchip(int start, int end);
    void take();
    void addSubtask();
    void calendar();
    void edited(int position, int removed, int added);
    // A paste was cut to fit `limit` code units.
    void lengthLimited(int limit);
    void literalChanged();

private Q_SLOTS:
    // One report a turn, from a view that wraps.
    void scheduleHeightReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QQuickItem* old);
    bool handleKey(QKeyEvent* event);
    bool handleClick(QMouseEvent* event);
    bool canUndo(bool redo) const;
    void onContentsChange(int position, int removed, int added);
    QVariantList pillList() const;
    QVariantList literalList() const;
    void setLiteralList(const QVariantList& list);
    void bumpLayout();

    QPointer<QQuickItem> m_target;
    QPointer<QTextDocument> m_document;
    TokenHighlighter* m_highlighter = nullptr;
    QMetaObject::Connection m_contentsWatch;
    QString m_placeholder;
    QString m_lastText;
    // Text written before the TextEdit was complete, not yet in its document.
    std::optional<QString> m_pendingText;
    bool m_settingText = false;
    bool m_takesFocus = true;
    bool m_handlesMove = false;
    bool m_handlesToggle = false;
    bool m_unchips = false;
    bool m_tokenView = false;
    bool m_handlesTake = false;
    bool m_handlesAddSubtask = false;
    bool m_handlesCalendar = false;
    bool m_dark = false;
    int m_maximumLength = 0;
    bool m_keepsLiteral = false;
    QList<TextRange> m_literal;
    qreal m_pillHeight = 20;
    QList<Pill> m_pills;
    QList<TextRange> m_tokenRanges;
    int m_layoutRevision = 0;
    bool m_wrapsLines = false;
    qreal m_textInset = 0;
    qreal m_boundsHeight = 0;
    bool m_heightReportPending = false;
    QMetaObject::Connection m_layoutWatch;
    int m_pillAssignments = 0;
};

}  // namespace qiro
