#pragma once
// One reminder of a task: at a fixed moment, or a number of minutes before the
// task's due time. A snooze adds an absolute reminder with `isSnooze` true.
// JSON: {"id", "taskID", "kind", "isSnooze"?}; the kind is {"absolute": {"_0": date}}
// or {"relative": {"minutesBefore": integer}}, exactly one case key (others ignored).

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QUuid>
#include <cstdint>
#include <optional>
#include <variant>

namespace qiro {

class Hasher;

struct Reminder {
    class Kind {
    public:
        struct Absolute {
            Instant at;
            friend bool operator==(Absolute, Absolute) = default;
        };
        struct Relative {
            std::int64_t minutesBefore = 0;  // no range applied: 0 and negatives are kept
            friend bool operator==(Relative, Relative) = default;
        };

        Kind() = default;
        Kind(Absolute a) : m_value(a) {}
        Kind(Relative r) : m_value(r) {}
        static Kind absolute(Instant at) { return Absolute{at}; }
        static Kind relative(std::int64_t minutesBefore) { return Relative{minutesBefore}; }

        bool isAbsolute() const { return std::holds_alternative<Absolute>(m_value); }
        bool isRelative() const { return std::holds_alternative<Relative>(m_value); }
        // nullptr when the kind is the other case.
        const Absolute* asAbsolute() const { return std::get_if<Absolute>(&m_value); }
        const Relative* asRelative() const { return std::get_if<Relative>(&m_value); }

        Json toJson() const;
        static Kind fromJson(const Json& value, const std::string& path = {});
        void hashInto(Hasher& h) const;
        friend bool operator==(const Kind& a, const Kind& b) = default;

    private:
        std::variant<Absolute, Relative> m_value;
    };

    QUuid id;
    QUuid taskID;
    Kind kind;
    std::optional<bool> isSnooze;  // readers take absent as false

    Reminder() = default;
    Reminder(QUuid id, QUuid taskID, Kind kind, std::optional<bool> isSnooze = std::nullopt)
        : id(id), taskID(taskID), kind(kind), isSnooze(isSnooze) {}

    Json toJson() const;
    static Reminder fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const Reminder& a, const Reminder& b) = default;
};

std::size_t qHash(const Reminder& reminder, std::size_t seed = 0);

}  // namespace qiro
