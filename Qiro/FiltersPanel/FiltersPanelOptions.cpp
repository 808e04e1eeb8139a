#include "Qiro/FiltersPanel/FiltersPanelOptions.h"

#include "Qiro/Base/IdText.h"
#include "QiroCore/Foundation/Text.h"

#include <QUuid>

#include <algorithm>

namespace qiro {

namespace {

QString raw(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void sortSelectedFirst(QList<FiltersPanelOption>& options) {
    std::stable_sort(options.begin(), options.end(), [](const FiltersPanelOption& a, const FiltersPanelOption& b) {
        if (a.selected != b.selected)
            return a.selected;
        return text::localizedCompare(a.name, b.name) < 0;
    });
}

}  // namespace

std::optional<FiltersPanelChoice> filtersPanelChoiceNamed(const QString& title) {
    for (FiltersPanelChoice choice :
         {FiltersPanelChoice::group, FiltersPanelChoice::sort, FiltersPanelChoice::label, FiltersPanelChoice::project})
        if (filtersPanelChoiceTitle(choice) == title)
            return choice;
    return std::nullopt;
}

QString filtersPanelChoiceTitle(FiltersPanelChoice choice) {
    switch (choice) {
    case FiltersPanelChoice::group:
        return QStringLiteral("Group by");
    case FiltersPanelChoice::sort:
        return QStringLiteral("Sort");
    case FiltersPanelChoice::label:
        return QStringLiteral("Label");
    case FiltersPanelChoice::project:
        break;
    }
    return QStringLiteral("Project");
}

QList<FiltersPanelOption> filtersPanelOptions(FiltersPanelChoice choice, const PageViewOptions& effective,
                                              const FiltersPanelSources& sources) {
    QList<FiltersPanelOption> options;
    switch (choice) {
    case FiltersPanelChoice::group:
        for (PageViewOptions::Grouping grouping : PageViewOptions::allGroupings) {
            if (grouping == PageViewOptions::Grouping::who && !sources.hasAgents
                && effective.grouping != PageViewOptions::Grouping::who)
                continue;
            options.append({raw(rawValue(grouping)), raw(rawValue(grouping)), effective.grouping == grouping});
        }
        return options;
    case FiltersPanelChoice::sort:
        for (PageViewOptions::Sort sort : PageViewOptions::allSorts)
            options.append({raw(rawValue(sort)), raw(rawValue(sort)), effective.sort == sort});
        return options;
    case FiltersPanelChoice::label: {
        QStringList names = sources.labels;
        for (const QString& label : effective.labels)
            if (!names.contains(label))
                names.append(label);
        for (const QString& name : std::as_const(names))
            options.append({name, name, effective.labels.count(name) > 0});
        break;
    }
    case FiltersPanelChoice::project: {
        std::set<QUuid> listed;
        for (const Project& project : sources.activeProjects) {
            options.append({idText(project.id), project.name, effective.projects.count(project.id) > 0});
            listed.insert(project.id);
        }
        // A selected project that is no longer active still filters the page.
        for (const QUuid& id : effective.projects) {
            if (listed.count(id))
                continue;
            const std::optional<Project> project = sources.project ? sources.project(id) : std::nullopt;
            options.append({idText(id), project ? project->name : QStringLiteral("Project"), true});
        }
        break;
    }
    }
    sortSelectedFirst(options);
    return options;
}

QList<FiltersPanelOption> visibleFiltersPanelOptions(const QList<FiltersPanelOption>& options, const QString& search) {
    if (search.isEmpty())
        return options;
    QList<FiltersPanelOption> visible;
    for (const FiltersPanelOption& option : options)
        if (option.name.contains(search, Qt::CaseInsensitive))
            visible.append(option);
    return visible;
}

QString projectFilterValueText(const std::set<QUuid>& projects, const ProjectLookup& project) {
    if (projects.empty())
        return QStringLiteral("All");
    QStringList names;
    for (const QUuid& id : projects) {
        const std::optional<Project> found = project ? project(id) : std::nullopt;
        names.append(found ? found->name : QStringLiteral("Project"));
    }
    std::sort(names.begin(), names.end());  // plain text order, as the value reads
    return names.join(QStringLiteral(", "));
}

QString labelFilterValueText(const std::set<QString>& labels) {
    if (labels.empty())
        return QStringLiteral("All");
    QStringList names(labels.begin(), labels.end());
    std::sort(names.begin(), names.end());
    return names.join(QStringLiteral(", "));
}

bool applyFiltersPanelPick(FiltersPanelChoice choice, const QString& id, PageViewOptions& options) {
    const QByteArray utf8 = id.toUtf8();
    switch (choice) {
    case FiltersPanelChoice::group:
        options.grouping = groupingFromRaw(std::string_view(utf8.constData(), std::size_t(utf8.size())))
                               .value_or(PageViewOptions::Grouping::none);
        return true;
    case FiltersPanelChoice::sort:
        options.sort = sortFromRaw(std::string_view(utf8.constData(), std::size_t(utf8.size())))
                           .value_or(PageViewOptions::Sort::manual);
        return true;
    case FiltersPanelChoice::label:
        if (!options.labels.erase(id))
            options.labels.insert(id);
        return true;
    case FiltersPanelChoice::project: {
        const QUuid project = QUuid::fromString(id);
        if (project.isNull())
            return false;
        if (!options.projects.erase(project))
            options.projects.insert(project);
        return true;
    }
    }
    return false;
}

}  // namespace qiro
