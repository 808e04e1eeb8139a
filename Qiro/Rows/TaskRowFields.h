#pragma once
// A task row's input (TaskRowInput) as plain properties of one object the row
// holds. The row's bindings read some forty fields; read through the value
// type each read copied the whole input, and every raise of the row revision
// re-ran them all. Here the input is worked out once per change (the row
// revision, the row focus token, the task's selection mark or the row's own
// request) and `changed` is emitted only when it differs.
//
// The row hands it the page's views (`AppModel.pageViews`). Main thread only.

#include "Qiro/Rows/TaskRowInput.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;
class RowMark;

class TaskRowFields : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY changed FINAL)
    // What the row asks for.
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed FINAL)
    Q_PROPERTY(bool showProject READ showProject WRITE setShowProject NOTIFY changed FINAL)
    Q_PROPERTY(bool boardCard READ boardCard WRITE setBoardCard NOTIFY changed FINAL)
    Q_PROPERTY(bool calendarRail READ calendarRail WRITE setCalendarRail NOTIFY changed FINAL)
    // While the row is not shown (its page kept hidden, its cell pooled), the
    // changes it hears and those of its request wait; shown again, it works
    // them out at once.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged FINAL)

    // The input's fields, named as TaskRowInput names them.
    Q_PROPERTY(QString content READ content NOTIFY changed FINAL)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY changed FINAL)
    // The shown title as StyledText, and whether it holds more than its words
    // (without markup the row shows it as plain text, which lays out faster).
    Q_PROPERTY(QString titleMarkup READ titleMarkup NOTIFY changed FINAL)
    Q_PROPERTY(bool titleHasMarkup READ titleHasMarkup NOTIFY changed FINAL)
    Q_PROPERTY(int priority READ priority NOTIFY changed FINAL)
    Q_PROPERTY(bool child READ child NOTIFY changed FINAL)
    Q_PROPERTY(bool completed READ completed NOTIFY changed FINAL)
    Q_PROPERTY(bool recurs READ recurs NOTIFY changed FINAL)
    Q_PROPERTY(QStringList labels READ labels NOTIFY changed FINAL)
    Q_PROPERTY(QString cardState READ cardState NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note NOTIFY changed FINAL)
    Q_PROPERTY(QString subtasks READ subtasks NOTIFY changed FINAL)
    Q_PROPERTY(bool marked READ marked NOTIFY changed FINAL)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed FINAL)
    Q_PROPERTY(bool current READ current NOTIFY changed FINAL)
    Q_PROPERTY(bool editing READ editing NOTIFY changed FINAL)
    Q_PROPERTY(bool done READ done NOTIFY changed FINAL)
    Q_PROPERTY(QString face READ face NOTIFY changed FINAL)
    Q_PROPERTY(QString appearance READ appearance NOTIFY changed FINAL)
    Q_PROPERTY(bool attention READ attention NOTIFY changed FINAL)
    Q_PROPERTY(bool withOrlo READ withOrlo NOTIFY changed FINAL)
    Q_PROPERTY(QString landing READ landing NOTIFY changed FINAL)
    Q_PROPERTY(QString projectName READ projectName NOTIFY changed FINAL)
    Q_PROPERTY(bool hasProjectColor READ hasProjectColor NOTIFY changed FINAL)
    Q_PROPERTY(QString projectColor READ projectColor NOTIFY changed FINAL)
    Q_PROPERTY(QString dueLabel READ dueLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool overdue READ overdue NOTIFY changed FINAL)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY changed FINAL)
    Q_PROPERTY(bool awaitingConnection READ awaitingConnection NOTIFY changed FINAL)
    Q_PROPERTY(int focusToken READ focusToken NOTIFY changed FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY changed FINAL)

public:
    explicit TaskRowFields(QObject* parent = nullptr);
    ~TaskRowFields() override;

    // What the row reads: the rows' inputs, the selection's marks and the requests.
    PageViews* views() const;
    void setViews(PageViews* views);
    const TaskRowInput& input() const { return in(); }
    // How often the input was worked out from the rows (what a made row costs).
    int builds() const { return m_builds; }

    const QString& taskID() const { return m_taskID; }
    void setTaskID(const QString& id);
    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    bool showProject() const { return m_showProject; }
    void setShowProject(bool on);
    bool boardCard() const { return m_boardCard; }
    void setBoardCard(bool on);
    bool calendarRail() const { return m_calendarRail; }
    void setCalendarRail(bool on);
    bool resting() const { return m_resting; }
    void setResting(bool resting);

    QString content() const { return in().contentText(); }
    QString shownTitle() const { return in().shownTitle(); }
    const QString& titleMarkup() const {
        in();
        return m_titleMarkup;
    }
    bool titleHasMarkup() const {
        in();
        return m_titleHasMarkup;
    }
    int priority() const { return in().priorityNumber(); }
    bool child() const { return in().child(); }
    bool completed() const { return in().completed(); }
    bool recurs() const { return in().recurs(); }
    QStringList labels() const { return in().labels(); }
    QString cardState() const { return in().cardStateName(); }
    QString note() const { return in().noteText(); }
    QString subtasks() const { return in().subtasksText(); }
    bool marked() const { return in().marked; }
    bool selecting() const { return in().selecting; }
    bool current() const { return in().current; }
    bool editing() const { return in().editing; }
    bool done() const { return in().done; }
    QString face() const { return in().faceName(); }
    QString appearance() const { return in().appearanceName(); }
    bool attention() const { return in().attention; }
    bool withOrlo() const { return in().withOrlo; }
    QString landing() const { return in().landingText(); }
    QString projectName() const { return in().projectNameText(); }
    bool hasProjectColor() const { return in().hasProjectColor(); }
    QString projectColor() const { return in().projectColorName(); }
    QString dueLabel() const { return in().dueLabelText(); }
    bool overdue() const { return in().overdue; }
    bool reorderable() const { return in().reorderable; }
    bool awaitingConnection() const { return in().awaitingConnection; }
    int focusToken() const { return in().focusToken; }
    const QString& summary() const {
        in();
        return m_summary;
    }

Q_SIGNALS:
    void changed();
    void restingChanged();

private:
    // The input, worked out on the first read after a change of the request:
    // a row's bindings read it while the row is made, before the request's
    // own bindings have all run, and working it out then would only be
    // thrown away.
    const TaskRowInput& in() const;
    TaskRowInput make();
    void take(TaskRowInput next);
    // The request changed: the next read works the input out again.
    void requestChanged();
    // The task, the page or the selection may have changed the input.
    void refresh();
    void attach(PageViews* views);

    QPointer<PageViews> m_views;
    QMetaObject::Connection m_markConnection;
    QString m_taskID;
    QString m_title;
    bool m_showProject = false;
    bool m_boardCard = false;
    bool m_calendarRail = false;
    bool m_stale = true;
    // `changed` is being told; a refresh then waits for its end.
    bool m_telling = false;
    bool m_refreshAgain = false;
    bool m_resting = false;
    bool m_missed = false;
    bool m_requestMissed = false;
    bool m_markStale = true;
    int m_builds = 0;
    TaskRowInput m_input;
    QString m_titleMarkup;
    bool m_titleHasMarkup = false;
    QString m_summary;
};

}  // namespace qiro
