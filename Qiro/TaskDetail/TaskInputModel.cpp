#include "Qiro/TaskDetail/TaskInputModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "QiroCore/QuickAdd/FieldWords.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

std::optional<QUuid> idFrom(const QString& text) {
    const QUuid id = QUuid::fromString(text);
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

bool isSchedule(QuickAddToken::Kind kind) {
    using Kind = QuickAddToken::Kind;
    return kind == Kind::date || kind == Kind::start || kind == Kind::duration;
}

}  // namespace

TaskInputModel::TaskInputModel(QObject* parent) : QObject(parent), m_choices(new FieldChoicesModel(this)) {
    m_calendarDate = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
}

TaskInputModel::~TaskInputModel() = default;

Store* TaskInputModel::store() const {
    return m_store;
}

void TaskInputModel::setStore(Store* store) {
    const bool changed = assignInput(*this, m_store, store, &TaskInputModel::storeChanged, [&] {
        if (store)
            m_calendarDate = store->now();
    });
    if (!changed)
        return;
    makeEditor();
}

void TaskInputModel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    if (m_editor && m_editor->text() != text)
        m_editor->setText(text);
}

void TaskInputModel::setLiteral(const QList<TextRange>& literal) {
    if (literal == m_literal)
        return;
    m_literal = literal;
    Q_EMIT literalChanged();
    if (m_editor && m_editor->literal() != literal)
        m_editor->setLiteral(literal);
}

QVariantList TaskInputModel::literalVariant() const {
    return literalRangesToVariant(m_literal);
}

void TaskInputModel::setLiteralVariant(const QVariantList& literal) {
    setLiteral(literalRangesFromVariant(literal));
}

void TaskInputModel::setProjectID(const QString& id) {
    if (id == m_projectID)
        return;
    m_projectID = id;
    Q_EMIT projectIDChanged();
    makeEditor();
}

void TaskInputModel::setDueTaskID(const QString& id) {
    if (id == m_dueTaskID)
        return;
    m_dueTaskID = id;
    Q_EMIT dueTaskIDChanged();
    refreshChoices();
}

void TaskInputModel::setFixedSchedule(bool fixed) {
    if (fixed == m_fixedSchedule)
        return;
    m_fixedSchedule = fixed;
    Q_EMIT fixedScheduleChanged();
    makeEditor();
}

void TaskInputModel::setLiteralText(bool literal) {
    if (literal == m_literalText)
        return;
    m_literalText = literal;
    Q_EMIT literalTextChanged();
    makeEditor();
}

void TaskInputModel::setFocusRequest(int request) {
    if (request == m_focusRequest)
        return;
    m_focusRequest = request;
    Q_EMIT focusRequestChanged();
    makeEditor();
}

void TaskInputModel::setFocusEnabled(bool enabled) {
    if (enabled == m_focusEnabled)
        return;
    m_focusEnabled = enabled;
    Q_EMIT focusEnabledChanged();
    noteShown();
}

void TaskInputModel::setFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    noteShown();
}

void TaskInputModel::setDismissed(bool dismissed) {
    if (dismissed == m_dismissed)
        return;
    m_dismissed = dismissed;
    Q_EMIT dismissedChanged();
    noteShown();
}

bool TaskInputModel::suggestionsShown() const {
    return m_focusEnabled && m_focused && !m_dismissed && m_choices->count() > 0;
}

void TaskInputModel::noteShown() {
    const bool shown = suggestionsShown();
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT suggestionsShownChanged();
}

void TaskInputModel::reportHeight(qreal height) {
    if (std::abs(height - m_fieldHeight) <= 0.5)
        return;
    m_fieldHeight = height;
    Q_EMIT fieldHeightChanged();
}

// MARK: Editor

QuickAddResult TaskInputModel::read(const QString& text, const QList<TextRange>& literal) const {
    if (!m_store)
        return {};
    const Store& store = *m_store;
    const Store::FieldContext context = store.fieldContext(idFrom(m_projectID));
    const QList<TextRange> ranges =
        m_literalText ? QList<TextRange>{TextRange{0, text.size()}} : literal;
    return store.quickAddParser().parse(text, context.projects, store.now(), context.sections, context.project,
                                        QuickAddMode::task, ranges, m_fixedSchedule);
}

void TaskInputModel::classBegin() {
    m_building = true;
}

void TaskInputModel::componentComplete() {
    m_building = false;
    makeEditor();
}

void TaskInputModel::makeEditor() {
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_store || m_building)
        return;
    Store& store = *m_store;
    auto reader = [this](const QString& text, const QList<TextRange>& literal) { return read(text, literal); };
    auto editor = std::make_unique<FieldLineEditor>(QUuid::createUuid(), QString(),
                                                    store.fieldContext(idFrom(m_projectID)), store.labels(), reader,
                                                    m_text);
    editor->setTaskInput(true);
    editor->setLiteral(m_literal);
    if (m_editor) {
        m_editor->disconnect(this);
        // The views still hold the old editor until they see the new one.
        m_editor.release()->deleteLater();
    }
    m_editor = std::move(editor);
    connect(m_editor.get(), &FieldLineEditor::textChanged, this, &TaskInputModel::pullFromEditor);
    connect(m_editor.get(), &FieldLineEditor::literalChanged, this, &TaskInputModel::pullFromEditor);
    for (auto signal : {&FieldLineEditor::parsedChanged, &FieldLineEditor::selectionChanged,
                        &FieldLineEditor::highlightedChanged, &FieldLineEditor::pickedKindChanged})
        connect(m_editor.get(), signal, this, &TaskInputModel::refreshChoices);
    connect(m_editor.get(), &FieldLineEditor::calendarChanged, this, &TaskInputModel::calendarChanged);
    Q_EMIT editorChanged();
    Q_EMIT calendarChanged();
    refreshChoices();
}

