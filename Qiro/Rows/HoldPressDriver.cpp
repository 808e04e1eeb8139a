#include "Qiro/Rows/HoldPressDriver.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

void HoldPressDriver::setModel(AppModel* model) {
    if (m_model == model)
        return;
    cancel();
    m_model = model;
    Q_EMIT modelChanged();
}

void HoldPressDriver::setPressing(bool pressing) {
    if (m_pressing == pressing)
        return;
    m_pressing = pressing;
    Q_EMIT pressingChanged();
}

void HoldPressDriver::begin(bool takingBack) {
    m_hold.cancel();
    m_committed = false;
    m_takingBack = takingBack;
    setPressing(true);
    if (!m_model)
        return;
    QPointer<HoldPressDriver> self(this);
    m_hold = m_model->scheduler().schedule(holdSeconds, this, [self] {
        if (!self || !self->m_pressing)
            return;
        self->m_committed = true;
        Q_EMIT self->effect(self->m_takingBack ? QStringLiteral("takeBack") : QStringLiteral("handOff"));
    });
}

void HoldPressDriver::release() {
    if (!m_pressing)
        return;
    m_hold.cancel();
    setPressing(false);
    if (!m_committed)
        Q_EMIT effect(QStringLiteral("complete"));
}

void HoldPressDriver::cancel() {
    m_hold.cancel();
    setPressing(false);
}

}  // namespace qiro
