#include "Qiro/QuickAdd/SingleLineTextView.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"
#include "QiroDesign/FieldLineStyle.h"
#include "QiroDesign/Tokens.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

// The visible gap beside a pill: between two pills, and beside one.
constexpr double kGapBetweenPills = 18;
constexpr double kGapBesidePill = 12;
// A wrapping view's text sits this far below its top; its reported height
// adds this to the text's own.
constexpr qreal kWrappedTopInset = 3;
constexpr qreal kWrappedHeightExtra = 6;

const char* const kKindNames[] = {"project", "label", "priority", "date", "section", "reminder", "start", "duration"};

}  // namespace

SingleLineTextView::SingleLineTextView(QObject* parent) : QObject(parent) {}

SingleLineTextView::~SingleLineTextView() {
    if (m_target)
        m_target->removeEventFilter(this);
}

void SingleLineTextView::setTarget(QQuickItem* target) {
    assignInput(*this, m_target, target, &SingleLineTextView::targetChanged,
                [this](QQuickItem* old) { follow(old); });
}

void SingleLineTextView::follow(QQuickItem* old) {
    if (old)
        old->removeEventFilter(this);
    QQuickItem* const target = m_target;
    disconnect(m_contentsWatch);
    disconnect(m_layoutWatch);
    delete m_highlighter;
    m_highlighter = nullptr;
    m_document = nullptr;
    if (target) {
        target->installEventFilter(this);
        if (auto* quickDocument = target->property("textDocument").value<QQuickTextDocument*>())
            m_document = quickDocument->textDocument();
    }
    if (m_document) {
        m_highlighter = new TokenHighlighter(m_document);
        m_lastText = m_document->toPlainText();
        m_contentsWatch = connect(m_document, &QTextDocument::contentsChange, this,
                                  &SingleLineTextView::onContentsChange);
    }
    if (target) {
        // A new width or text changes a wrapping view's height.
        m_layoutWatch = connect(target, SIGNAL(contentSizeChanged()), this, SLOT(scheduleHeightReport()));
        updateTextInset();
        scheduleHeightReport();
    }
}

// MARK: Layout

void SingleLineTextView::setWrapsLines(bool wraps) {
    if (wraps == m_wrapsLines)
        return;
    m_wrapsLines = wraps;
    updateTextInset();
    scheduleHeightReport();
    Q_EMIT flagsChanged();
}

void SingleLineTextView::tile(qreal height) {
    m_boundsHeight = height;
    updateTextInset();
}

void SingleLineTextView::updateTextInset() {
    if (!m_target)
        return;
    qreal inset = kWrappedTopInset;
    if (!m_wrapsLines) {
        // Half the spare height, floored; none when the line does not fit.
        const qreal line = QFontMetricsF(m_target->property("font").value<QFont>()).height();
        inset = std::max<qreal>(0, std::floor((m_boundsHeight - line) * 0.5));
    }
    if (inset == m_textInset)
        return;
    m_textInset = inset;
    Q_EMIT textInsetChanged();
}

qreal SingleLineTextView::measuredHeight() const {
    if (!m_target)
        return 0;
    return std::ceil(m_target->property("contentHeight").toReal()) + kWrappedHeightExtra;
}

void SingleLineTextView::scheduleHeightReport() {
    if (!m_wrapsLines || m_heightReportPending)
        return;
    m_heightReportPending = true;
    // After the turn's layout; dropped with the view.
    QTimer::singleShot(0, this, [this] {
        m_heightReportPending = false;
        if (m_wrapsLines && m_target)
            Q_EMIT heightReported(measuredHeight());
    });
}

void SingleLineTextView::setPlaceholder(const QString& text) {
    if (text == m_placeholder)
        return;
    m_placeholder = text;
    Q_EMIT placeholderChanged();
}

void SingleLineTextView::setPills(const QList<Pill>& pills) {
    if (pills == m_pills)
        return;
    m_pills = pills;
    ++m_pillAssignments;
    Q_EMIT pillsChanged();
}

QVariantList SingleLineTextView::pillList() const {
    QVariantList list;
    list.reserve(m_pills.size());
    for (const Pill& pill : m_pills)
        list << QVariantMap{{QStringLiteral("start"), int(pill.range.start)},
                            {QStringLiteral("end"), int(pill.range.end)},
                            {QStringLiteral("color"), pill.fill}};
    return list;
}

QVariantList SingleLineTextView::literalList() const {
    return literalRangesToVariant(m_literal);
}

void SingleLineTextView::setLiteralList(const QVariantList& list) {
    const QList<TextRange> next = literalRangesFromVariant(list);
    if (next == m_literal)
        return;
    m_literal = next;
    Q_EMIT literalChanged();
}

