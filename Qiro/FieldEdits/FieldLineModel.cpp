#include "Qiro/FieldEdits/FieldLineModel.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/FieldEdits/FieldEdits.h"
#include "QiroCore/QuickAdd/FieldWords.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

namespace qiro {

FieldLineModel::FieldLineModel(QObject* parent) : QObject(parent), m_choices(new FieldChoicesModel(this)) {}

FieldLineModel::~FieldLineModel() {
    // A line that goes away while editing (the detail view closed) keeps or
    // stores what was typed, as leaving it any other way does.
    if (m_editor && m_edits) {
        std::unique_ptr<FieldLineEditor> editor = std::move(m_editor);
        m_edits->finishFieldEdit(*editor);
    }
}

FieldEdits* FieldLineModel::edits() const { return m_edits; }

void FieldLineModel::setEdits(FieldEdits* edits) {
    const bool changed = assignInput(*this, m_edits, edits, &FieldLineModel::editsChanged, [&] {
        for (const auto& c : m_modelWatch)
            disconnect(c);
        m_modelWatch.clear();
        if (edits) {
            m_modelWatch << connect(edits, &FieldEdits::fieldEditRequestChanged, this, &FieldLineModel::answerRequest)
                         << connect(edits, &FieldEdits::fieldNotesChanged, this, &FieldLineModel::restNoteChanged);
        }
    });
    if (!changed)
        return;
    Q_EMIT restNoteChanged();
    answerRequest();
}

void FieldLineModel::setTaskID(const QString& id) {
    if (id == m_taskIDText)
        return;
    if (m_editor)
        finish();
    m_taskIDText = id;
    m_taskID = QUuid::fromString(id);
    Q_EMIT taskIDChanged();
    Q_EMIT restNoteChanged();
    answerRequest();
}

void FieldLineModel::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    answerRequest();
}

QString FieldLineModel::restNote() const {
    return m_edits ? m_edits->fieldNote(m_taskIDText) : QString();
}

void FieldLineModel::answerRequest() {
    if (!m_edits || !m_shown || m_editor || m_taskID.isNull())
        return;
    // A copy: opening the line clears the model's request.
    const std::optional<FieldEditRequest> request = m_edits->fieldEditRequest();
    if (request && request->taskID == m_taskID)
        beginEditing(request->kind);
}

// MARK: Editing

void FieldLineModel::beginEditing(const QString& kindName) {
    beginEditing(FieldLineEditor::kindNamed(kindName));
}

void FieldLineModel::beginEditing(const std::optional<Kind>& kind) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_edits || m_editor)
        return;
    Store& store = m_edits->store();
    const std::optional<TaskItem> task = store.task(m_taskID);
    if (!task)
        return;
    m_edits->setFieldEditRequest(std::nullopt);
    m_edits->setFieldNote(m_taskID, std::nullopt);
    const QString base = store.fieldLine(m_taskID);
    std::optional<QString> text;
    if (const std::optional<TaskDetailDraft> draft = m_edits->taskDetailDraft(m_taskID);
        draft && draft->fields && draft->fieldsBase == base)
        text = draft->fields;
    Store::FieldContext context = store.fieldContext(task->projectID());
    auto read = [&store, context](const QString& line, const QList<TextRange>& literal) {
        return store.parseFieldLine(line, context, literal);
    };
    setEditor(std::make_unique<FieldLineEditor>(m_taskID, base, context, store.labels(), read, text));
    m_editor->focus(kind);
}

void FieldLineModel::setEditor(std::unique_ptr<FieldLineEditor> editor) {
    if (m_editor)
        m_editor->disconnect(this);
    // The old editor goes after the views have let go of it.
    if (m_editor)
        m_editor.release()->deleteLater();
    m_editor = std::move(editor);
    if (m_editor) {
        for (auto signal : {&FieldLineEditor::parsedChanged, &FieldLineEditor::textChanged,
                            &FieldLineEditor::selectionChanged, &FieldLineEditor::pickedKindChanged,
                            &FieldLineEditor::highlightedChanged})
            connect(m_editor.get(), signal, this, &FieldLineModel::refreshChoices);
        connect(m_editor.get(), &FieldLineEditor::calendarChanged, this, &FieldLineModel::calendarChanged);
    }
    refreshChoices();
    Q_EMIT editorChanged();
    Q_EMIT calendarChanged();
}

std::unique_ptr<FieldLineEditor> FieldLineModel::takeEditor() {
    if (!m_editor)
        return nullptr;
    m_editor->disconnect(this);
    std::unique_ptr<FieldLineEditor> editor = std::move(m_editor);
    refreshChoices();
    Q_EMIT editorChanged();
    Q_EMIT calendarChanged();
    return editor;
}

void FieldLineModel::submit() {
    if (!m_editor || !m_edits)
        return;
    FieldLineEditor& editor = *m_editor;
    if (!editor.isAllFields()) {
        editor.setNote(QStringLiteral("Didn't understand “") + editor.parsed().content +
                       QStringLiteral("”. Fix it, or Esc to put it back."));
        return;
    }
    m_edits->storeFieldLine(editor);
    std::unique_ptr<FieldLineEditor> done = takeEditor();
    done.release()->deleteLater();
}

void FieldLineModel::cancel() {
    if (!m_editor)
        return;
    if (m_edits)
        m_edits->clearFieldsDraft(m_taskID);
    takeEditor().release()->deleteLater();
}

void FieldLineModel::finish() {
    std::unique_ptr<FieldLineEditor> editor = takeEditor();
    if (!editor)
        return;
    if (m_edits)
        m_edits->finishFieldEdit(*editor);
    editor.release()->deleteLater();
}

// MARK: Choices

