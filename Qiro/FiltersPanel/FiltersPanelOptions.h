#pragma once
// The chooser pages of the filters panel: which options a choice offers, in
// which order, which of them a find text leaves, and the value texts of the
// main page's Project and Label rows. Pure functions of the page's effective
// options and the store's lists; nothing is kept between drawings.

#include "Qiro/Page/FiltersPanelChoice.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qiro {

struct FiltersPanelOption {
    QString id;
    QString name;
    bool selected = false;
    friend bool operator==(const FiltersPanelOption&, const FiltersPanelOption&) = default;
};

// "Group by", "Sort", "Label", "Project" exactly; none for anything else.
std::optional<FiltersPanelChoice> filtersPanelChoiceNamed(const QString& title);
QString filtersPanelChoiceTitle(FiltersPanelChoice choice);

using ProjectLookup = std::function<std::optional<Project>(const QUuid&)>;

struct FiltersPanelSources {
    QStringList labels;            // the store's labels
    QList<Project> activeProjects; // the store's active projects, in order
    ProjectLookup project;         // any project by id, archived ones included
    bool hasAgents = false;        // the page shows some of Kiv's work
};

// Every option of the choice, in the order the list shows them before a find:
// group and sort in their fixed order, labels and projects selected first,
// then by the localized numeric order. Labels still selected but gone from the
// store stay listed; so do selected projects that are archived or deleted
// (named "Project" when deleted), so they can be unselected.
QList<FiltersPanelOption> filtersPanelOptions(FiltersPanelChoice choice, const PageViewOptions& effective,
                                              const FiltersPanelSources& sources);
// The options whose name contains `search` (case-insensitive, marks kept); all of them for "".
QList<FiltersPanelOption> visibleFiltersPanelOptions(const QList<FiltersPanelOption>& options, const QString& search);

// The main page's row texts: "All", else the names in plain text order joined by ", ".
QString projectFilterValueText(const std::set<QUuid>& projects, const ProjectLookup& project);
QString labelFilterValueText(const std::set<QString>& labels);

// The change a pick makes to the page's options (group and sort set, labels
// and projects toggle); false when the id names nothing (a project id that is
// no UUID).
bool applyFiltersPanelPick(FiltersPanelChoice choice, const QString& id, PageViewOptions& options);

}  // namespace qiro