void SingleLineTextView::bumpLayout() {
    ++m_layoutRevision;
    Q_EMIT layoutRevisionChanged();
}

// MARK: Text

QString SingleLineTextView::text() const {
    return m_document ? m_document->toPlainText() : QString();
}

TextRange SingleLineTextView::selection() const {
    if (!m_target)
        return {};
    return TextRange{m_target->property("selectionStart").toInt(), m_target->property("selectionEnd").toInt()};
}

void SingleLineTextView::select(int start, int end) {
    const int length = int(text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (m_target)
        QMetaObject::invokeMethod(m_target, "select", Q_ARG(int, start), Q_ARG(int, end));
}

QString SingleLineTextView::preeditText() const {
    return m_target ? m_target->property("preeditText").toString() : QString();
}

void SingleLineTextView::setText(const QString& text) {
    if (!m_target || text == m_pendingText.value_or(this->text()))
        return;
    m_settingText = true;
    m_target->setProperty("text", text);
    m_settingText = false;
    // A TextEdit still being made keeps the text and puts it in its document
    // only once it is complete: that later change is the program's too.
    m_pendingText = this->text() == text ? std::nullopt : std::optional<QString>(text);
    m_lastText = this->text();
    if (m_document)
        m_document->clearUndoRedoStacks();
    bumpLayout();
}

void SingleLineTextView::onContentsChange(int position, int, int) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_settingText || (m_highlighter && m_highlighter->isStyling()))
        return;
    const QString now = m_document->toPlainText();
    if (m_pendingText && now == *m_pendingText) {
        m_pendingText.reset();
        m_lastText = now;
        m_document->clearUndoRedoStacks();
        bumpLayout();
        return;
    }
    if (now == m_lastText)
        return;  // a format pass, not an edit
    // The exact stretch that changed, anchored at the reported position so a
    // letter typed beside an equal one is placed where it was typed.
    const QString& old = m_lastText;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(old.size(), now.size());
    while (prefix < shorter && old.at(prefix) == now.at(prefix))
        ++prefix;
    prefix = std::min<qsizetype>(prefix, std::max(0, position));
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old.at(old.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
        ++suffix;
    const int removed = int(old.size() - prefix - suffix);
    const int added = int(now.size() - prefix - suffix);
    m_lastText = now;
    if (m_keepsLiteral && !m_literal.isEmpty()) {
        const QList<TextRange> shifted = shiftRanges(m_literal, prefix, added, added - removed);
        if (shifted != m_literal) {
            m_literal = shifted;
            Q_EMIT literalChanged();
        }
    }
    Q_EMIT edited(int(prefix), removed, added);
    bumpLayout();
}

// MARK: Focus

void SingleLineTextView::requestFocus(bool selectAll) {
    QPointer<SingleLineTextView> self(this);
    QTimer::singleShot(0, this, [self, selectAll] {
        if (!self || !self->m_target || !self->m_target->window())
            return;
        if (self->m_takesFocus)
            self->m_target->forceActiveFocus(Qt::OtherFocusReason);
        if (selectAll)
            self->select(0, int(self->text().size()));
    });
}

// MARK: Keys

bool SingleLineTextView::canUndo(bool redo) const {
    return m_document && (redo ? m_document->isRedoAvailable() : m_document->isUndoAvailable());
}

bool SingleLineTextView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo);
        const int k = key->key();
        const bool mapped = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Tab ||
                            k == Qt::Key_Backtab || k == Qt::Key_Up || k == Qt::Key_Down;
        // Its own typing first: no window shortcut takes Ctrl+Z from an input
        // that can still undo.
        if (mapped || (undo && canUndo(false)) || (redo && canUndo(true))) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        return handleClick(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the X11 selection where it is released.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_maximumLength <= 0 || mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        int index = -1;
        QMetaObject::invokeMethod(m_target, "positionAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, mouse->position().x()),
                                  Q_ARG(qreal, mouse->position().y()));
        if (index >= 0)
            select(index, index);
        paste(true);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool SingleLineTextView::handleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        const bool redo = event->matches(QKeySequence::Redo);
        if (!canUndo(redo))
            return false;  // on to the window: the application's Undo
        QMetaObject::invokeMethod(m_target, redo ? "redo" : "undo");
        return true;
    }
    if (m_maximumLength > 0 && event->matches(QKeySequence::Paste)) {
        paste(false);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_tokenView && m_handlesAddSubtask && mods == Qt::ShiftModifier)
            Q_EMIT addSubtask();
        else
            Q_EMIT submit();
        return true;
    case Qt::Key_Escape:
        Q_EMIT cancel();
        return true;
    case Qt::Key_Tab:
        if (m_tokenView && m_handlesTake && mods == Qt::NoModifier) {
            Q_EMIT take();
        } else if (m_handlesToggle) {
            Q_EMIT toggleMode();
        } else if (m_target) {
            if (QQuickItem* next = m_target->nextItemInFocusChain(!(mods & Qt::ShiftModifier)); next && next != m_target)
                next->forceActiveFocus(Qt::TabFocusReason);
        }
        return true;
    case Qt::Key_Backtab:
        if (m_target) {
            if (QQuickItem* previous = m_target->nextItemInFocusChain(false); previous && previous != m_target)
                previous->forceActiveFocus(Qt::BacktabFocusReason);
        }
        return true;
    case Qt::Key_Backspace:
        return unchipAtSelection();
    case Qt::Key_Down:
        if (m_tokenView && m_handlesCalendar && mods == Qt::ControlModifier) {
            Q_EMIT calendar();
            return true;
        }
        [[fallthrough]];
    case Qt::Key_Up:
        if (m_handlesMove) {
            Q_EMIT move(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_tokenView && mods == Qt::NoModifier)
            return stepToken(event->key() == Qt::Key_Left ? -1 : 1);
        return false;
    default:
        return false;
    }
}

