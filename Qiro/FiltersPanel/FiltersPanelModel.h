#pragma once
// The filters panel's view of the current page. It keeps no copy of the
// options: `facts` is read again from the application model after every
// change of the page, its options, the filters or the store, and every
// control's press is one page operation of the model. QML makes one per
// shown panel and sets `model`.

#include "Qiro/PageViews/PageChangeWatch.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class FiltersPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    // who, mark, date ("all", "overdue", ...), priorities (numbers), showsWho,
    // allowsDate, allowsProject, agentCount, needsYouCount, waitingCount,
    // isKivWork, layoutChoices and layout ("list", ...), allowsGrouping,
    // allowsSorting, grouping and sort (their titles), groupingActive,
    // sortActive, descending, completed, projectValue, projectActive,
    // labelValue, labelActive, savedFilterPage, hasActiveFilters.
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY factsChanged)

public:
    explicit FiltersPanelModel(QObject* parent = nullptr);

    PageViews* views() const { return m_views; }
    void setViews(PageViews* views);
    const QVariantMap& facts() const { return m_facts; }

    // The options of a chooser ("Group by", "Sort", "Label", "Project") that a
    // find text leaves: [{id, name, selected}]; `total` is how many there are
    // before the find.
    Q_INVOKABLE QVariantList options(const QString& choice, const QString& search) const;
    Q_INVOKABLE int optionCount(const QString& choice) const;
    // A pick on a chooser page; answers whether the page goes back to the main page.
    Q_INVOKABLE bool pick(const QString& choice, const QString& id);
    // The "All" row of Label and Project.
    Q_INVOKABLE void clearChoice(const QString& choice);

    Q_INVOKABLE void setWho(const QString& who);
    Q_INVOKABLE void toggleMark(const QString& mark);
    Q_INVOKABLE void toggleDate(const QString& date);
    Q_INVOKABLE void togglePriority(int number);
    Q_INVOKABLE void setLayout(const QString& layout);
    Q_INVOKABLE void toggleDescending();
    Q_INVOKABLE void setCompleted(bool completed);
    // "Save": true when a filter was made (its page is shown, the panel closed).
    Q_INVOKABLE bool saveAsFilter(const QString& name);
    Q_INVOKABLE void resetAll();
    Q_INVOKABLE void close();

    void refresh();

Q_SIGNALS:
    void viewsChanged();
    void factsChanged();

private:
    QPointer<PageViews> m_views;
    PageChangeFollower m_watch;  // one refresh per burst of changes, on the next turn
    QVariantMap m_facts;
};

}  // namespace qiro
