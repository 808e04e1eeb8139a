#pragma once
// The value records of the day plan that the store document holds: a span of
// whole minutes from midnight (half-open) and a block placed on one day.
// JSON (every key required when reading, nothing defaulted):
//   DaySpan  {"start": int, "end": int}
//   DayBlock {"id": UUID, "day": date, "span": DaySpan, "kind": Kind}
//   Kind     {"task": {"_0": UUID}} or {"ghost": {"_0": text}}
// These forms are stored inside the store document and must not change.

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
    // Each starts before the other ends; touching spans do not overlap.
    bool overlaps(const DaySpan& other) const { return start < other.end && other.start < end; }

    Json toJson() const;
    static DaySpan fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

struct DayBlock {
    // What a block stands for: a task's reserved time, or a placeholder with a text.
    class Kind {
    public:
        Kind() = default;
        static Kind task(QUuid taskID) { return Kind(Variant(std::in_place_index<0>, taskID)); }
        static Kind ghost(QString text) { return Kind(Variant(std::in_place_index<1>, std::move(text))); }

        bool isTask() const { return m_value.index() == 0; }
        bool isGhost() const { return m_value.index() == 1; }
        std::optional<QUuid> taskID() const;
        std::optional<QString> ghostText() const;

        Json toJson() const;
        static Kind fromJson(const Json& value, const std::string& path = {});
        // The case index (0 task, 1 ghost), then the payload.
        void hashInto(Hasher& h) const;
        friend bool operator==(const Kind& a, const Kind& b);

    private:
        using Variant = std::variant<QUuid, QString>;
        explicit Kind(Variant v) : m_value(std::move(v)) {}
        Variant m_value;
    };

    QUuid id;       // the block's own identity, not the task's
    Instant day;    // the store keeps it at the start of the block's day
    DaySpan span;
    Kind kind;

    std::optional<QUuid> taskID() const { return kind.taskID(); }
    std::optional<QString> ghostText() const { return kind.ghostText(); }

    Json toJson() const;
    static DayBlock fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const DayBlock& a, const DayBlock& b);
};

std::size_t qHash(const DayBlock& block, std::size_t seed = 0);

}  // namespace qiro
