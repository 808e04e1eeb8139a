#pragma once
// Holds the cost one task outcome request reported, shared between the request
// (which records it through `respond`'s cost reporter) and the finishing stage
// that reads it. Every read and write takes the lock; a new record replaces the
// old value (nothing is summed here).

#include <cstdint>
#include <mutex>
#include <optional>

namespace qiro {

class RouterReceipt {
public:
    void record(std::optional<std::int64_t> micros) {
        std::lock_guard lock(m_lock);
        m_cost = micros;
    }
    std::optional<std::int64_t> cost() const {
        std::lock_guard lock(m_lock);
        return m_cost;
    }

private:
    mutable std::mutex m_lock;
    std::optional<std::int64_t> m_cost;
};

}  // namespace qiro
