#pragma once
// Where the floating command bar and its fade go: whether the overlay shows
// anything at all (the model is interactive, the bar is presented or a
// snapshot is drawn, and the start page is not showing alone), whether it is
// hidden while the quick-capture panel borrows the palette, the width over
// the page column (the Today page leaves the day plan's column free, as does
// every page's day plan its To place list) and the fade's height at the text
// scale.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class CommandBarOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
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

    AppModel* appModel() const { return m_model; }
    void setAppModel(AppModel* model);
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
    void appModelChanged();
    void stateChanged();

private:
    QPointer<AppModel> m_model;
    bool m_snapshot = false;
    bool m_besideWas = false;  // besidePlan at the last stateChanged
};

}  // namespace qiro
