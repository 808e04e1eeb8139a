#pragma once
// One chip's pointer rest: entering starts a 0.3-second wait on the
// application's scheduler (`delays`; tests advance it), leaving cancels the wait and
// hides the card. Once shown, the chip's task becomes the conversation's
// preview; a chip clears the preview on leaving or going away only while it
// names the chip's own task, so it never clears a card another chip or the
// keyboard walk set meanwhile. A chip given another task (the sheet reuses its
// message blocks) drops the old task's card and wait. QML makes one per chip
// (TalkChip.qml) over the conversation state `talk` and `delays`; it waits
// for nothing until both are set.
//
// Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Delays;
class TalkState;

class TalkChipHover : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Platform/Delays.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::TalkState* talk READ talk WRITE setTalk NOTIFY talkChanged)
    Q_PROPERTY(qiro::Delays* delays READ delays WRITE setDelays NOTIFY delaysChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static constexpr double kRestSeconds = 0.3;

    explicit TalkChipHover(QObject* parent = nullptr);
    ~TalkChipHover() override;

    TalkState* talk() const;
    void setTalk(TalkState* talk);
    Delays* delays() const;
    void setDelays(Delays* delays);
    const QString& taskID() const { return m_taskID; }
    void setTaskID(const QString& id);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool shown() const { return m_shown; }

Q_SIGNALS:
    void talkChanged();
    void delaysChanged();
    void taskIDChanged();
    void hoveredChanged();
    void shownChanged();

private:
    void setShown(bool shown);
    void clearOwnPreview();
    void startWait();

    QPointer<TalkState> m_talk;
    QPointer<Delays> m_delays;
    QString m_taskID;
    bool m_hovered = false;
    bool m_shown = false;
    ScheduledJob m_wait;
};

}  // namespace qiro
