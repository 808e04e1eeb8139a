#include "Qiro/DayPlanner/DayBlockDragText.h"

namespace qiro::DayBlockDragText {

QString forBlock(const QUuid& blockID) {
    return prefix + blockID.toString(QUuid::WithoutBraces).toUpper();
}

namespace {
std::optional<QUuid> wholeUuid(QStringView text) {
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}
}  // namespace

std::optional<Parsed> parse(const QString& text) {
    if (text.startsWith(prefix)) {
        if (const std::optional<QUuid> id = wholeUuid(QStringView(text).mid(prefix.size())))
            return Parsed{Parsed::Kind::block, *id};
    }
    if (const std::optional<QUuid> id = wholeUuid(text))
        return Parsed{Parsed::Kind::task, *id};
    return std::nullopt;
}

}  // namespace qiro::DayBlockDragText
