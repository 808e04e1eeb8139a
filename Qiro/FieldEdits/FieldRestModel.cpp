#include "Qiro/FieldEdits/FieldRestModel.h"
#include "Qiro/Base/InputField.h"
#include "Qiro/Base/ProjectColorName.h"

#include "Qiro/FieldEdits/FieldTexts.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/QuickAdd/TextRange.h"

namespace qiro {

FieldRestModel::FieldRestModel(QObject* parent) : QObject(parent) {}

Store* FieldRestModel::store() const { return m_store; }

void FieldRestModel::setStore(Store* store) {
    const bool changed = assignInput(*this, m_store, store, &FieldRestModel::inputsChanged, [&] {
        disconnect(m_storeWatch);
        if (store)
            m_storeWatch = connect(store, &Store::snapshotChanged, this, &FieldRestModel::recompute);
    });
    if (!changed)
        return;
    recompute();
}

void FieldRestModel::setTaskID(const QString& id) {
    if (id == m_taskID)
        return;
    m_taskID = id;
    Q_EMIT inputsChanged();
    recompute();
}

void FieldRestModel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT inputsChanged();
    recompute();
}

void FieldRestModel::setProjectID(const QString& id) {
    if (id == m_projectID)
        return;
    m_projectID = id;
    Q_EMIT inputsChanged();
    recompute();
}

QVariantList FieldRestModel::literal() const {
    return literalRangesToVariant(m_literal);
}

void FieldRestModel::setLiteral(const QVariantList& ranges) {
    const QList<TextRange> next = literalRangesFromVariant(ranges);
    if (next == m_literal)
        return;
    m_literal = next;
    Q_EMIT inputsChanged();
    recompute();
}

void FieldRestModel::setValues(const FieldRestValues& values, bool hasFields) {
    if (values == m_values && hasFields == m_hasFields)
        return;
    m_values = values;
    m_hasFields = hasFields;
    Q_EMIT valuesChanged();
}

bool FieldRestModel::foundFields(const QuickAddResult& r) {
    return r.due || r.priority || !r.labels.isEmpty() || r.projectName || r.sectionName || !r.reminders.isEmpty() ||
           r.startDate || r.duration;
}

void FieldRestModel::recompute() {
    if (!m_store)
        return;
    const Store& store = *m_store;
    if (!m_taskID.isEmpty()) {
        const QUuid id = QUuid::fromString(m_taskID);
        const std::optional<TaskItem> task = store.task(id);
        setValues(task ? FieldRestValues::fromTask(*task, store) : FieldRestValues{}, task.has_value());
        return;
    }
    const QUuid project = QUuid::fromString(m_projectID);
    const std::optional<QUuid> projectID = project.isNull() ? std::nullopt : std::optional<QUuid>(project);
    const QuickAddResult parsed = store.parseTaskLine(m_text, projectID, m_literal);
    setValues(FieldRestValues::fromParse(parsed, store, std::nullopt), foundFields(parsed));
}

QString FieldRestModel::dateText() const {
    if (!m_store)
        return {};
    const Store& store = *m_store;
    QString text = FieldTexts::dateText(m_values.due, m_values.start, store.now(), store.calendar());
    // A timed due reads with its time: "Today 3:00 PM".
    if (m_values.due && m_values.due->hasTime)
        text += u' ' + FieldTexts::timeText(m_values.due->date, store.calendar());
    return text;
}

QString FieldRestModel::durationText() const {
    return m_values.duration ? FieldTexts::durationText(*m_values.duration) : QString();
}

QString FieldRestModel::projectColor() const {
    if (!m_values.project || !m_values.project->color)
        return {};
    return projectColorName(*m_values.project->color);
}

}  // namespace qiro