void TaskInputModel::pullFromEditor() {
    if (!m_editor)
        return;
    if (m_editor->text() != m_text) {
        m_text = m_editor->text();
        // A typed change lets a dismissed list show again.
        setDismissed(false);
        Q_EMIT textChanged();
    }
    if (m_editor->literal() != m_literal) {
        m_literal = m_editor->literal();
        Q_EMIT literalChanged();
    }
    refreshChoices();
}

// MARK: Suggestions

void TaskInputModel::refreshChoices() {
    QList<FieldChoice> rows;
    m_active = {};
    if (m_editor && m_store) {
        m_active = m_editor->activeField();
        const bool offered =
            !m_literalText && m_active.kind && !(m_fixedSchedule && isSchedule(*m_active.kind));
        if (offered) {
            const Store& store = *m_store;
            std::optional<Due> due;
            if (const std::optional<QUuid> id = idFrom(m_dueTaskID))
                if (const std::optional<TaskItem> task = store.task(*id))
                    due = task->due();
            rows = FieldChoice::rows(m_active.kind, *m_editor, store, m_active.word, due);
        }
    }
    int highlighted = 0;
    if (!rows.isEmpty()) {
        highlighted = m_editor->highlighted().value_or(FieldChoice::defaultHighlight(rows, m_active.word));
        highlighted = std::clamp(highlighted, 0, int(rows.size()) - 1);
    }
    m_choices->update(rows, rows.isEmpty() ? QString() : suggestionsTitle(),
                      rows.isEmpty() ? QString() : QStringLiteral("Tab to take the first"), highlighted);
    noteShown();
}

QString TaskInputModel::suggestionsTitle() const {
    if (!m_active.kind)
        return {};
    return *m_active.kind == Kind::reminder ? QStringLiteral("Remind me") : FieldLineEditor::fieldTitle(*m_active.kind);
}

bool TaskInputModel::takeHighlighted() {
    if (!suggestionsShown())
        return false;
    const int row = m_choices->highlighted();
    if (row < 0 || row >= m_choices->count())
        return false;
    perform(row);
    return true;
}

void TaskInputModel::perform(int row) {
    if (!m_editor || row < 0 || row >= m_choices->count())
        return;
    const FieldChoice::Action action = m_choices->rows().at(row).action;
    // No subtasks from a task input; a calendar row opens the pop-over.
    if (!FieldChoice::applyTo(*m_editor, action, m_active) && action.kind == FieldChoice::ActionKind::calendar &&
        action.field)
        m_editor->setCalendar(*action.field);
    pullFromEditor();
    setDismissed(true);
}

void TaskInputModel::moveHighlight(int step) {
    if (!m_editor || !suggestionsShown())
        return;
    m_editor->setHighlighted(std::clamp(m_choices->highlighted() + step, 0, m_choices->count() - 1));
}

// MARK: Date pop-over

void TaskInputModel::openCalendar() {
    if (m_editor && m_active.kind)
        m_editor->setCalendar(*m_active.kind);
}

void TaskInputModel::cancelCalendar() {
    if (m_editor)
        m_editor->setCalendar(std::nullopt);
}

void TaskInputModel::useCalendarDate() {
    if (!m_editor || !m_store || !m_editor->calendar())
        return;
    const Store& store = *m_store;
    const QString prefix = *m_editor->calendar() == Kind::reminder ? QStringLiteral("remind ") : QString();
    const QString words = FieldWords::dueWords(m_calendarDate, true, store.calendar(), store.now());
    m_editor->apply(prefix + words, m_active.range);
    pullFromEditor();
    m_editor->setCalendar(std::nullopt);
    setDismissed(true);
}

QDateTime TaskInputModel::calendarDate() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(m_calendarDate.unixSeconds() * 1000.0), Qt::UTC);
}

void TaskInputModel::setCalendarDate(const QDateTime& date) {
    if (!date.isValid())
        return;
    const Instant next = Instant::fromDateTime(date);
    if (next == m_calendarDate)
        return;
    m_calendarDate = next;
    Q_EMIT calendarChanged();
}

QString TaskInputModel::calendarTitle() const {
    return m_editor && m_editor->calendar() == Kind::reminder ? QStringLiteral("Remind me") : QStringLiteral("Date");
}

QDateTime TaskInputModel::nowDateTime() const {
    const Instant now = m_store ? m_store->now() : m_calendarDate;
    return QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000.0), Qt::UTC);
}

}  // namespace qiro
