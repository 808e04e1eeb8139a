#pragma once
// An optional Instant in the eight bytes of the Instant itself: absence is one
// reserved NaN bit pattern, which no stored or computed moment takes (the coded
// forms cannot carry a NaN, and arithmetic never yields this payload). A task
// keeps two of these, so each saves the eight bytes std::optional adds.
// It reads like std::optional<Instant>, converts to and from one, and compares
// like one (absent before any moment).

#include "QiroCore/Foundation/Instant.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace qiro {

class OptionalInstant {
public:
    using value_type = Instant;

    constexpr OptionalInstant() = default;
    constexpr OptionalInstant(std::nullopt_t) {}
    constexpr OptionalInstant(Instant value) : m_value(value) {}
    constexpr OptionalInstant(const std::optional<Instant>& value) : m_value(value ? *value : absent()) {}

    constexpr OptionalInstant& operator=(std::nullopt_t) {
        m_value = absent();
        return *this;
    }
    constexpr OptionalInstant& operator=(Instant value) {
        m_value = value;
        return *this;
    }
    constexpr OptionalInstant& operator=(const std::optional<Instant>& value) {
        m_value = value ? *value : absent();
        return *this;
    }

    constexpr bool has_value() const { return std::bit_cast<std::uint64_t>(m_value.secondsSince2001) != kAbsentBits; }
    constexpr explicit operator bool() const { return has_value(); }

    constexpr const Instant& operator*() const { return m_value; }
    constexpr Instant& operator*() { return m_value; }
    constexpr const Instant* operator->() const { return &m_value; }
    constexpr Instant* operator->() { return &m_value; }
    constexpr const Instant& value() const {
        if (!has_value()) throw std::bad_optional_access();
        return m_value;
    }
    constexpr Instant value_or(Instant fallback) const { return has_value() ? m_value : fallback; }

    constexpr void reset() { m_value = absent(); }
    constexpr Instant& emplace(Instant value) { return m_value = value; }

    constexpr std::optional<Instant> toOptional() const {
        return has_value() ? std::optional<Instant>(m_value) : std::nullopt;
    }
    constexpr operator std::optional<Instant>() const { return toOptional(); }

    friend constexpr bool operator==(const OptionalInstant& a, const OptionalInstant& b) {
        return a.toOptional() == b.toOptional();
    }
    friend constexpr bool operator==(const OptionalInstant& a, std::nullopt_t) { return !a.has_value(); }
    friend constexpr bool operator==(const OptionalInstant& a, const std::optional<Instant>& b) {
        return a.toOptional() == b;
    }
    friend constexpr bool operator==(const OptionalInstant& a, Instant b) { return a.has_value() && *a == b; }
    friend constexpr auto operator<=>(const OptionalInstant& a, const OptionalInstant& b) {
        return a.toOptional() <=> b.toOptional();
    }
    friend constexpr auto operator<=>(const OptionalInstant& a, const std::optional<Instant>& b) {
        return a.toOptional() <=> b;
    }
    friend constexpr auto operator<=>(const OptionalInstant& a, Instant b) { return a.toOptional() <=> b; }
    friend constexpr auto operator<=>(const OptionalInstant& a, std::nullopt_t) {
        return a.has_value() <=> false;
    }

private:
    // A quiet NaN with a payload arithmetic does not produce.
    static constexpr std::uint64_t kAbsentBits = 0x7FF8'0000'0A6E'C701ull;
    static constexpr Instant absent() { return Instant{std::bit_cast<double>(kAbsentBits)}; }

    Instant m_value = absent();
};

}  // namespace qiro
