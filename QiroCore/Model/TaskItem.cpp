#include "QiroCore/Model/TaskItem.h"

#include "QiroCore/Foundation/FixedSizePool.h"
#include "QiroCore/Model/Hasher.h"

namespace qiro {

namespace {

FixedSizePool& boxPool(std::size_t size, std::size_t alignment) {
    // Never destroyed: boxes held by static tasks are freed during exit.
    static FixedSizePool* const pool = new FixedSizePool(size, alignment);
    return *pool;
}

}  // namespace

void* TaskItem::Box::operator new(std::size_t size) {
    FixedSizePool& pool = boxPool(sizeof(Box), alignof(Box));
    Q_ASSERT(size <= pool.blockSize());  // Box is final: every box is one block
    Q_UNUSED(size);
    return pool.allocate();
}

void TaskItem::Box::operator delete(void* box) noexcept {
    boxPool(sizeof(Box), alignof(Box)).deallocate(box);
}

void TaskItem::reserveBoxes(qsizetype count) {
    if (count > 0) boxPool(sizeof(Box), alignof(Box)).reserve(static_cast<std::size_t>(count));
}

// Default tasks share one empty box, so filling containers allocates nothing;
// the first write detaches as for any shared box.
TaskItem::TaskItem() {
    static const QExplicitlySharedDataPointer<Box> empty(new Box);
    m_box = empty;
}

TaskItem::TaskItem(TaskFields fields) : m_box(new Box(std::move(fields))) {}

TaskItem::TaskItem(QUuid id, QString content, QString description, Priority priority, QUuid projectID,
                   std::optional<QUuid> parentID, QStringList labels, std::optional<Due> due, Instant createdAt,
                   double childOrder, double dayOrder)
    : m_box(new Box(TaskFields(id, std::move(content), std::move(description), priority, projectID, parentID,
                               std::move(labels), std::move(due), createdAt, childOrder, dayOrder))) {}

void TaskItem::setFields(TaskFields fields) {
    if (m_box->ref.loadRelaxed() == 1)
        m_box->fields = std::move(fields);
    else
        m_box = new Box(std::move(fields));  // the other holders keep the old box
}

TaskFields& TaskItem::mutableFields() {
    m_box.detach();  // copies only while another task holds the box
    return m_box->fields;
}

bool TaskItem::needsYou() const {
    const TaskFields& f = m_box->fields;
    if (f.unread.value_or(false))
        return true;
    if (f.status == TaskStatus::needsApproval)
        return true;
    return f.question() && !f.question()->answer;
}

std::optional<double> TaskItem::dueSeconds() const {
    const auto& due = m_box->fields.due;
    return due ? std::optional(due->date.secondsSince2001) : std::nullopt;
}

TaskItem TaskItem::fromJson(const Json& value, const std::string& path) {
    return TaskItem(TaskFields::fromJson(value, path));
}

void TaskItem::hashInto(Hasher& h) const {
    m_box->fields.hashInto(h);
}

std::size_t qHash(const TaskItem& task, std::size_t seed) {
    return hashOf(task, seed);
}

std::size_t qHash(const TaskFields& fields, std::size_t seed) {
    return hashOf(fields, seed);
}

}  // namespace qiro
