#pragma once
// The words of an operation turned into the app's values: the view options a
// saved filter should hold, the page an operation asks to open or to lay out,
// and the words that name sorts, groupings, layouts, colours, appearances and
// weekdays.
//
// Pages are named here by `TalkPage` (the kinds and payloads of the app's
// destinations, in the same order), so the readers stay free of interface types;
// the application maps one to the other. `openPage` only resolves what to open:
// moving to the page, pane or settings section is the application's.
//
// Names compare by sameNameIgnoringCase (case only), untrimmed unless a rule
// trims; a label on `openPage` only matches as stored, exactly.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace qiro::TalkPageTargets {

// A page of the main window.
struct TalkPage {
    enum class Kind { savedFilter, project, label, inbox, today, upcoming, labels, completed, search, start };
    Kind kind = Kind::today;
    QUuid id;       // the saved filter or project
    QString label;  // the label's name as stored

    static TalkPage fixed(Kind kind) { return TalkPage{kind, QUuid(), QString()}; }
    friend bool operator==(const TalkPage&, const TalkPage&) = default;
};

// What `viewOpen` and `open_page` open.
struct PageTarget {
    enum class Kind {
        page,             // `page`
        search,           // the search page, searching `query`
        start,            // the start page with a new or reset start flow
        settingsPane,     // the settings pane of the capture palette; the page stays
        settingsAccess,   // the access section of the settings
        settingsAboutMe,  // the About me section of the settings
        pageBrief,        // the brief of the project on the current page, else the Inbox's
        projectBrief,     // the brief of project `id`
        task,             // task `id` in the side pane
    };
    Kind kind = Kind::page;
    TalkPage page;
    QString query;
    QUuid id;
};

// What the operation opens. Throws TalkToolFailure ("Which task, project or view
// should I open?", and the failures of resolveProject and resolveTaskSet).
PageTarget openPage(const TalkOperation& operation, const TalkToolContext& context);
// The page whose layout changes: named by `target` (else `project`), the
// current page when neither is given. Throws "Which project, label or filter
// should change layout?".
TalkPage layoutPage(const TalkOperation& operation, const TalkPage& current, const TalkToolContext& context);

// The saved-filter options the operation names (project, priority, labels,
// date); none when nothing differs from the defaults. Throws TalkToolFailure.
std::optional<PageViewOptions> filterOptions(const TalkOperation& operation, const Store& store);

// A sort named by its title lower-cased, or "added".
std::optional<PageViewOptions::Sort> sortNamed(const QString& lowered);
// The grouping the value names by its title in any case, or "who" in small letters.
std::optional<PageViewOptions::Grouping> groupingNamed(const TalkOperation& operation);
// "System", "Light" or "Dark" as the value names it in any case (untrimmed).
std::optional<QString> appearanceNamed(const TalkOperation& operation);
// 0 for "system", 1 (Sunday) to 7 (Saturday) for a weekday name; the word lower-cased by the caller.
std::optional<int> weekdayNamed(const QString& lowered);
// A project colour ("red" is rose); the word trimmed and lower-cased here.
std::optional<ProjectColor> colorNamed(const QString& word);
// The layouts' raw values, in order.
QStringList layoutWords(const QList<ProjectLayout>& layouts);

// The first label equal to the name, as the list spells it.
std::optional<QString> existingLabel(const QStringList& labels, const QString& name);
// existingLabel after one leading "@" of the name is dropped.
std::optional<QString> existingLabelIgnoringAt(const QStringList& labels, const QString& name);
std::optional<Project> firstNamed(const QList<Project>& projects, const QString& name);
std::optional<SavedFilter> firstNamed(const QList<SavedFilter>& filters, const QString& name);
// Every saved filter whose name equals the operation's target.
QList<SavedFilter> savedFiltersNamed(const TalkOperation& operation, const QList<SavedFilter>& allSavedFilters);

}  // namespace qiro::TalkPageTargets
