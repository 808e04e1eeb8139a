#pragma once
// One task as a value. A TaskItem holds its TaskFields in one shared,
// reference-counted box: copying a task copies a pointer, reading a field never
// copies, and the first write through a task whose box is shared gives it a box
// of its own (copy on write), so a change through one copy never shows in another.
// Two tasks holding the same box are equal at once; otherwise their fields are
// compared.
//
// Threading: copies may travel to and be read on any thread (the count is
// atomic); one TaskItem variable is not written from two threads at once.

#include "QiroCore/Model/TaskFields.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <cstddef>
#include <functional>
#include <utility>

namespace qiro {

class TaskItem {
public:
    // A task with empty fields (null ids); meant for containers, not for the store.
    TaskItem();
    explicit TaskItem(TaskFields fields);
    // See TaskFields' initializer: the other thirteen fields start at their defaults.
    TaskItem(QUuid id, QString content, QString description, Priority priority, QUuid projectID,
             std::optional<QUuid> parentID, QStringList labels, std::optional<Due> due, Instant createdAt,
             double childOrder, double dayOrder);

    // Whole fields. Reading does not copy the box; `setFields` stores into the box
    // when it is not shared, else gives this task a new one.
    const TaskFields& fields() const { return m_box->fields; }
    void setFields(TaskFields fields);
    // A change in place: detaches first when shared, then hands out the fields.
    template <typename Change>
    void update(Change&& change) {
        change(mutableFields());
    }
    TaskFields& mutableFields();

    // Any field named by a member pointer (`&TaskFields::labels`).
    template <typename T>
    const T& get(T TaskFields::*member) const { return m_box->fields.*member; }
    template <typename T, typename Value>
    void set(T TaskFields::*member, Value&& value) { mutableFields().*member = std::forward<Value>(value); }

    const QUuid& id() const { return m_box->fields.id; }
    const QString& content() const { return m_box->fields.content; }
    const QString& description() const { return m_box->fields.description; }
    Priority priority() const { return m_box->fields.priority; }
    const QUuid& projectID() const { return m_box->fields.projectID; }
    const SharedOptional<QUuid>& parentID() const { return m_box->fields.parentID; }
    const QStringList& labels() const { return m_box->fields.labels; }
    const SharedOptional<Due>& due() const { return m_box->fields.due; }
    const OptionalInstant& startDate() const { return m_box->fields.startDate; }
    const SharedOptional<QUuid>& sectionID() const { return m_box->fields.sectionID; }
    const std::optional<bool>& completedByOrlo() const { return m_box->fields.completedByOrlo; }
    const std::optional<bool>& unread() const { return m_box->fields.unread; }
    Instant createdAt() const { return m_box->fields.createdAt; }
    const OptionalInstant& completedAt() const { return m_box->fields.completedAt; }
    double childOrder() const { return m_box->fields.childOrder; }
    double dayOrder() const { return m_box->fields.dayOrder; }
    bool isCollapsed() const { return m_box->fields.isCollapsed; }
    const SharedOptional<TaskResult>& result() const { return m_box->fields.result(); }
    const SharedOptional<DirectRun>& directRun() const { return m_box->fields.directRun(); }
    const SharedOptional<KivNoteBlock>& kivNoteBlock() const { return m_box->fields.kivNoteBlock(); }
    const SharedOptional<AgentQuestion>& question() const { return m_box->fields.question(); }
    TaskStatus status() const { return m_box->fields.status; }
    const SharedOptional<QString>& assignee() const { return m_box->fields.assignee(); }
    const SharedOptional<QString>& origin() const { return m_box->fields.origin(); }

