#include "Qiro/Base/PageStorage.h"

#include "QiroCore/Foundation/Json.h"

namespace qiro {

QString pageStorageKey(const Destination& destination) {
    using Kind = Destination::Kind;
    switch (destination.kind()) {
    case Kind::savedFilter:
        return QStringLiteral("filter.") + uuidString(destination.id());
    case Kind::project:
        return QStringLiteral("project.") + uuidString(destination.id());
    case Kind::label:
        return QStringLiteral("label.") + destination.label();
    case Kind::inbox:
        return QStringLiteral("inbox");
    case Kind::today:
        return QStringLiteral("today");
    case Kind::upcoming:
        return QStringLiteral("upcoming");
    case Kind::labels:
        return QStringLiteral("labels");
    case Kind::completed:
        return QStringLiteral("completed");
    case Kind::search:
        return QStringLiteral("search");
    case Kind::start:
        return QStringLiteral("start");
    }
    return {};
}

QList<ProjectLayout> layoutChoices(const Destination& destination) {
    using Kind = Destination::Kind;
    switch (destination.kind()) {
    case Kind::savedFilter:
    case Kind::label:
    case Kind::inbox:
    case Kind::today:
        return {ProjectLayout::list, ProjectLayout::board, ProjectLayout::calendar};
    case Kind::project:
    case Kind::upcoming:
        return {ProjectLayout::list, ProjectLayout::board, ProjectLayout::calendar, ProjectLayout::roadmap};
    case Kind::labels:
    case Kind::completed:
    case Kind::search:
    case Kind::start:
        return {};
    }
    return {};
}

}  // namespace qiro
