#pragma once
// Direct writers of JSON text for the store document's column tables, which
// are assembled as text instead of being built as trees and serialised.
// The output is what any JSON reader takes back to the same values.

#include <QString>
#include <QUuid>

#include <cstdint>
#include <string>
#include <string_view>

namespace qiro::jsontext {

// A JSON string of the text (UTF-8, control characters, '"' and '\\' escaped).
void appendString(std::string& out, const QString& text);
// A JSON string of bytes that are already UTF-8.
void appendUtf8(std::string& out, std::string_view utf8);
// The identifier in its canonical upper-case form, quoted.
void appendUuid(std::string& out, const QUuid& id);
// A number: a value without a fraction whose magnitude is below 10^15 as an
// integer ("3"), anything else in the shortest form that reads back to the
// same double ("2.5", "1e+15"). Throws JsonError naming `what` for NaN and
// infinities, which JSON cannot carry.
void appendNumber(std::string& out, double value, std::string_view what);
// A double exactly as writeJson writes it: the shortest form that reads back
// to the same double, always with a fraction or an exponent ("3.0", "0.1",
// "1e+20", "-0.0"); NaN and infinities as null.
void appendDouble(std::string& out, double value);
// An integer as writeJson writes it.
void appendInteger(std::string& out, std::int64_t value);

}  // namespace qiro::jsontext
