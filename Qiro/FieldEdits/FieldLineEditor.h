#pragma once
// The editing state of one input in which a task's fields are typed as words:
// the field line under a task (field words only) and the task input (a whole
// task line, `taskInput`). It keeps the text, the words the user turned back
// into plain words (`literal`), the parse of the text, the selection, the
// field kind picked for the suggestions, the highlighted suggestion and a
// note, and performs the edits the suggestions and chips ask for. It never
// writes to the store: its owner commits `parsed`.
//
// Every property notifies only when it really changes; `parsed` is compared
// with QuickAddResult equality, so a keystroke that leaves the reading as it
// was redraws nothing but the text. Writing the text re-parses and clears
// `pickedKind`, `highlighted` and `note`.
//
// Positions are UTF-16 offsets into `text`. Main thread only.

#include "QiroCore/QuickAdd/QuickAddResult.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "QiroCore/Store/Store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class FieldLineEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a field line or a task input")

    Q_PROPERTY(QString taskID READ taskIDText CONSTANT)
    Q_PROPERTY(QString base READ base CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    // A field kind name ("date", "label", ...) or "".
    Q_PROPERTY(QString pickedKind READ pickedKindName NOTIFY pickedKindChanged)
    Q_PROPERTY(int highlighted READ highlightedIndex NOTIFY highlightedChanged)  // -1: none
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
    Q_PROPERTY(QString calendar READ calendarName NOTIFY calendarChanged)  // "" while closed
    Q_PROPERTY(bool taskInput READ taskInput WRITE setTaskInput NOTIFY taskInputChanged)
    Q_PROPERTY(bool isAllFields READ isAllFields NOTIFY parsedChanged)
    Q_PROPERTY(int literalCount READ literalCount NOTIFY literalChanged)

public:
    using Kind = QuickAddToken::Kind;
    // Reads a text with its literal ranges; the field line passes the store's
    // field-line parse, the task input a whole-line parse.
    using Reader = std::function<QuickAddResult(const QString&, const QList<TextRange>&)>;

    struct FieldTokenRange {
        Kind kind;
        TextRange range;
        friend bool operator==(const FieldTokenRange&, const FieldTokenRange&) = default;
    };
    struct SelectRequest {
        TextRange range;
        int nonce = 0;
        friend bool operator==(const SelectRequest&, const SelectRequest&) = default;
    };
    // What the caret is in, or what is being typed there. `kind` none: nothing
    // that could become a field; `range` none: nothing to replace; `inToken`:
    // the caret or selection is in a recognised token, whose text is `word`.
    struct ActiveField {
        std::optional<Kind> kind;
        std::optional<TextRange> range;
        bool inToken = false;
        QString word;
        friend bool operator==(const ActiveField&, const ActiveField&) = default;
    };

    // `text` none starts from `base` (and reuses its parse). The caret starts
    // at the end of the text.
    FieldLineEditor(const QUuid& taskID, const QString& base, Store::FieldContext context, QStringList labels,
                    Reader read, const std::optional<QString>& text = std::nullopt, QObject* parent = nullptr);

    const QUuid& taskID() const { return m_taskID; }
    const QString& base() const { return m_base; }
    const QuickAddResult& baseParse() const { return m_baseParse; }
    const Store::FieldContext& context() const { return m_context; }
    const QStringList& labels() const { return m_labels; }

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QList<TextRange>& literal() const { return m_literal; }
    void setLiteral(const QList<TextRange>& literal);
    // One write of both, parsed once: what an edit of the view hands over with
    // its literal ranges already shifted.
    void setTextAndLiteral(const QString& text, const QList<TextRange>& literal);
    const QuickAddResult& parsed() const { return m_parsed; }
    const TextRange& selection() const { return m_selection; }
    void setSelection(const TextRange& selection);
    const std::optional<Kind>& pickedKind() const { return m_pickedKind; }
    void setPickedKind(const std::optional<Kind>& kind);
    const std::optional<int>& highlighted() const { return m_highlighted; }
    void setHighlighted(const std::optional<int>& index);
    const std::optional<QString>& note() const { return m_note; }
    void setNote(const std::optional<QString>& note);
    const std::optional<SelectRequest>& selectRequest() const { return m_selectRequest; }
    const std::optional<Kind>& calendar() const { return m_calendar; }
    void setCalendar(const std::optional<Kind>& kind);
    bool taskInput() const { return m_taskInput; }
    void setTaskInput(bool taskInput);

    // The tokens of `parsed` in order; those ending past the text are left out.
    QList<FieldTokenRange> tokenRanges() const;
    // The text differs from the base, or some words were made literal.
    bool isEdited() const;
    // Every word was read as a field (the parse's content is blank).
    bool isAllFields() const;
    ActiveField activeField() const;
    // The field kind a typed stretch of field words will become.
    static Kind typedKind(const QString& stretch);

    // Selects the first token of `kind`, or puts the caret at the end with
    // `kind` picked (none clears the pick).
    void focus(const std::optional<Kind>& kind);
    Q_INVOKABLE void focusField(const QString& kindName);
    // Takes the first token of `kind` out with one adjoining space.
    void clear(Kind kind);
    // Puts `replacement` in place of `range` (none: at the caret) with
    // separating spaces; the caret lands after them.
    void apply(const QString& replacement, const std::optional<TextRange>& range = std::nullopt);

    // "Project, section", "Label", "Priority", "Date", "Reminder", "Start date", "Duration".
    static QString fieldTitle(Kind kind);
    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

Q_SIGNALS:
    void textChanged();
    void literalChanged();
    void parsedChanged();
    void selectionChanged();
    void pickedKindChanged();
    void highlightedChanged();
    void noteChanged();
    void selectRequestChanged();
    void calendarChanged();
    void taskInputChanged();

private:
    QString taskIDText() const;
    int selectionStart() const { return int(m_selection.start); }
    int selectionEnd() const { return int(m_selection.end); }
    QString pickedKindName() const { return m_pickedKind ? kindName(*m_pickedKind) : QString(); }
    int highlightedIndex() const { return m_highlighted.value_or(-1); }
    QString noteText() const { return m_note.value_or(QString()); }
    bool hasNote() const { return m_note.has_value(); }
    QString calendarName() const { return m_calendar ? kindName(*m_calendar) : QString(); }
    int literalCount() const { return int(m_literal.size()); }

    void reparse();
    void clearAfterTextWrite();
    void issueSelectRequest();
    qsizetype caret() const;

    QUuid m_taskID;
    QString m_base;
    QuickAddResult m_baseParse;
    Store::FieldContext m_context;
    QStringList m_labels;
    Reader m_read;

    QString m_text;
    QList<TextRange> m_literal;
    QuickAddResult m_parsed;
    TextRange m_selection;
    std::optional<Kind> m_pickedKind;
    std::optional<int> m_highlighted;
    std::optional<QString> m_note;
    std::optional<SelectRequest> m_selectRequest;
    std::optional<Kind> m_calendar;
    bool m_taskInput = false;
};

}  // namespace qiro