    // Each setter changes only its own field; it detaches a shared box first,
    // even when the value is unchanged.
    void setId(QUuid v) { mutableFields().id = v; }
    void setContent(QString v) { mutableFields().content = std::move(v); }
    void setDescription(QString v) { mutableFields().description = std::move(v); }
    void setPriority(Priority v) { mutableFields().priority = v; }
    void setProjectID(QUuid v) { mutableFields().projectID = v; }
    void setParentID(std::optional<QUuid> v) { mutableFields().parentID = v; }
    void setLabels(QStringList v) { mutableFields().labels = std::move(v); }
    void setDue(std::optional<Due> v) { mutableFields().due = std::move(v); }
    void setStartDate(std::optional<Instant> v) { mutableFields().startDate = v; }
    void setSectionID(std::optional<QUuid> v) { mutableFields().sectionID = v; }
    void setCompletedByOrlo(std::optional<bool> v) { mutableFields().completedByOrlo = v; }
    void setUnread(std::optional<bool> v) { mutableFields().unread = v; }
    void setCreatedAt(Instant v) { mutableFields().createdAt = v; }
    void setCompletedAt(std::optional<Instant> v) { mutableFields().completedAt = v; }
    void setChildOrder(double v) { mutableFields().childOrder = v; }
    void setDayOrder(double v) { mutableFields().dayOrder = v; }
    void setIsCollapsed(bool v) { mutableFields().isCollapsed = v; }
    void setResult(std::optional<TaskResult> v) { mutableFields().setResult(std::move(v)); }
    void setDirectRun(std::optional<DirectRun> v) { mutableFields().setDirectRun(std::move(v)); }
    void setKivNoteBlock(std::optional<KivNoteBlock> v) { mutableFields().setKivNoteBlock(std::move(v)); }
    void setQuestion(std::optional<AgentQuestion> v) { mutableFields().setQuestion(std::move(v)); }
    void setStatus(TaskStatus v) { mutableFields().status = v; }
    void setAssignee(std::optional<QString> v) { mutableFields().setAssignee(std::move(v)); }
    void setOrigin(std::optional<QString> v) { mutableFields().setOrigin(std::move(v)); }

    // Completed exactly while `completedAt` is present; status plays no part.
    bool isCompleted() const { return m_box->fields.completedAt.has_value(); }
    // Unread, or needs approval, or an unanswered question.
    bool needsYou() const;
    // Seconds since 2001 of the due moment; absent without a due.
    std::optional<double> dueSeconds() const;

    // Readies memory for `count` more tasks made one after the other (a load
    // that knows its row count), so they fill it without waste at its end.
    static void reserveBoxes(qsizetype count);

    // Whether both tasks hold the same box (for tests and cheap change checks).
    bool sharesFieldsWith(const TaskItem& other) const { return m_box == other.m_box; }

    // The task's coded form is its fields' compact form, with no wrapping.
    Json toJson() const { return fields().toJson(); }
    void appendJson(std::string& out) const { fields().appendJson(out); }
    static TaskItem fromJson(const Json& value, const std::string& path = {});

    void hashInto(Hasher& h) const;
    friend bool operator==(const TaskItem& a, const TaskItem& b) {
        return a.m_box == b.m_box || a.m_box->fields == b.m_box->fields;
    }

private:
    struct Box final : QSharedData {
        Box() = default;
        explicit Box(TaskFields f) : fields(std::move(f)) {}
        TaskFields fields;
        // Boxes come from one pool (FixedSizePool): side by side, no heap
        // header each, and a large store fills its memory in few page faults.
        static void* operator new(std::size_t size);
        static void operator delete(void* box) noexcept;
    };
    QExplicitlySharedDataPointer<Box> m_box;
};

std::size_t qHash(const TaskItem& task, std::size_t seed = 0);
std::size_t qHash(const TaskFields& fields, std::size_t seed = 0);

}  // namespace qiro

// One pointer: lists of tasks move it bitwise when they grow.
Q_DECLARE_TYPEINFO(qiro::TaskItem, Q_RELOCATABLE_TYPE);

template <>
struct std::hash<qiro::TaskItem> {
    std::size_t operator()(const qiro::TaskItem& task) const { return qiro::qHash(task); }
};
