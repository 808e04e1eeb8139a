#include "Qiro/Boards/BoardGeometry.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Boards/BoardSizes.h"
#include "QiroCore/Rules/BoardRules.h"

#include <algorithm>

namespace qiro {

BoardGeometry::BoardGeometry(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(BoardSizes::kAutoscrollInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { autoscrollPass(); });
}

void BoardGeometry::record(const QUuid& taskID, const QRectF& frame, std::optional<double> shift) {
    if (!shift) {
        m_frames.insert(taskID, frame);
        return;
    }
    if (m_frames.contains(taskID))
        return;
    m_frames.insert(taskID, frame.translated(0, -*shift));
}

void BoardGeometry::forget(const QUuid& taskID) {
    m_frames.remove(taskID);
}

void BoardGeometry::setFlickable(QQuickItem* flickable) {
    assignInput(*this, m_flickable, flickable, &BoardGeometry::flickableChanged, [&] {
        if (!flickable)
            stopAutoscroll();
    });
}

double BoardGeometry::step(double y) const {
    const double top = m_flickable->property("contentY").toDouble();
    return BoardRules::autoscrollSpeed(y, top, m_flickable->height(), BoardSizes::kAutoscrollZone,
                                       BoardSizes::kAutoscrollStep);
}

void BoardGeometry::startAutoscroll(double y) {
    stopAutoscroll();
    if (!m_flickable)
        return;
    if (step(y) == 0)
        return;
    m_y = y;
    m_timer.start();
}

void BoardGeometry::stopAutoscroll() {
    if (!m_timer.isActive())
        return;
    end();
}

void BoardGeometry::end() {
    m_timer.stop();
}

bool BoardGeometry::autoscrollPass() {
    if (!m_flickable) {
        end();
        return false;
    }
    const double top = m_flickable->property("contentY").toDouble();
    const double v = step(m_y);
    const double contentHeight = m_flickable->property("contentHeight").toDouble();
    const double highest = std::max(contentHeight - m_flickable->height(), 0.0);
    const double next = std::min(std::max(top + v, 0.0), highest);
    if (v == 0 || next == top) {
        end();
        return false;
    }
    m_flickable->setProperty("contentY", next);
    const double moved = next - top;
    Q_EMIT scrolled(m_y + moved);
    m_y += moved;
    return true;
}

}  // namespace qiro
