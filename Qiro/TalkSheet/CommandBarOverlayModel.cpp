#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TalkSheet/CommandBarOverlayModel.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Model/Destination.h"
#include "Qiro/Window/WindowState.h"

#include <algorithm>

namespace qiro {

CommandBarOverlayModel::CommandBarOverlayModel(QObject* parent) : QObject(parent) {
    // What a store change is compared with.
    connect(this, &CommandBarOverlayModel::stateChanged, this, [this] { m_besideWas = besidePlan(); });
}

qreal CommandBarOverlayModel::barWidthFor(bool besidePlan, bool flag, qreal width) {
    qreal w = width;
    if (besidePlan)
        w = width >= 733 ? width - 381 : width - 281;
    w = std::max<qreal>(w, 0);
    if (flag)
        w = std::max(w, std::min<qreal>(width, 592));
    return w;
}

qreal CommandBarOverlayModel::fadeHeightFor(qreal textScale) {
    return std::max<qreal>(textScale, 1) * 44 + 16 + kFadeRamp;
}

void CommandBarOverlayModel::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->page(), nullptr, this, nullptr);
        disconnect(m_model->capture(), nullptr, this, nullptr);
        disconnect(m_model->sidePane(), nullptr, this, nullptr);
        disconnect(&m_model->store(), nullptr, this, nullptr);
    }
    m_model = model;
    if (m_model) {
        const auto changed = [this] { Q_EMIT stateChanged(); };
        connect(m_model->windowState(), &WindowState::isInteractiveChanged, this, changed);
        for (auto signal : {&Page::destinationChanged, &Page::planHiddenChanged, &Page::viewOptionsChanged})
            connect(m_model->page(), signal, this, changed);
        for (auto signal : {&SidePane::checkTaskChanged, &SidePane::paneShownChanged, &SidePane::openTaskChanged})
            connect(m_model->sidePane(), signal, this, changed);
        for (auto signal : {&CapturePalette::palettePresentedChanged, &CapturePalette::capturePanelPresentedChanged})
            connect(m_model->capture(), signal, this, changed);
        // A project's layout is stored with the project: a switch to its
        // calendar layout comes as a store change.
        m_besideWas = besidePlan();
        connect(&m_model->store(), &Store::snapshotChanged, this, [this] {
            if (besidePlan() != m_besideWas)
                Q_EMIT stateChanged();
        });
    }
    Q_EMIT appModelChanged();
    Q_EMIT stateChanged();
}

void CommandBarOverlayModel::setSnapshot(bool snapshot) {
    if (m_snapshot == snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT stateChanged();
}

bool CommandBarOverlayModel::exists() const {
    if (!m_model)
        return false;
    return (m_model->windowState()->isInteractive() || m_model->capture()->palettePresented() || m_snapshot) &&
           !m_model->onboarding()->startPageHasFocus();
}

bool CommandBarOverlayModel::hidden() const {
    return m_model && m_model->capture()->capturePanelPresented() && m_model->capture()->palettePresented();
}

bool CommandBarOverlayModel::checkOpen() const {
    return m_model && m_model->sidePane()->checkTask() && !m_model->capture()->palettePresented();
}

bool CommandBarOverlayModel::besidePlan() const {
    if (!m_model || m_model->page()->planHidden() || m_model->sidePane()->paneShown())
        return false;
    // Every page's day plan (its calendar layout) has the To place list at
    // the trailing edge, as Today's list has its day plan.
    if (m_model->page()->pageLayout() == ProjectLayout::calendar)
        return true;
    return m_model->page()->destination().kind() == Destination::Kind::today && !m_model->page()->isGroupedList();
}

}  // namespace qiro