void SingleLineTextView::paste(bool selection) {
    if (!m_target || m_target->property("readOnly").toBool())
        return;
    if (m_maximumLength <= 0 && !selection) {
        QMetaObject::invokeMethod(m_target, "paste");
        return;
    }
    QString piece = QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    if (piece.isEmpty())
        return;
    const TextRange chosen = selection ? TextRange{this->selection().start, this->selection().start}
                                       : this->selection();
    const qsizetype kept = text().size() - (chosen.end - chosen.start);
    const qsizetype room = m_maximumLength > 0 ? std::max<qsizetype>(0, m_maximumLength - kept) : piece.size();
    const bool cut = piece.size() > room;
    if (cut) {
        qsizetype end = room;
        // Never half a surrogate pair.
        if (end > 0 && piece.at(end - 1).isHighSurrogate())
            --end;
        piece.truncate(end);
    }
    if (chosen.end > chosen.start)
        QMetaObject::invokeMethod(m_target, "remove", Q_ARG(int, int(chosen.start)), Q_ARG(int, int(chosen.end)));
    if (!piece.isEmpty()) {
        QMetaObject::invokeMethod(m_target, "insert", Q_ARG(int, int(chosen.start)), Q_ARG(QString, piece));
        m_target->setProperty("cursorPosition", int(chosen.start + piece.size()));
    }
    if (cut)
        Q_EMIT lengthLimited(m_maximumLength);
}

bool SingleLineTextView::handleClick(QMouseEvent* event) {
    if (!m_tokenView || event->button() != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier) ||
        m_tokenRanges.isEmpty())
        return false;
    int index = -1;
    const QPointF at = event->position();
    QMetaObject::invokeMethod(m_target, "positionAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, at.x()),
                              Q_ARG(qreal, at.y()));
    for (const TextRange& range : m_tokenRanges) {
        if (range.start < index && index < range.end) {
            if (m_takesFocus)
                m_target->forceActiveFocus(Qt::MouseFocusReason);
            select(int(range.start), int(range.end));
            return true;
        }
    }
    return false;
}

bool SingleLineTextView::unchipAtSelection() {
    if (!m_unchips)
        return false;
    const TextRange s = selection();
    for (const TextRange& range : m_tokenRanges) {
        const bool hit = s.isEmpty() ? range.end == s.start : range == s;
        if (!hit)
            continue;
        if (m_keepsLiteral) {
            m_literal.append(range);
            Q_EMIT literalChanged();
        }
        Q_EMIT unchip(int(range.start), int(range.end));
        // The owner may have rewritten the text: the caret goes back.
        const int caret = int(s.isEmpty() ? s.start : s.end);
        select(caret, caret);
        return true;
    }
    return false;
}

bool SingleLineTextView::stepToken(int step) {
    if (m_tokenRanges.isEmpty())
        return false;
    QList<TextRange> sorted = m_tokenRanges;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    const TextRange s = selection();
    const QString t = text();
    if (!s.isEmpty()) {
        const auto it = std::find(sorted.begin(), sorted.end(), s);
        if (it == sorted.end())
            return false;
        const qsizetype i = (it - sorted.begin()) + step;
        if (i >= 0 && i < sorted.size())
            select(int(sorted[i].start), int(sorted[i].end));
        else if (step < 0)
            select(int(it->start), int(it->start));
        else
            select(int(it->end), int(it->end));
        return true;
    }
    const qsizetype c = s.start;
    if (step < 0) {
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            if (it->end == c || (it->end == c - 1 && c - 1 >= 0 && c - 1 < t.size() && t.at(c - 1) == u' ')) {
                select(int(it->start), int(it->end));
                return true;
            }
        }
    } else {
        for (const TextRange& r : sorted) {
            if (r.start == c || (r.start == c + 1 && c < t.size() && t.at(c) == u' ')) {
                select(int(r.start), int(r.end));
                return true;
            }
        }
    }
    return false;
}

