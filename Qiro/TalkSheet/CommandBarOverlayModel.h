#pragma once
// Where the floating command bar and its fade go: whether the overlay shows
// anything at all (the model is interactive, the bar is presented or a
// snapshot is drawn, and the start page is not showing alone), whether it is
// hidden while the quick-capture panel borrows the palette, the width over
// the page column (the Today page leaves the day plan's column free, as does
// every page's day plan its To place list) and the fade's height at the text
// scale.
//
// QML makes it (CommandBarOverlay.qml) over the features it reads: the
// window's state, the page, the side pane, the capture palette, the start
// flow and the store. Until all are set nothing exists or shows.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class CapturePalette;
class Onboarding;
class Page;
class SidePane;
class Store;
class WindowState;

class CommandBarOverlayModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/CapturePalette/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/Onboarding/Onboarding.h")
    Q_MOC_INCLUDE("Qiro/WindowState/WindowState.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::WindowState* windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(qiro::Page* page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY sidePaneChanged)
    Q_PROPERTY(qiro::CapturePalette* capture READ capture WRITE setCapture NOTIFY captureChanged)
    Q_PROPERTY(qiro::Onboarding* onboarding READ onboarding WRITE setOnboarding NOTIFY onboardingChanged)
    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool snapshot READ snapshot WRITE setSnapshot NOTIFY stateChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY stateChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY stateChanged)
    // A task check is open over the page (and the bar is not presented).
    Q_PROPERTY(bool checkOpen READ checkOpen NOTIFY stateChanged)
    // Today with its day plan beside the list, or any page's day plan with
    // its To place list: the bar keeps off that column.
    Q_PROPERTY(bool besidePlan READ besidePlan NOTIFY stateChanged)

public:
    static constexpr qreal kFadeRamp = 40;

    explicit CommandBarOverlayModel(QObject* parent = nullptr);

    // W less the plan's column beside the plan (381 from 733 up, else 281),
    // at least 0; with `flag`, at least the smaller of W and 592.
    static qreal barWidthFor(bool besidePlan, bool flag, qreal width);
    // 44 x scale (scale at least 1) + 16 + 40.
    static qreal fadeHeightFor(qreal textScale);
    // Where the fade turns solid, as a fraction of its height.
    static qreal fadeSolidStopFor(qreal textScale) { return kFadeRamp / fadeHeightFor(textScale); }
    Q_INVOKABLE qreal fadeHeight(qreal textScale) const { return fadeHeightFor(textScale); }
    Q_INVOKABLE qreal fadeSolidStop(qreal textScale) const { return fadeSolidStopFor(textScale); }

    WindowState* windowState() const;
    void setWindowState(WindowState* window);
    Page* page() const;
    void setPage(Page* page);
    SidePane* sidePane() const;
    void setSidePane(SidePane* sidePane);
    CapturePalette* capture() const;
    void setCapture(CapturePalette* capture);
    Onboarding* onboarding() const;
    void setOnboarding(Onboarding* onboarding);
    Store* store() const;
    void setStore(Store* store);
    bool snapshot() const { return m_snapshot; }
    void setSnapshot(bool snapshot);
    bool exists() const;
    bool hidden() const;
    bool checkOpen() const;
    bool besidePlan() const;
    // `besidePlan` is passed in (as the property) so a QML binding follows it.
    Q_INVOKABLE qreal barWidth(bool besidePlan, bool flag, qreal width) const {
        return barWidthFor(besidePlan, flag, width);
    }

Q_SIGNALS:
    void windowStateChanged();
    void pageChanged();
    void sidePaneChanged();
    void captureChanged();
    void onboardingChanged();
    void storeChanged();
    void stateChanged();

private:
    // All features are set.
    bool ready() const;
    // Follows the features once all are set; the state changes either way.
    void rewire();

    QPointer<WindowState> m_window;
    QPointer<Page> m_page;
    QPointer<SidePane> m_sidePane;
    QPointer<CapturePalette> m_capture;
    QPointer<Onboarding> m_onboarding;
    QPointer<Store> m_store;
    QList<QMetaObject::Connection> m_watch;
    bool m_snapshot = false;
    bool m_besideWas = false;  // besidePlan at the last stateChanged
};

}  // namespace qiro
