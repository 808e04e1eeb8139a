#pragma once
// The view filter tool's reading of an operation: which one filter of the
// current page it sets (date, priorities, labels, projects, who or mark) and
// to what. Every word is checked before anything is set, so a refusal leaves
// the page as it was; setting the filter through the page is the application's.
//
// Reads the store (project names) on the main thread; changes nothing.

#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QStringList>
#include <QUuid>
#include <variant>

namespace qiro {

class Store;

namespace TalkViewFilter {

struct Date { PageViewOptions::DateFilter value; };
struct Priorities { QList<Priority> value; };  // empty clears
struct Labels { QStringList value; };          // as typed; empty clears
struct Projects { QList<QUuid> value; };       // empty clears
struct Who { PageViewOptions::Who value; };
struct Mark { PageViewOptions::Mark value; };
using Change = std::variant<Date, Priorities, Labels, Projects, Who, Mark>;

// What the page keeps: whether it has a date filter and a project filter.
struct Page {
    bool allowsDateFilter = false;
    bool allowsProjectFilter = false;
};

// The change the operation asks for. Throws TalkToolFailure with the owner's
// sentence, or the failure of resolveProject.
Change read(const TalkOperation& operation, const Page& page, const Store& store);

}  // namespace TalkViewFilter

}  // namespace qiro
