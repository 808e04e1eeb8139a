#pragma once
// A task row's input (TaskRowInput) as plain properties of one object the row
// holds. The row's bindings read some forty fields; read through the value
// type each read copied the whole input, and every raise of the row revision
// re-ran them all. Here the input is worked out once per change (the row
// revision, the row focus token, the task's selection mark or the row's own
// request) and `changed` is emitted only when it differs. Each group of
// fields has its own notice besides, told only when that group differs: a
// row reused for another task, or a task whose selection moved, runs again
// only the bindings reading what changed.
//
// The row hands it the page's views (`AppModel.pageViews`). Main thread only.

#include "Qiro/Rows/RowBoxAccessibility.h"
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
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged FINAL)
    // What the row asks for.
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(bool showProject READ showProject WRITE setShowProject NOTIFY showProjectChanged FINAL)
    Q_PROPERTY(bool boardCard READ boardCard WRITE setBoardCard NOTIFY boardCardChanged FINAL)
    Q_PROPERTY(bool calendarRail READ calendarRail WRITE setCalendarRail NOTIFY calendarRailChanged FINAL)
    // While the row is not shown (its page kept hidden, its cell pooled), the
    // changes it hears and those of its request wait; shown again, it works
    // them out at once.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged FINAL)

    // The input's fields, named as TaskRowInput names them.
    Q_PROPERTY(QString content READ content NOTIFY textChanged FINAL)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY textChanged FINAL)
    // The shown title as StyledText, and whether it holds more than its words
    // (without markup the row shows it as plain text, which lays out faster).
    Q_PROPERTY(QString titleMarkup READ titleMarkup NOTIFY textChanged FINAL)
    Q_PROPERTY(bool titleHasMarkup READ titleHasMarkup NOTIFY textChanged FINAL)
    // The title as a line draws it: StyledText (`titleStyled`) when it is
    // struck through (done, on a list line) or has markup, else plain text.
    // Empty while a new title waits for the trailing label beside it (which
    // sets the title's width) to be told: a text laid out is laid out once,
    // at the width it keeps.
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged FINAL)
    Q_PROPERTY(bool titleStyled READ titleStyled NOTIFY textChanged FINAL)
    Q_PROPERTY(int priority READ priority NOTIFY priorityChanged FINAL)
    Q_PROPERTY(bool child READ child NOTIFY childChanged FINAL)
    Q_PROPERTY(bool completed READ completed NOTIFY doneChanged FINAL)
    Q_PROPERTY(bool recurs READ recurs NOTIFY dueChanged FINAL)
    Q_PROPERTY(QStringList labels READ labels NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString cardState READ cardState NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString note READ note NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString subtasks READ subtasks NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool marked READ marked NOTIFY markChanged FINAL)
    Q_PROPERTY(bool selecting READ selecting NOTIFY markChanged FINAL)
    Q_PROPERTY(bool current READ current NOTIFY markChanged FINAL)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged FINAL)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged FINAL)
    Q_PROPERTY(QString face READ face NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString appearance READ appearance NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool attention READ attention NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool withOrlo READ withOrlo NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString landing READ landing NOTIFY landingChanged FINAL)
    Q_PROPERTY(QString projectName READ projectName NOTIFY projectChanged FINAL)
    Q_PROPERTY(bool hasProjectColor READ hasProjectColor NOTIFY projectChanged FINAL)
    Q_PROPERTY(QString projectColor READ projectColor NOTIFY projectChanged FINAL)
    Q_PROPERTY(QString dueLabel READ dueLabel NOTIFY dueChanged FINAL)
    Q_PROPERTY(bool overdue READ overdue NOTIFY dueChanged FINAL)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY reorderableChanged FINAL)
    Q_PROPERTY(bool awaitingConnection READ awaitingConnection NOTIFY faceChanged FINAL)
    Q_PROPERTY(int focusToken READ focusToken NOTIFY markChanged FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged FINAL)
    // The completion box: whether its hold takes the task back from Kiv (not
    // done, and the box shows Kiv's face), and what assistive technology
    // hears of it (RowBoxAccessibility).
    Q_PROPERTY(bool boxTakesBack READ boxTakesBack NOTIFY boxChanged FINAL)
    Q_PROPERTY(QString boxLabel READ boxLabel NOTIFY boxChanged FINAL)
    Q_PROPERTY(QString boxValue READ boxValue NOTIFY boxChanged FINAL)
    Q_PROPERTY(QString boxActionName READ boxActionName NOTIFY boxChanged FINAL)
    Q_PROPERTY(QString boxAction READ boxAction NOTIFY boxChanged FINAL)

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
    QString titleText() const {
        in();
        return m_titleWaits ? QString() : m_titleText;
    }
    bool titleStyled() const {
        in();
        return m_titleStyled;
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
    bool boxTakesBack() const {
        in();
        return m_boxTakesBack;
    }
    const QString& boxLabel() const {
        in();
        return m_box.label;
    }
    const QString& boxValue() const {
        in();
        return m_box.value;
    }
    const QString& boxActionName() const {
        in();
        return m_box.actionName;
    }
    const QString& boxAction() const {
        in();
        return m_box.action;
    }

Q_SIGNALS:
    // Anything the row draws differs (after the groups' own notices).
    void changed();
    void restingChanged();
    // The request.
    void viewsChanged();
    void taskIDChanged();
    void titleChanged();
    void showProjectChanged();
    void boardCardChanged();
    void calendarRailChanged();
    // The groups of fields.
    void textChanged();
    void titleTextChanged();
    void summaryChanged();
    void priorityChanged();
    void childChanged();
    void doneChanged();
    void dueChanged();
    void projectChanged();
    void cardChanged();
    void markChanged();
    void editingChanged();
    void faceChanged();
    void landingChanged();
    void reorderableChanged();
    void boxChanged();

private:
    // The input, worked out on the first read after a change of the request:
    // a row's bindings read it while the row is made, before the request's
    // own bindings have all run, and working it out then would only be
    // thrown away.
    const TaskRowInput& in() const;
    TaskRowInput make();
    // Takes the next input; returns the groups that differ from the last (Group bits).
    unsigned take(TaskRowInput next);
    // Tells the groups' notices and `changed`.
    void tell(unsigned groups);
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
    bool m_markStale = true;
    int m_builds = 0;
    TaskRowInput m_input;
    QString m_titleMarkup;
    bool m_titleHasMarkup = false;
    QString m_titleText;
    // The title reads empty while what places it is told (see titleText).
    bool m_titleWaits = false;
    bool m_titleStyled = false;
    QString m_summary;
    bool m_boxTakesBack = false;
    RowBoxAccessibility m_box;
};

}  // namespace qiro
