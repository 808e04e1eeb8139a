#include "Qiro/Roadmap/RoadmapAccessible.h"

#include "Qiro/Platform/PaintedPartsAccessible.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"

namespace qiro {

namespace {

using Bar = SimpleTimelineGrid::BarAccessible;

class TimelineAccessible final : public PaintedItemAccessible<Bar> {
public:
    explicit TimelineAccessible(SimpleTimelineGrid* grid) : PaintedItemAccessible(grid) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Roadmap") : QString();
    }

protected:
    // The bars move with every scroll and edit.
    QList<Bar> parts() const override { return static_cast<SimpleTimelineGrid*>(item())->barAccessibles(); }
    QAccessibleInterface* partAccessible(const Bar& bar) const override {
        return new PaintedPartAccessible(item(), bar.name, bar.rect);
    }
};

QAccessibleInterface* roadmapFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("qiro::SimpleTimelineGrid"))
        if (auto* grid = qobject_cast<SimpleTimelineGrid*>(object))
            return new TimelineAccessible(grid);
    return nullptr;
}

}  // namespace

void installRoadmapAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(roadmapFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace qiro