void FieldLineModel::refreshChoices() {
    if (!m_editor || !m_edits) {
        m_active = {};
        m_choices->update({}, {}, {}, 0);
        return;
    }
    const FieldLineEditor& editor = *m_editor;
    m_active = editor.activeField();
    const QList<FieldChoice> rows = FieldChoice::rows(m_active.kind, editor, m_edits->store(), m_active.word);
    int highlighted = 0;
    if (!rows.isEmpty()) {
        highlighted = editor.highlighted().value_or(FieldChoice::defaultHighlight(rows, m_active.word));
        highlighted = std::clamp(highlighted, 0, int(rows.size()) - 1);
    }
    QString title;
    QString hint;
    if (m_active.kind) {
        title = FieldLineEditor::fieldTitle(*m_active.kind);
        hint = m_active.word.isEmpty() ? QStringLiteral("type, or pick") : QStringLiteral("Tab to take the first");
    }
    m_choices->update(rows, title, hint, highlighted);
}

void FieldLineModel::takeChoice() {
    perform(m_choices->highlighted());
}

void FieldLineModel::moveHighlight(int step) {
    if (!m_editor)
        return;
    if (m_choices->count() == 0) {
        m_editor->setHighlighted(std::nullopt);
        return;
    }
    m_editor->setHighlighted(std::clamp(m_choices->highlighted() + step, 0, m_choices->count() - 1));
}

void FieldLineModel::perform(int row) {
    if (!m_editor || row < 0 || row >= m_choices->count())
        return;
    const FieldChoice::Action action = m_choices->rows().at(row).action;
    if (FieldChoice::applyTo(*m_editor, action, m_active))
        return;
    if (action.kind == FieldChoice::ActionKind::calendar && action.field)
        showCalendar(*action.field);
    else if (action.kind == FieldChoice::ActionKind::subtask)
        addSubtaskFromLine();
}

void FieldLineModel::addSubtaskFromLine() {
    finish();
    Q_EMIT addSubtask();
}

// MARK: Calendar

void FieldLineModel::openCalendar() {
    if (!m_editor || !m_active.kind)
        return;
    const Kind kind = *m_active.kind;
    if (kind == Kind::date || kind == Kind::start || kind == Kind::reminder)
        showCalendar(kind);
}

void FieldLineModel::showCalendar(Kind kind) {
    if (!m_editor || !m_edits)
        return;
    const Instant now = m_edits->store().now();
    const std::optional<Due>& due = m_editor->parsed().due;
    if (kind == Kind::reminder)
        m_calendarDate = std::max(due ? due->date : now, now.adding(3600));
    else
        m_calendarDate = due ? due->date : now;
    m_editor->setCalendar(kind);
    Q_EMIT calendarChanged();
}

void FieldLineModel::cancelCalendar() {
    if (m_editor)
        m_editor->setCalendar(std::nullopt);
}

void FieldLineModel::useCalendarDate() {
    if (!m_editor || !m_edits || !m_editor->calendar())
        return;
    const Kind kind = *m_editor->calendar();
    if (kind == Kind::reminder && !calendarCanUse())
        return;
    const Store& store = m_edits->store();
    const CivilCalendar& calendar = store.calendar();
    const CivilDateTime wall = calendar.components(m_calendarDate);
    const bool hasTime = kind != Kind::start && !(wall.hour == 0 && wall.minute == 0);
    const QString words = FieldWords::dueWords(m_calendarDate, hasTime, calendar, store.now());
    std::optional<TextRange> target;
    if (kind != Kind::reminder) {
        for (const auto& token : m_editor->tokenRanges()) {
            if (token.kind == kind) {
                target = token.range;
                break;
            }
        }
    }
    QString text = words;
    if (kind == Kind::start)
        text = QStringLiteral("starts ") + words;
    else if (kind == Kind::reminder)
        text = QStringLiteral("remind ") + FieldWords::dueWords(m_calendarDate, true, calendar, store.now());
    if (target) {
        m_editor->apply(text, target);
    } else {
        // Inserted at the caret; a half-typed word of this kind gives way to it.
        std::optional<TextRange> typed;
        if (m_active.kind == kind && !m_active.inToken)
            typed = m_active.range;
        m_editor->apply(text, typed);
    }
    m_editor->setCalendar(std::nullopt);
}

QDateTime FieldLineModel::calendarDate() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(m_calendarDate.unixSeconds() * 1000.0), Qt::UTC);
}

void FieldLineModel::setCalendarDate(const QDateTime& date) {
    if (!date.isValid())
        return;
    const Instant next = Instant::fromDateTime(date);
    if (next == m_calendarDate)
        return;
    m_calendarDate = next;
    Q_EMIT calendarChanged();
}

QDateTime FieldLineModel::nowDateTime() const {
    const Instant now = m_edits ? m_edits->store().now() : Instant{};
    return QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000.0), Qt::UTC);
}

QString FieldLineModel::calendarTitle() const {
    if (!m_editor || !m_editor->calendar())
        return {};
    return *m_editor->calendar() == Kind::reminder ? QStringLiteral("When")
                                                    : FieldLineEditor::fieldTitle(*m_editor->calendar());
}

bool FieldLineModel::calendarIncludesTime() const {
    return !(m_editor && m_editor->calendar() == Kind::start);
}

QString FieldLineModel::calendarActionTitle() const {
    return m_editor && m_editor->calendar() == Kind::reminder ? QStringLiteral("Add reminder")
                                                               : QStringLiteral("Use date");
}

bool FieldLineModel::calendarCanUse() const {
    if (!m_editor || m_editor->calendar() != Kind::reminder)
        return true;
    return m_edits && m_calendarDate > m_edits->store().now();
}

}  // namespace qiro
