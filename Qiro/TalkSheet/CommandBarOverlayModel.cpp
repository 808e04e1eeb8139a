#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Base/InputField.h"
#include "Qiro/TalkSheet/CommandBarOverlayModel.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/WindowState/WindowState.h"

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

WindowState* CommandBarOverlayModel::windowState() const {
    return m_window;
}

Page* CommandBarOverlayModel::page() const {
    return m_page;
}

SidePane* CommandBarOverlayModel::sidePane() const {
    return m_sidePane;
}

CapturePalette* CommandBarOverlayModel::capture() const {
    return m_capture;
}

Onboarding* CommandBarOverlayModel::onboarding() const {
    return m_onboarding;
}

Store* CommandBarOverlayModel::store() const {
    return m_store;
}

bool CommandBarOverlayModel::ready() const {
    return m_window && m_page && m_sidePane && m_capture && m_onboarding && m_store;
}

void CommandBarOverlayModel::setWindowState(WindowState* windowState) {
    assignInput(*this, m_window, windowState, &CommandBarOverlayModel::windowStateChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::setPage(Page* page) {
    assignInput(*this, m_page, page, &CommandBarOverlayModel::pageChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::setSidePane(SidePane* sidePane) {
    assignInput(*this, m_sidePane, sidePane, &CommandBarOverlayModel::sidePaneChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::setCapture(CapturePalette* capture) {
    assignInput(*this, m_capture, capture, &CommandBarOverlayModel::captureChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::setOnboarding(Onboarding* onboarding) {
    assignInput(*this, m_onboarding, onboarding, &CommandBarOverlayModel::onboardingChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::setStore(Store* store) {
    assignInput(*this, m_store, store, &CommandBarOverlayModel::storeChanged, [this] {
        rewire();
    });
}

void CommandBarOverlayModel::rewire() {
    for (const QMetaObject::Connection& c : m_watch)
        disconnect(c);
    m_watch.clear();
    if (ready()) {
        const auto changed = [this] { Q_EMIT stateChanged(); };
        m_watch << connect(m_window, &WindowState::isInteractiveChanged, this, changed);
        for (auto signal : {&Page::destinationChanged, &Page::planHiddenChanged, &Page::viewOptionsChanged})
            m_watch << connect(m_page, signal, this, changed);
        for (auto signal : {&SidePane::checkTaskChanged, &SidePane::paneShownChanged, &SidePane::openTaskChanged})
            m_watch << connect(m_sidePane, signal, this, changed);
        for (auto signal : {&CapturePalette::palettePresentedChanged, &CapturePalette::capturePanelPresentedChanged})
            m_watch << connect(m_capture, signal, this, changed);
        // A project's layout is stored with the project: a switch to its
        // calendar layout comes as a store change.
        m_besideWas = besidePlan();
        m_watch << connect(m_store, &Store::snapshotChanged, this, [this] {
            if (besidePlan() != m_besideWas)
                Q_EMIT stateChanged();
        });
    }
    Q_EMIT stateChanged();
}

void CommandBarOverlayModel::setSnapshot(bool snapshot) {
    if (m_snapshot == snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT stateChanged();
}

bool CommandBarOverlayModel::exists() const {
    if (!ready())
        return false;
    return (m_window->isInteractive() || m_capture->palettePresented() || m_snapshot) &&
           !m_onboarding->startPageHasFocus();
}

bool CommandBarOverlayModel::hidden() const {
    return ready() && m_capture->capturePanelPresented() && m_capture->palettePresented();
}

bool CommandBarOverlayModel::checkOpen() const {
    return ready() && m_sidePane->checkTask() && !m_capture->palettePresented();
}

bool CommandBarOverlayModel::besidePlan() const {
    if (!ready() || m_page->planHidden() || m_sidePane->paneShown())
        return false;
    // Every page's day plan (its calendar layout) has the To place list at
    // the trailing edge, as Today's list has its day plan.
    if (m_page->pageLayout() == ProjectLayout::calendar)
        return true;
    return m_page->destination().kind() == Destination::Kind::today && !m_page->isGroupedList();
}

}  // namespace qiro
