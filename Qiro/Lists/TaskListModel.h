#pragma once
// The rows of one list page for its ListView: tasks (with their depth; a
// row reads the rest through AppModel.rowInputs.rowInputFor), context lines, headings,
// dividers, inline add lines and gaps, built from the current page projection. Every change of the projection's
// inputs is applied as the difference by row key (rows removed, moved,
// inserted, changed), never as a reset, so delegates are reused and focus and
// scroll stay. Changes are coalesced to one rebuild per event-loop turn; a
// reader of `taskOrder` gets fresh rows at once.
//
// While `active`, the model is the page's list the application model asks for
// the page's task order. While `resting` (its page kept but not shown) it does
// not rebuild; waking, it catches up at once. Main thread only.

#include "Qiro/Lists/PageRows.h"
#include "Qiro/Page/PageKey.h"
#include "QiroCore/Model/ProjectSection.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class ListPageTasks;

namespace PlainRowsPatch {
struct Splice;
}

class TaskListModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged FINAL)
    // "collection", "upcoming", "project", "label".
    Q_PROPERTY(QString page READ pageName WRITE setPageName NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString projectID READ projectIDText WRITE setProjectIDText NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // Upcoming: the first day shown and tomorrow (both starts of days in the store's calendar).
    Q_PROPERTY(QDateTime windowStart READ windowStart NOTIFY windowChanged FINAL)
    Q_PROPERTY(QDateTime tomorrow READ tomorrow NOTIFY windowChanged FINAL)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY windowChanged FINAL)
    // A label's page: whether the label has no open tasks at all.
    Q_PROPERTY(bool sourceEmpty READ sourceEmpty NOTIFY sourceEmptyChanged FINAL)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        TaskIDRole,
        DepthRole,
        TitleRole,
        DetailRole,
        AccentRole,
        CollapsedRole,
        ArchivedRole,
        PositionRole,
        SectionIDRole,
        ProjectIDRole,
        AddDayRole,
        AddDayWordsRole,
        GapRole,
    };

    explicit TaskListModel(QObject* parent = nullptr);
    ~TaskListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    QString pageName() const;
    void setPageName(const QString& name);
    const QString& label() const { return m_input.label; }
    void setLabel(const QString& label);
    QString projectIDText() const;
    void setProjectIDText(const QString& text);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool resting() const { return m_resting; }
    void setResting(bool resting);
    int count() const { return static_cast<int>(m_rows.size()); }
    QDateTime windowStart() const;
    QDateTime tomorrow() const;
    bool canGoBack() const;
    bool sourceEmpty() const { return m_sourceEmpty; }

    // Upcoming: moves the window by `days` from its start; back to tomorrow; to a day.
    Q_INVOKABLE void step(int days);
    Q_INVOKABLE void showTomorrow();
    Q_INVOKABLE void goToDate(const QDateTime& day);

    // The row of the task (its first), -1 when the page does not list it.
    Q_INVOKABLE int rowOfTask(const QString& taskID);
    // The first "Add task" line at or after `row` (the first of the page when
    // there is none after it), -1 when the page has none: where the new-task
    // key opens the editor.
    Q_INVOKABLE int addRowFrom(int row);
    // The stable key of `row` ("" out of range), as the key role gives it.
    Q_INVOKABLE QString rowKey(int row);
    // The row whose key is `key` now, -1 when no row has it.
    Q_INVOKABLE int rowOfKey(const QString& key);
    // The tasks a drop on the task of `row` lands among, in list order: the
    // tasks its list (a block between headings: a section, a day, the page)
    // shows with the same parent. For a subtask these are its parent's
    // displayed children in child order; for a top-level task, the list's
    // top-level tasks (a subtask the list also lists is never a peer of
    // top-level rows: renumbering it among them would reorder its siblings).
    Q_INVOKABLE QStringList peersOf(int row);
    // The rows now, brought up to date first.
    const QList<PageRow>& rows();
    QList<QUuid> taskOrder();
    // Whether the list shows the page `input` names (its view state aside).
    bool describes(const PageRowsInput& input) const;
    // An inline add line's Return: adds the typed task with the line's
    // defaults. "" when the field may clear, else the sentence to show (the
    // line named only fields and nothing was added).
    Q_INVOKABLE QString addTask(int row, const QString& text);
    // A divider's Return: adds the section there; false keeps the field open.
    Q_INVOKABLE bool addSection(int row, const QString& name);
    // Drops of the dragged task onto the section a row belongs to.
    Q_INVOKABLE bool canDrop(int row);
    Q_INVOKABLE bool drop(int row);
    // Rebuilds now if anything changed since the last rebuild.
    void refreshNow();
    // Makes the rows `next`, as the difference from the rows now.
    void apply(QList<PageRow> next);

Q_SIGNALS:
    void viewsChanged();
    void inputChanged();
    void activeChanged();
    void restingChanged();
    void countChanged();
    void windowChanged();
    void sourceEmptyChanged();

private:
    // What a plain list's rows were last built from: the projection's key
    // (its completions in their hold and retained tasks aside: a plain list
    // shows them as the tasks shown say), the records of the tasks shown, the
    // list order, the store's tasks and the display calendar. Equal inputs
    // build equal rows.
    struct PlainFrom {
        PageRowsInput input;
        PageKey key;
        PageViewOptions order;
        QList<TaskItem> visible;
        QList<TaskItem> stored;
        QString zone;
        int firstWeekday = 0;
        // The same page, options, clock minute and calendar: only the store
        // and the tasks shown may differ.
        static bool sameFrame(const PlainFrom& a, const PlainFrom& b);
        // Whether a store change may carry the rows over (PlainRowsPatch).
        bool carriesRows() const;
    };
    std::optional<PlainFrom> plainFrom() const;
    // Of two inputs in the same frame: whether they build equal rows.
    static bool sameInputs(const PlainFrom& a, const PlainFrom& b);
    void scheduleRefresh();
    // Makes `splice` on the rows as they stand, telling the views the rows
    // that leave, come or draw anew; false (nothing made) when a row moves.
    bool takeInPlace(const PlainRowsPatch::Splice& splice);
    void attach();
    void detach();
    void registerWithPage();
    std::optional<ProjectSection> sectionOfRow(int row) const;

    QPointer<PageViews> m_views;
    PageRowsInput m_input;
    QList<PageRow> m_rows;
    // While `apply` tells the views its edits: the rows they have been told of.
    QList<const PageRow*> m_shown;
    bool m_telling = false;
    bool m_active = false;
    bool m_resting = false;
    bool m_dirty = true;
    bool m_posted = false;
    bool m_sourceEmpty = false;
    UpcomingWindow m_window{};
    std::optional<PlainFrom> m_builtFrom;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace qiro
