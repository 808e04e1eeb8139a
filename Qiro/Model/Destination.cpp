#include "Qiro/Model/Destination.h"

#include "QiroCore/Foundation/Json.h"

#include <array>
#include <utility>

namespace qiro {

namespace {

constexpr std::array<std::pair<Destination::Kind, const char*>, 10> kNames{{
    {Destination::Kind::savedFilter, "savedFilter"},
    {Destination::Kind::project, "project"},
    {Destination::Kind::label, "label"},
    {Destination::Kind::inbox, "inbox"},
    {Destination::Kind::today, "today"},
    {Destination::Kind::upcoming, "upcoming"},
    {Destination::Kind::labels, "labels"},
    {Destination::Kind::completed, "completed"},
    {Destination::Kind::search, "search"},
    {Destination::Kind::start, "start"},
}};

}  // namespace

std::optional<Destination> Destination::fixedNamed(const QString& name) {
    for (const auto& [kind, text] : kNames) {
        if (name == QLatin1String(text)) {
            if (kind == Kind::savedFilter || kind == Kind::project || kind == Kind::label)
                return std::nullopt;
            return fixed(kind);
        }
    }
    return std::nullopt;
}

QString Destination::kindName() const {
    for (const auto& [kind, text] : kNames) {
        if (kind == m_kind)
            return QLatin1String(text);
    }
    return {};
}

QString Destination::idText() const {
    return m_id.isNull() ? QString() : uuidString(m_id);
}

}  // namespace qiro
