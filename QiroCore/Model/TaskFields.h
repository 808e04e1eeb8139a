#pragma once
// The 24 stored fields of one task, in the order of equality, hashing and coding.
// These names are stored (long keys) and must not be renamed: `completedByOrlo`
// is what older files carry.
//
// Compact coded form (the store's JSON): short keys only, fields at their
// defaults left out:
//   i id, c content, n description, p priority, j projectID, a parentID, l labels,
//   d due, sd startDate, sc sectionID, bo completedByOrlo, un unread, t createdAt,
//   x completedAt, o childOrder, y dayOrder, k isCollapsed, r result,
//   kn kivNoteBlock, q question, s status, as assignee, or origin.
// Reading takes the short key, else (missing or null) the long key, else the
// default; "i", "c", "j" and "t" are required. A wrongly typed value under a
// present key fails the task with no fall-back. `directRun` is never written and
// a decoded task has none (it lives in a column of its own).

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/OptionalInstant.h"
#include "QiroCore/Model/AgentQuestion.h"
#include "QiroCore/Model/DirectRun.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/KivNoteBlock.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/SharedOptional.h"
#include "QiroCore/Model/TaskResult.h"
#include "QiroCore/Model/TaskStatus.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace qiro {

class Hasher;

struct TaskFields {
    // Members are laid out to pack tightly; equality, hashing and coding follow
    // the field order above. Fields most tasks leave absent (the two optional
    // ids and the due) sit behind a pointer each (SharedOptional), null while
    // absent; the six rarely used ones share one block behind one pointer (see
    // Rare below); the two optional moments take no more room than a moment
    // (OptionalInstant).
    QUuid id;
    QUuid projectID;                       // Inbox tasks carry the Inbox project's id
    SharedOptional<QUuid> parentID;        // absent at the top level
    SharedOptional<QUuid> sectionID;
    QString content;
    QString description;
    QStringList labels;
    SharedOptional<Due> due;
    OptionalInstant startDate;
    OptionalInstant completedAt;           // present exactly while the task is completed
    Instant createdAt;
    double childOrder = 0;
    double dayOrder = 0;
    Priority priority = Priority::p4;
    TaskStatus status = TaskStatus::open;
    std::optional<bool> completedByOrlo;   // three states: never recorded, false, true
    std::optional<bool> unread;            // three states
    bool isCollapsed = false;

    // The six fields nearly every task leaves absent. They live in one shared
    // block that exists only while one of them is present, so a task without
    // them pays one null pointer for all six. Copying a task shares the block;
    // the first write through a copy gives it a block of its own.
    struct Rare {
        SharedOptional<TaskResult> result;
        SharedOptional<DirectRun> directRun;
        SharedOptional<KivNoteBlock> kivNoteBlock;
        SharedOptional<AgentQuestion> question;
        SharedOptional<QString> assignee;  // carried unchanged, never set or shown
        SharedOptional<QString> origin;    // carried unchanged, never set or shown
        bool isEmpty() const { return !result && !directRun && !kivNoteBlock && !question && !assignee && !origin; }
    };

    const SharedOptional<TaskResult>& result() const { return rare().result; }
    const SharedOptional<DirectRun>& directRun() const { return rare().directRun; }
    const SharedOptional<KivNoteBlock>& kivNoteBlock() const { return rare().kivNoteBlock; }
    const SharedOptional<AgentQuestion>& question() const { return rare().question; }
    const SharedOptional<QString>& assignee() const { return rare().assignee; }
    const SharedOptional<QString>& origin() const { return rare().origin; }

    // Each setter takes what its SharedOptional takes: a value, a std::optional,
    // std::nullopt or another SharedOptional (shared, not copied).
    template <typename V>
    void setResult(V&& v) { setRare(&Rare::result, std::forward<V>(v)); }
    template <typename V>
    void setDirectRun(V&& v) { setRare(&Rare::directRun, std::forward<V>(v)); }
    template <typename V>
    void setKivNoteBlock(V&& v) { setRare(&Rare::kivNoteBlock, std::forward<V>(v)); }
    template <typename V>
    void setQuestion(V&& v) { setRare(&Rare::question, std::forward<V>(v)); }
    template <typename V>
    void setAssignee(V&& v) { setRare(&Rare::assignee, std::forward<V>(v)); }
    template <typename V>
    void setOrigin(V&& v) { setRare(&Rare::origin, std::forward<V>(v)); }

    // A change in place of a present value (`mutableResult()->note = ...`):
    // gives this task a block of its own first.
    SharedOptional<TaskResult>& mutableResult() { return writableRare().result; }
    SharedOptional<DirectRun>& mutableDirectRun() { return writableRare().directRun; }
    SharedOptional<KivNoteBlock>& mutableKivNoteBlock() { return writableRare().kivNoteBlock; }
    SharedOptional<AgentQuestion>& mutableQuestion() { return writableRare().question; }

    TaskFields() = default;
    // The other thirteen fields start absent, `isCollapsed` false and `status` open.
    // Checks nothing.
    TaskFields(QUuid id, QString content, QString description, Priority priority, QUuid projectID,
               std::optional<QUuid> parentID, QStringList labels, std::optional<Due> due, Instant createdAt,
               double childOrder, double dayOrder);

    Json toJson() const;
    // Appends exactly writeJson(toJson()), without building a tree (bulk writers).
    void appendJson(std::string& out) const;
    // Throws JsonError naming the key path and the problem; never returns a partial task.
    static TaskFields fromJson(const Json& value, const std::string& path = {});

    void hashInto(Hasher& h) const;
    // All 24 fields in order; text by canonical equivalence, doubles as numbers.
    friend bool operator==(const TaskFields& a, const TaskFields& b);

private:
    template <typename V>
    static bool isAbsent(const V& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<V>, std::nullopt_t>)
            return true;
        else if constexpr (requires { v.has_value(); })
            return !v.has_value();
        else
            return false;
    }
    const Rare& rare() const { return m_rare ? *m_rare : kNoRare; }
    Rare& writableRare() {
        if (!m_rare) m_rare.emplace();
        return *m_rare;
    }
    template <typename T, typename V>
    void setRare(SharedOptional<T> Rare::*field, V&& v) {
        if (!m_rare && isAbsent(v)) return;  // nothing to clear: no block made
        writableRare().*field = std::forward<V>(v);
        if (std::as_const(m_rare)->isEmpty()) m_rare.reset();
    }

    static inline const Rare kNoRare{};  // all six null; nothing to set up or tear down
    SharedOptional<Rare> m_rare;  // null while all six are absent
};

}  // namespace qiro
