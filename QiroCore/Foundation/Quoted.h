#pragma once
// Names and titles inside the program's sentences sit between typographic
// quotation marks: Deleted “Home”.

#include <QString>

namespace qiro {

inline QString quoted(const QString& text) {
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

}  // namespace qiro
