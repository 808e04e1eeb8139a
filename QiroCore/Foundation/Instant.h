#pragma once
// A point in time as seconds since 2001-01-01 00:00:00 UTC: the unit every file
// stores, kept as a double so fractions round-trip exactly.

#include <QDateTime>
#include <compare>

namespace qiro {

struct Instant {
    // Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
    static constexpr double kUnixOffset = 978307200.0;

    double secondsSince2001 = 0;

    static constexpr Instant fromUnix(double unixSeconds) { return {unixSeconds - kUnixOffset}; }
    constexpr double unixSeconds() const { return secondsSince2001 + kUnixOffset; }
    constexpr Instant adding(double seconds) const { return {secondsSince2001 + seconds}; }
    constexpr double secondsSince(Instant other) const { return secondsSince2001 - other.secondsSince2001; }

    static Instant fromDateTime(const QDateTime& dt);
    QDateTime toDateTime() const;  // UTC, millisecond precision
    // ISO-8601 in UTC with a "Z", e.g. "2025-03-14T09:00:00Z" (fractions kept when present).
    QString isoString() const;

    friend constexpr auto operator<=>(Instant a, Instant b) = default;
    friend constexpr bool operator==(Instant a, Instant b) = default;
};

}  // namespace qiro
