#pragma once
// A project colour as QML names it ("sage", "rose", ...): the colour's stored
// name, which the design kit's tokens look up.

#include "QiroCore/Model/Project.h"

#include <QString>

#include <string_view>

namespace qiro {

inline QString projectColorName(ProjectColor color) {
    const std::string_view raw = rawValue(color);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

}  // namespace qiro
