#pragma once
// The rows of each list page, worked out from the current page projection:
// the collection page (flat or grouped), a label's page, the Upcoming
// fortnight and a project's section list. The same rows give the page's
// keyboard and selection order (`taskOrder`). Main thread only.

#include "Qiro/Lists/PageRow.h"
#include "QiroCore/Foundation/Instant.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct PageSources;

// Which list body a page shows.
enum class ListPage { collection, upcoming, project, label, labels, completed };

struct PageRowsInput {
    ListPage page = ListPage::collection;
    std::optional<Instant> upcomingDay;  // the day the owner moved Upcoming to; none: tomorrow
    QString label;                       // a label's page
    QUuid projectID;                     // a project's page
};

// The Upcoming window: tomorrow by the store's clock and calendar, and the
// first day shown (never before tomorrow).
struct UpcomingWindow {
    Instant tomorrow;
    Instant start;
};

namespace PageRows {

// The list body of the current destination.
ListPage pageFor(const PageSources& sources);
// "collection", "upcoming", "project", "label", "labels", "completed"; and back
// (an unknown name is the collection).
QString pageName(ListPage page);
ListPage pageNamed(const QString& name);
// The input of the current destination with fresh view state.
PageRowsInput inputFor(const PageSources& sources);

UpcomingWindow upcomingWindow(const PageSources& sources, const std::optional<Instant>& selectedDay);
// "14 Dec · Tomorrow · Monday", or without the middle word on other days.
QString daySectionTitle(Instant day, Instant tomorrow, const PageSources& sources);

QList<PageRow> build(const PageSources& sources, const PageRowsInput& input);

// The ids of the task rows, each once, in row order.
QList<QUuid> taskOrder(const QList<PageRow>& rows);

}  // namespace PageRows

}  // namespace qiro
