#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "Qiro/Base/NameTable.h"

#include "QiroCore/QuickAdd/QuickAddParser.h"

#include <QThread>

#include <algorithm>
#include <array>

namespace qiro {

namespace {

constexpr NameTable<QuickAddToken::Kind, 8> kKindNames{{
    {QuickAddToken::Kind::project, "project"},
    {QuickAddToken::Kind::label, "label"},
    {QuickAddToken::Kind::priority, "priority"},
    {QuickAddToken::Kind::date, "date"},
    {QuickAddToken::Kind::section, "section"},
    {QuickAddToken::Kind::reminder, "reminder"},
    {QuickAddToken::Kind::start, "start"},
    {QuickAddToken::Kind::duration, "duration"},
}};

// Words that begin a date in a whole task line once three letters are typed.
const QStringList& dateStarts() {
    static const QStringList words{QStringLiteral("tomorrow"), QStringLiteral("today"),   QStringLiteral("monday"),
                                   QStringLiteral("tuesday"),  QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                   QStringLiteral("friday"),   QStringLiteral("saturday"), QStringLiteral("sunday"),
                                   QStringLiteral("next"),     QStringLiteral("every")};
    return words;
}

bool isSpace(QChar c) {
    return c == u' ';
}

}  // namespace

FieldLineEditor::FieldLineEditor(const QUuid& taskID, const QString& base, Store::FieldContext context,
                                 QStringList labels, Reader read, const std::optional<QString>& text,
                                 QObject* parent)
    : QObject(parent), m_taskID(taskID), m_base(base), m_context(std::move(context)), m_labels(std::move(labels)),
      m_read(std::move(read)) {
    m_baseParse = m_read(m_base, {});
    m_text = text.value_or(m_base);
    m_parsed = m_text == m_base ? m_baseParse : m_read(m_text, {});
    m_selection = TextRange{m_text.size(), m_text.size()};
}

QString FieldLineEditor::taskIDText() const {
    return m_taskID.toString(QUuid::WithoutBraces).toUpper();
}

// MARK: Writes

void FieldLineEditor::reparse() {
    QuickAddResult next = m_read(m_text, m_literal);
    if (next == m_parsed)
        return;
    m_parsed = std::move(next);
    Q_EMIT parsedChanged();
}

void FieldLineEditor::clearAfterTextWrite() {
    setPickedKind(std::nullopt);
    setHighlighted(std::nullopt);
    setNote(std::nullopt);
}

void FieldLineEditor::setText(const QString& text) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (text == m_text)
        return;
    m_text = text;
    reparse();
    Q_EMIT textChanged();
    clearAfterTextWrite();
}

void FieldLineEditor::setLiteral(const QList<TextRange>& literal) {
    if (literal == m_literal)
        return;
    m_literal = literal;
    reparse();
    Q_EMIT literalChanged();
}

void FieldLineEditor::setTextAndLiteral(const QString& text, const QList<TextRange>& literal) {
    const bool textChanges = text != m_text;
    const bool literalChanges = literal != m_literal;
    if (!textChanges && !literalChanges)
        return;
    m_text = text;
    m_literal = literal;
    reparse();
    if (textChanges)
        Q_EMIT textChanged();
    if (literalChanges)
        Q_EMIT literalChanged();
    if (textChanges)
        clearAfterTextWrite();
}

void FieldLineEditor::setSelection(const TextRange& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
    setHighlighted(std::nullopt);
}

void FieldLineEditor::setPickedKind(const std::optional<Kind>& kind) {
    if (kind == m_pickedKind)
        return;
    m_pickedKind = kind;
    Q_EMIT pickedKindChanged();
}

void FieldLineEditor::setHighlighted(const std::optional<int>& index) {
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    Q_EMIT highlightedChanged();
}

