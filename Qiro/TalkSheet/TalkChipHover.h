#pragma once
// One chip's pointer rest: entering starts a 0.3-second wait on the
// application's scheduler (tests advance it), leaving cancels the wait and
// hides the card. Once shown, the chip's task becomes the conversation's
// preview; a chip clears the preview on leaving or going away only while it
// names the chip's own task, so it never clears a card another chip or the
// keyboard walk set meanwhile. A chip given another task (the sheet reuses its
// message blocks) drops the old task's card and wait.
//
// Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class TalkChipHover : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static constexpr double kRestSeconds = 0.3;

    explicit TalkChipHover(QObject* parent = nullptr);
    ~TalkChipHover() override;

    AppModel* appModel() const { return m_model; }
    void setAppModel(AppModel* model);
    const QString& taskID() const { return m_taskID; }
    void setTaskID(const QString& id);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool shown() const { return m_shown; }

Q_SIGNALS:
    void appModelChanged();
    void taskIDChanged();
    void hoveredChanged();
    void shownChanged();

private:
    void setShown(bool shown);
    void clearOwnPreview();

    QPointer<AppModel> m_model;
    QString m_taskID;
    bool m_hovered = false;
    bool m_shown = false;
    ScheduledJob m_wait;
};

}  // namespace qiro
