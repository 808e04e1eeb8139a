#include "Qiro/Base/Destination.h"
#include "Qiro/Base/NameTable.h"

#include "QiroCore/Foundation/Json.h"

#include <array>
#include <utility>

namespace qiro {

namespace {

constexpr NameTable<Destination::Kind, 10> kNames{{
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
    // The kinds that need an id or a label have no page of their own.
    const std::optional<Kind> kind = valueInTable(kNames, name);
    if (!kind || *kind == Kind::savedFilter || *kind == Kind::project || *kind == Kind::label)
        return std::nullopt;
    return fixed(*kind);
}

QString Destination::kindName() const {
    return nameInTable(kNames, m_kind);
}

QString Destination::idText() const {
    return m_id.isNull() ? QString() : uuidString(m_id);
}

}  // namespace qiro
