#pragma once
// One SQL value as it travels between the row encoders and the store file:
// an integer, a real, a text, an id (a UUID stored as a 16-byte blob) or null.
//
// Booleans travel as int 0 or 1 and dates as real seconds since 2001-01-01 UTC.
// Equality: same case and equal payload; reals by floating-point equality (so a
// NaN never equals itself and 0.0 equals -0.0); texts by Unicode canonical
// equivalence, so two encodings of one accented letter are one value.

#include "QiroCore/Foundation/Instant.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <variant>

namespace qiro {

class Cell {
public:
    enum class Kind { Int, Real, Text, Id, Null };

    Cell() = default;  // null
    static Cell ofInt(std::int64_t v) { return Cell(v); }
    static Cell ofReal(double v) { return Cell(v); }
    static Cell ofText(QString v) { return Cell(std::move(v)); }
    static Cell ofId(const QUuid& v) { return Cell(v); }
    static Cell null() { return {}; }
    static Cell ofBool(bool v) { return Cell(std::int64_t{v ? 1 : 0}); }
    static Cell ofDate(Instant t) { return Cell(t.secondsSince2001); }

    // Optional values: absent gives null.
    static Cell of(const std::optional<QUuid>& v) { return v ? ofId(*v) : null(); }
    static Cell of(const std::optional<QString>& v) { return v ? ofText(*v) : null(); }
    static Cell of(const std::optional<std::int64_t>& v) { return v ? ofInt(*v) : null(); }
    static Cell of(const std::optional<bool>& v) { return v ? ofBool(*v) : null(); }
    static Cell of(const std::optional<Instant>& v) { return v ? ofDate(*v) : null(); }
    static Cell of(const std::optional<double>& v) { return v ? ofReal(*v) : null(); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isId() const { return kind() == Kind::Id; }
    bool isText() const { return kind() == Kind::Text; }

    // Payload accessors; each requires its kind.
    std::int64_t intValue() const { return std::get<std::int64_t>(m_value); }
    double realValue() const { return std::get<double>(m_value); }
    const QString& textValue() const { return std::get<QString>(m_value); }
    const QUuid& idValue() const { return std::get<QUuid>(m_value); }

    friend bool operator==(const Cell& a, const Cell& b);

private:
    explicit Cell(std::int64_t v) : m_value(v) {}
    explicit Cell(double v) : m_value(v) {}
    explicit Cell(QString v) : m_value(std::move(v)) {}
    explicit Cell(const QUuid& v) : m_value(v) {}

    // Alternative order matches Kind.
    std::variant<std::int64_t, double, QString, QUuid, std::monostate> m_value{std::monostate{}};
};

// For test failure output.
QString describe(const Cell& cell);

}  // namespace qiro
