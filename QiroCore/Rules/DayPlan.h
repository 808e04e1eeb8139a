#pragma once
// The records of the day plan: a span of minutes on one day, a block placed on
// the plan (a task's reserved time or a placeholder), and a read-only event of
// the owner's calendar.
//
// Times are whole minutes from midnight of the block's day in signed 64-bit
// integers; a span is half-open [start, end).
//
// JSON (every key required, nothing defaulted):
//   DaySpan        {"start": int, "end": int}
//   DayBlock       {"id": uuid, "day": date, "span": DaySpan, "kind": Kind}
//   DayBlock::Kind {"task": {"_0": uuid}} or {"ghost": {"_0": text}}; exactly
//                  one case key ("Invalid number of keys found, expected one.")

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <variant>

namespace qiro {

class Hasher;

struct DaySpan {
    std::int64_t start = 0;
    std::int64_t end = 0;  // exclusive

    std::int64_t minutes() const { return end - start; }
    // Spans that only touch do not overlap.
    bool overlaps(const DaySpan& other) const { return start < other.end && other.start < end; }

    Json toJson() const;
    static DaySpan fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

struct DayBlock {
    class Kind {
    public:
        struct Task {
            QUuid taskID;
            friend bool operator==(const Task&, const Task&) = default;
        };
        struct Ghost {
            QString text;
            friend bool operator==(const Ghost&, const Ghost&) = default;
        };

        Kind() = default;  // a task block with a null id
        static Kind task(QUuid taskID) { return Kind(Task{taskID}); }
        static Kind ghost(QString text) { return Kind(Ghost{std::move(text)}); }

        bool isTask() const { return std::holds_alternative<Task>(m_value); }
        bool isGhost() const { return std::holds_alternative<Ghost>(m_value); }
        std::optional<QUuid> taskID() const;      // none for a placeholder
        std::optional<QString> ghostText() const; // none for a task block

        Json toJson() const;
        static Kind fromJson(const Json& value, const std::string& path = {});
        void hashInto(Hasher& h) const;  // case index (task 0, ghost 1), then payload
        friend bool operator==(const Kind&, const Kind&) = default;

    private:
        explicit Kind(std::variant<Task, Ghost> v) : m_value(std::move(v)) {}
        std::variant<Task, Ghost> m_value;
    };

    QUuid id;      // the block's own identity, never the task's
    Instant day;   // the store keeps it at the start of the day
    DaySpan span;
    Kind kind;

    DayBlock() = default;
    DayBlock(QUuid id, Instant day, DaySpan span, Kind kind) : id(id), day(day), span(span), kind(std::move(kind)) {}

    // The task of a task block; none for a placeholder.
    std::optional<QUuid> taskID() const { return kind.taskID(); }
    // The text of a placeholder; none for a task block.
    std::optional<QString> ghostText() const { return kind.ghostText(); }

    Json toJson() const;
    // Throws JsonError naming the key path and the problem.
    static DayBlock fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const DayBlock&, const DayBlock&) = default;
};

// An event of the owner's calendar, shown read-only on the day grid.
struct DayEvent {
    std::optional<QString> identifier;  // the calendar's own id
    QString title;
    DaySpan span;

    DayEvent() = default;
    DayEvent(QString title, DaySpan span, std::optional<QString> identifier = std::nullopt)
        : identifier(std::move(identifier)), title(std::move(title)), span(span) {}

    // `identifier` when present, else the title followed by the start minute
    // ("Standup540"), so an event keeps its identity between refreshes.
    QString id() const;

    void hashInto(Hasher& h) const;
    friend bool operator==(const DayEvent&, const DayEvent&) = default;
};

std::size_t qHash(const DaySpan& span, std::size_t seed = 0);
std::size_t qHash(const DayBlock& block, std::size_t seed = 0);
std::size_t qHash(const DayEvent& event, std::size_t seed = 0);

}  // namespace qiro
