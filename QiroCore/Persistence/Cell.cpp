#include "QiroCore/Persistence/Cell.h"

#include "QiroCore/Foundation/Text.h"

namespace qiro {

bool operator==(const Cell& a, const Cell& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Cell::Kind::Int: return a.intValue() == b.intValue();
    case Cell::Kind::Real: return a.realValue() == b.realValue();
    case Cell::Kind::Text:
        // Most texts are identical; only differing ones pay for normalisation.
        return a.textValue() == b.textValue() || text::canonicallyEqual(a.textValue(), b.textValue());
    case Cell::Kind::Id: return a.idValue() == b.idValue();
    case Cell::Kind::Null: return true;
    }
    return false;
}

QString describe(const Cell& cell) {
    switch (cell.kind()) {
    case Cell::Kind::Int: return QStringLiteral("int(%1)").arg(cell.intValue());
    case Cell::Kind::Real: return QStringLiteral("real(%1)").arg(cell.realValue(), 0, 'g', 17);
    case Cell::Kind::Text: return QStringLiteral("text(\"%1\")").arg(cell.textValue());
    case Cell::Kind::Id: return QStringLiteral("id(%1)").arg(cell.idValue().toString(QUuid::WithoutBraces).toUpper());
    case Cell::Kind::Null: return QStringLiteral("null");
    }
    return {};
}

}  // namespace qiro