void FieldLineEditor::setNote(const std::optional<QString>& note) {
    if (note == m_note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void FieldLineEditor::setCalendar(const std::optional<Kind>& kind) {
    if (kind == m_calendar)
        return;
    m_calendar = kind;
    Q_EMIT calendarChanged();
}

void FieldLineEditor::setTaskInput(bool taskInput) {
    if (taskInput == m_taskInput)
        return;
    m_taskInput = taskInput;
    Q_EMIT taskInputChanged();
}

void FieldLineEditor::issueSelectRequest() {
    m_selectRequest = SelectRequest{m_selection, m_selectRequest ? m_selectRequest->nonce + 1 : 1};
    Q_EMIT selectRequestChanged();
}

// MARK: Reading

QList<FieldLineEditor::FieldTokenRange> FieldLineEditor::tokenRanges() const {
    QList<FieldTokenRange> ranges;
    ranges.reserve(m_parsed.tokens.size());
    for (const QuickAddToken& token : m_parsed.tokens) {
        if (token.range.end <= m_text.size() && token.range.start >= 0)
            ranges.append({token.kind, token.range});
    }
    return ranges;
}

bool FieldLineEditor::isEdited() const {
    return m_text != m_base || !m_literal.isEmpty();
}

bool FieldLineEditor::isAllFields() const {
    return m_parsed.content.trimmed().isEmpty();
}

qsizetype FieldLineEditor::caret() const {
    return std::clamp<qsizetype>(m_selection.start, 0, m_text.size());
}

FieldLineEditor::ActiveField FieldLineEditor::activeField() const {
    if (m_pickedKind)
        return {m_pickedKind, std::nullopt, false, QString()};
    const QList<FieldTokenRange> tokens = tokenRanges();
    const qsizetype c = caret();
    const TextRange selection{std::clamp<qsizetype>(m_selection.start, 0, m_text.size()),
                              std::clamp<qsizetype>(m_selection.end, 0, m_text.size())};
    // A token holding the selection (or the caret inside or at its end) is the
    // field, in both modes, and its own text is the word, so the rows of a
    // typed label or project keep filtering on it.
    for (const FieldTokenRange& token : tokens) {
        const bool holds = selection.isEmpty() ? token.range.start < c && c <= token.range.end
                                               : token.range == selection;
        if (holds)
            return {token.kind, token.range, true, m_text.mid(token.range.start, token.range.length())};
    }

    if (m_taskInput) {
        qsizetype start = c;
        while (start > 0 && !isSpace(m_text.at(start - 1)))
            --start;
        const TextRange word{start, c};
        if (word.isEmpty())
            return {};
        for (const TextRange& literal : m_literal) {
            if (!literal.isEmpty() && literal.overlaps(word))
                return {};
        }
        const QString typed = m_text.mid(start, c - start);
        const QString w = typed.toLower();
        std::optional<Kind> kind;
        if (w.startsWith(u'!') && !w.startsWith(QLatin1String("!!")))
            kind = Kind::reminder;
        else if (w.startsWith(u'#'))
            kind = Kind::project;
        else if (w.startsWith(u'@'))
            kind = Kind::label;
        else if (w.startsWith(u'/'))
            kind = Kind::section;
        else if (w == QLatin1String("p") || QuickAddParser::priority(w))
            kind = Kind::priority;
        else if (w.size() >= 3 &&
                 std::any_of(dateStarts().begin(), dateStarts().end(), [&](const QString& d) { return d.startsWith(w); }))
            kind = Kind::date;
        if (!kind)
            return {std::nullopt, std::nullopt, false, typed};
        return {kind, word, false, typed};
    }

    // Field words only: every word is a field word.
    struct Word {
        TextRange range;
    };
    QList<Word> kept;
    qsizetype i = 0;
    while (i < c) {
        while (i < c && isSpace(m_text.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < c && !isSpace(m_text.at(i)))
            ++i;
        if (i > start) {
            const TextRange range{start, i};
            const bool inToken = std::any_of(tokens.begin(), tokens.end(),
                                             [&](const FieldTokenRange& t) { return t.range.overlaps(range); });
            if (!inToken)
                kept.append({range});
        }
    }
    std::optional<TextRange> anchor;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const QString w = m_text.mid(it->range.start, it->range.length()).toLower();
        if (w == QLatin1String("remind") || w == QLatin1String("starts") || w == QLatin1String("no")) {
            anchor = it->range;
            break;
        }
    }
    const auto stretchFrom = [&](qsizetype start) -> ActiveField {
        const QString stretch = m_text.mid(start, c - start);
        return {typedKind(stretch), TextRange{start, c}, false, stretch};
    };
    if (anchor) {
        const bool closedByField = std::any_of(tokens.begin(), tokens.end(), [&](const FieldTokenRange& t) {
            return t.range.start > anchor->start && t.range.end <= c && t.kind != Kind::date &&
                   t.kind != Kind::duration;
        });
        if (!closedByField)
            return stretchFrom(anchor->start);
    }
    qsizetype start = 0;
    for (const FieldTokenRange& token : tokens) {
        if (token.range.end <= c)
            start = std::max(start, token.range.end);
    }
    while (start < c && isSpace(m_text.at(start)))
        ++start;
    if (start >= c)
        return {};
    return stretchFrom(start);
}

FieldLineEditor::Kind FieldLineEditor::typedKind(const QString& stretch) {
    const QString w = stretch.toLower();
    if (w.startsWith(u'@'))
        return Kind::label;
    if (w.startsWith(u'#'))
        return Kind::project;
    if (w.startsWith(u'/'))
        return Kind::section;
    if (w.startsWith(QLatin1String("rem")) || w.startsWith(QLatin1String("no rem")))
        return Kind::reminder;
    if (w == QLatin1String("no") || w.startsWith(QLatin1String("no d")))
        return Kind::date;
    if (w.startsWith(QLatin1String("start")))
        return Kind::start;
    if (w == QLatin1String("p") || w == QLatin1String("!") || w.startsWith(QLatin1String("!!")))
        return Kind::priority;
    if (w.size() == 2 && w.startsWith(u'p') && w.back().isDigit())
        return Kind::priority;
    if (w.isEmpty() || !w.front().isDigit())
        return Kind::date;
    if (w.endsWith(QLatin1String("am")) || w.endsWith(QLatin1String("pm")))
        return Kind::date;
    if (w.back() == u'm' || w.back() == u'h')
        return Kind::duration;
    if (w.contains(u'h') && !w.contains(u':'))
        return Kind::duration;
    return Kind::date;
}

// MARK: Edits

void FieldLineEditor::focus(const std::optional<Kind>& kind) {
    std::optional<TextRange> found;
    if (kind) {
        for (const FieldTokenRange& token : tokenRanges()) {
            if (token.kind == *kind) {
                found = token.range;
                break;
            }
        }
    }
    if (found) {
        setSelection(*found);
    } else {
        setSelection(TextRange{m_text.size(), m_text.size()});
        setPickedKind(kind);
    }
    setHighlighted(std::nullopt);
    issueSelectRequest();
}

void FieldLineEditor::focusField(const QString& kindName) {
    focus(kindNamed(kindName));
}

void FieldLineEditor::clear(Kind kind) {
    std::optional<TextRange> found;
    for (const FieldTokenRange& token : tokenRanges()) {
        if (token.kind == kind) {
            found = token.range;
            break;
        }
    }
    if (!found) {
        setPickedKind(std::nullopt);
        return;
    }
    TextRange range = *found;
    if (range.end < m_text.size() && isSpace(m_text.at(range.end)))
        range.end += 1;
    else if (range.start > 0 && isSpace(m_text.at(range.start - 1)))
        range.start -= 1;
    const QList<TextRange> shifted = shiftRanges(m_literal, range.start, 0, -range.length());
    QString next = m_text;
    next.remove(range.start, range.length());
    setTextAndLiteral(next, shifted);
    setSelection(TextRange{range.start, range.start});
    issueSelectRequest();
}

void FieldLineEditor::apply(const QString& replacement, const std::optional<TextRange>& given) {
    const qsizetype length = m_text.size();
    TextRange range = given.value_or(TextRange{caret(), caret()});
    range.start = std::clamp<qsizetype>(range.start, 0, length);
    range.end = std::clamp<qsizetype>(range.end, range.start, length);
    const QString before = m_text.left(range.start);
    const QString after = m_text.mid(range.end);
    const QString separatorBefore = before.isEmpty() || before.endsWith(u' ') ? QString() : QStringLiteral(" ");
    const QString separatorAfter = after.startsWith(u' ') ? QString() : QStringLiteral(" ");
    const QString inserted = separatorBefore + replacement + separatorAfter;
    const qsizetype n = inserted.size();
    const QList<TextRange> shifted = shiftRanges(m_literal, range.start, n, n - range.length());
    setTextAndLiteral(before + inserted + after, shifted);
    const qsizetype caretAt = before.size() + n;
    setSelection(TextRange{caretAt, caretAt});
    issueSelectRequest();
}

// MARK: Names

QString FieldLineEditor::fieldTitle(Kind kind) {
    switch (kind) {
    case Kind::project:
    case Kind::section:
        return QStringLiteral("Project, section");
    case Kind::label:
        return QStringLiteral("Label");
    case Kind::priority:
        return QStringLiteral("Priority");
    case Kind::date:
        return QStringLiteral("Date");
    case Kind::reminder:
        return QStringLiteral("Reminder");
    case Kind::start:
        return QStringLiteral("Start date");
    case Kind::duration:
        return QStringLiteral("Duration");
    }
    return {};
}

QString FieldLineEditor::kindName(Kind kind) {
    return nameInTable(kKindNames, kind);
}

std::optional<FieldLineEditor::Kind> FieldLineEditor::kindNamed(const QString& name) {
    return valueInTable(kKindNames, name);
}

}  // namespace qiro
