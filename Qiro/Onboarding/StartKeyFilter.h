#pragma once
// The start page's key handling: an event filter on the main window (or, with
// no main window, on the application, taking only events sent to a window)
// that hands key presses to Onboarding::handleStartKey and swallows the ones the
// start flow took. Installed while the start page is on screen.

#include <QObject>
#include <QPointer>

namespace qiro {

class Onboarding;

class StartKeyFilter final : public QObject {
    Q_OBJECT

public:
    StartKeyFilter(Onboarding& onboarding, QObject* watched);
    ~StartKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Onboarding& m_onboarding;
    QPointer<QObject> m_watched;
};

}  // namespace qiro