// MARK: Styling

void SingleLineTextView::styleTokens(const QList<QuickAddToken>& tokens, const QString& text,
                                     const std::optional<TextRange>& highlight,
                                     const std::optional<Priority>& defaultPriority, const QColor& fieldColor,
                                     bool usePills) {
    if (!m_document || !m_highlighter || !preeditText().isEmpty() || this->text() != text)
        return;
    const bool dark = m_dark;
    const QColor ink = Tokens::base(Tokens::Base::Ink, dark);
    const QColor accent = Tokens::base(Tokens::Base::Accent, dark);
    const qsizetype length = text.size();
    QList<TokenHighlighter::Span> spans;
    QList<TextRange> ranges;
    QList<Pill> pills;
    for (const QuickAddToken& token : tokens) {
        const TextRange r = token.range;
        if (r.end > length || r.start < 0)
            continue;
        ranges << r;
        QColor textColor;
        QColor pill;
        if (usePills && highlight && *highlight == r) {
            textColor = ink;
            pill = FieldLineStyle::color(FieldLineStyle::Role::activePill, dark);
        } else if (token.kind == QuickAddToken::Kind::priority) {
            const std::optional<Priority> own = QuickAddParser::priority(text.mid(r.start, r.length()).toLower());
            const Priority p = own ? *own : defaultPriority.value_or(usePills ? Priority::p4 : Priority::p2);
            textColor = Tokens::forPriority(p, dark);
            pill = FieldLineStyle::priorityPill(p, dark);
        } else if (token.kind == QuickAddToken::Kind::date || !usePills) {
            textColor = accent;
            pill = FieldLineStyle::color(FieldLineStyle::Role::datePill, dark);
        } else {
            textColor = fieldColor.isValid() ? fieldColor : ink;
            pill = FieldLineStyle::color(FieldLineStyle::Role::fieldPill, dark);
        }
        spans << TokenHighlighter::Span{r.start, r.length(), textColor, 0};
        pills << Pill{r, pill};
    }
    if (usePills && !ranges.isEmpty()) {
        // Widen each space beside a pill to 18 between two pills, 12 beside one.
        QFont font = m_target->property("font").value<QFont>();
        const double w = QFontMetricsF(font).horizontalAdvance(u' ');
        for (qsizetype i = 0; i < length; ++i) {
            if (text.at(i) != u' ')
                continue;
            const bool endsHere = std::any_of(ranges.begin(), ranges.end(), [&](const TextRange& r) { return r.end == i; });
            const bool startsNext =
                std::any_of(ranges.begin(), ranges.end(), [&](const TextRange& r) { return r.start == i + 1; });
            if (!endsHere && !startsNext)
                continue;
            const double gap = endsHere && startsNext ? kGapBetweenPills : kGapBesidePill;
            spans << TokenHighlighter::Span{i, 1, QColor(), std::max(0.0, gap - w)};
        }
    }
    const bool spansChanged = spans != m_highlighter->spans();
    m_highlighter->setSpans(spans);
    m_tokenRanges = ranges;
    if (usePills)
        setPills(pills);
    if (spansChanged)
        bumpLayout();
    scheduleHeightReport();
}

void SingleLineTextView::styleTokenList(const QVariantList& tokens, const QString& text, int priority,
                                        bool usePills) {
    QList<QuickAddToken> list;
    for (const QVariant& v : tokens) {
        const QVariantMap map = v.toMap();
        const QString kind = map.value(QStringLiteral("kind")).toString();
        for (int k = 0; k < 8; ++k) {
            if (kind == QLatin1String(kKindNames[k])) {
                list << QuickAddToken{QuickAddToken::Kind(k),
                                      TextRange{map.value(QStringLiteral("start")).toInt(),
                                                map.value(QStringLiteral("end")).toInt()}};
                break;
            }
        }
    }
    const std::optional<Priority> p =
        priority >= 1 && priority <= 4 ? std::optional<Priority>(Priority(priority)) : std::nullopt;
    styleTokens(list, text, std::nullopt, p, Tokens::base(Tokens::Base::Ink, m_dark), usePills);
}

}  // namespace qiro
