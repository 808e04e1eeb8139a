#pragma once
// Tables of an enumeration's cases and the names QML or a stored file uses for
// them, with the two lookups every such table needs.

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace qiro {

template <typename Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, const char*>, N>;

// The case's name; "" for a case the table does not hold.
template <typename Enum, std::size_t N>
QString nameInTable(const NameTable<Enum, N>& names, Enum value) {
    for (const auto& [v, text] : names) {
        if (v == value)
            return QLatin1String(text);
    }
    return {};
}

// The case of an exact name; none for any other text.
template <typename Enum, std::size_t N>
std::optional<Enum> valueInTable(const NameTable<Enum, N>& names, const QString& name) {
    for (const auto& [v, text] : names) {
        if (name == QLatin1String(text))
            return v;
    }
    return std::nullopt;
}

}  // namespace qiro
