// The label, saved-filter, page, view, settings, activity and data-file
// actions of the entity tools.

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/DisplayControls.h"
#include "Qiro/Roles/PageFilterControls.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Roles/PageViewControls.h"
#include "Qiro/Roles/SavedFilterEdits.h"
#include "Qiro/Roles/SearchQuery.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkAppServices.h"
#include "Qiro/Talk/TalkEntityReach.h"
#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkSurfaces.h"
#include "Qiro/Talk/TalkViewTools.h"
#include "QiroCore/Assistant/TalkPageTargets.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Store.h"

#include <QRegularExpression>

namespace qiro {

using Action = AppCommandRegistry::Action;
using TalkPageTargets::TalkPage;

namespace {

Destination destinationOf(const TalkPage& page) {
    switch (page.kind) {
    case TalkPage::Kind::savedFilter:
        return Destination::savedFilter(page.id);
    case TalkPage::Kind::project:
        return Destination::project(page.id);
    case TalkPage::Kind::label:
        return Destination::labelPage(page.label);
    default:
        // The payload-free kinds are declared in the same order.
        return Destination::fixed(static_cast<Destination::Kind>(static_cast<int>(page.kind)));
    }
}

TalkPage talkPageOf(const Destination& destination) {
    TalkPage page;
    page.kind = static_cast<TalkPage::Kind>(static_cast<int>(destination.kind()));
    page.id = destination.id();
    page.label = destination.label();
    return page;
}

// The label `target` names, with every "@" at either end dropped.
QString labelNamed(const TalkOperation& operation, const Store& store) {
    QString name = operation.target;
    while (name.startsWith(u'@'))
        name.remove(0, 1);
    while (name.endsWith(u'@'))
        name.chop(1);
    const auto label = TalkPageTargets::existingLabel(store.labels(), name);
    if (!label)
        talkToolFailure(u"Which existing label do you mean?");
    return *label;
}

// Non-empty runs of characters that are not white space.
QStringList splitWords(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

// MARK: Labels

void TalkEntityTools::labelAction(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    switch (operation.action) {
    case Action::labelCreate:
        if (operation.value.isEmpty())
            talkToolFailure(u"What should the label be called?");
        store().createLabel(operation.value);
        return;
    case Action::labelRename: {
        const QString label = labelNamed(operation, store());
        if (!store().editLabel(label, operation.value))
            talkToolFailure(u"Choose a nonempty, different label name.");
        const QString joined = splitWords(operation.value).join(u'_');
        const QString renamed = TalkPageTargets::existingLabel(store().labels(), joined).value_or(joined);
        if (m_reach.page.navigator.page() == Destination::labelPage(label))
            m_reach.page.navigator.showPage(Destination::labelPage(renamed));
        rows << TalkEntityRow::fresh(QStringLiteral("Label"), operation.value,
                                     AppCommandRegistry::title(operation.action));
        return;
    }
    default: {
        const QString label = labelNamed(operation, store());
        store().deleteLabel(label);
        if (m_reach.page.navigator.page() == Destination::labelPage(label))
            m_reach.page.navigator.showPage(Destination::fixed(Destination::Kind::labels));
        rows << TalkEntityRow::fresh(QStringLiteral("Label"), label, AppCommandRegistry::title(operation.action));
        return;
    }
    }
}

// MARK: Saved filters

void TalkEntityTools::createFilter(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    if (operation.value.trimmed().isEmpty())
        talkToolFailure(u"What should the filter be called?");
    const auto options = TalkPageTargets::filterOptions(operation, store());
    const auto filter = options ? m_reach.page.filters.addSavedFilter(operation.value, *options)
                                : m_reach.page.filters.saveFilterFromPage(operation.value);
    if (!filter)
        talkToolFailure(u"What should the filter be called?");
    rows << TalkEntityRow{filter->id, QStringLiteral("Filter"), filter->name, QStringLiteral("Created")};
}

void TalkEntityTools::filterAction(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    const QList<SavedFilter> named =
        TalkPageTargets::savedFiltersNamed(operation, m_reach.page.filters.allSavedFilters());
    if (named.size() != 1 || named.first().id == SavedFilter::kivWork().id)
        talkToolFailure(u"Choose an editable saved filter.");
    const SavedFilter filter = named.first();
    QString title = filter.name;
    switch (operation.action) {
    case Action::filterRename:
        if (operation.value.isEmpty())
            talkToolFailure(u"What should the filter be called?");
        m_reach.page.filters.renameSavedFilter(filter.id, operation.value);
        title = operation.value;
        break;
    case Action::filterDelete:
        m_reach.page.filters.deleteSavedFilter(filter.id);
        break;
    case Action::filterFavorite:
        if (TalkResolution::resolveOnOff(operation.value) != filter.isFavorite)
            m_reach.page.filters.toggleSavedFilterFavorite(filter.id);
        break;
    default: {
        const PageViewOptions wanted = TalkPageTargets::filterOptions(operation, store()).value_or(PageViewOptions{});
        const bool fresh = operation.value == QLatin1String("replace") || operation.value == QLatin1String("clear");
        PageViewOptions options = fresh ? PageViewOptions{} : filter.options;
        if (!operation.project.isEmpty())
            options.projects = wanted.projects;
        if (operation.number != 0)
            options.priorities = wanted.priorities;
        if (!operation.values.isEmpty())
            options.labels = wanted.labels;
        if (!operation.due.isEmpty())
            options.date = wanted.date;
        QList<SavedFilter> filters = m_reach.page.filters.savedFilters();
        const auto it = std::find_if(filters.begin(), filters.end(),
                                     [&](const SavedFilter& f) { return f.id == filter.id; });
        if (it == filters.end())
            talkToolFailure(u"Choose an editable saved filter.");
        it->options = options;
        // The file is written when the dispatcher records the step.
        m_reach.page.filters.setSavedFilters(filters);
        break;
    }
    }
    rows << TalkEntityRow{filter.id, QStringLiteral("Filter"), title, AppCommandRegistry::title(operation.action)};
}

// MARK: The page and its view options

void TalkEntityTools::viewAction(const TalkOperation& operation, const TalkToolContext& context,
                                 QList<QUuid>& touchedTasks) {
    static constexpr const char16_t* kSortHere = u"Open a task list or group this view before sorting it.";
    switch (operation.action) {
    case Action::viewOpen:
    case Action::open_page:
        return openPage(operation, context, touchedTasks);
    case Action::viewSort: {
        if (!m_reach.page.view.pageAllowsSorting())
            talkToolFailure(kSortHere);
        const auto sort = TalkPageTargets::sortNamed(operation.value.toLower());
        if (!sort)
            talkToolFailure(u"Choose manual, date, priority, name or added.");
        m_reach.page.view.setPageSort(*sort);
        return;
    }
    case Action::viewGroup: {
        if (!m_reach.page.view.pageAllowsGrouping())
            talkToolFailure(u"Open a task list before grouping it.");
        const auto grouping = TalkPageTargets::groupingNamed(operation);
        if (!grouping)
            talkToolFailure(u"Choose a grouping: none, date, priority, project, label or who.");
        m_reach.page.view.setPageGrouping(*grouping);
        return;
    }
    case Action::viewCompleted:
        m_reach.page.view.setPageCompleted(TalkResolution::resolveOnOff(operation.value));
        return;
    case Action::viewDescending: {
        if (!m_reach.page.view.pageAllowsSorting())
            talkToolFailure(kSortHere);
        m_reach.page.view.setPageDescending(TalkResolution::resolveOnOff(operation.value));
        return;
    }
    case Action::viewReset:
        m_reach.page.viewFilters.resetPageFilters();
        return;
    case Action::viewFilter:
        TalkViewTools::runViewTool(m_reach.page.viewFilters, m_reach.store, operation);
        return;
    default:
        return setLayout(operation, context);
    }
}

void TalkEntityTools::openPage(const TalkOperation& operation, const TalkToolContext& context,
                               QList<QUuid>& touchedTasks) {
    using Target = TalkPageTargets::PageTarget;
    const Target target = TalkPageTargets::openPage(operation, context);
    switch (target.kind) {
    case Target::Kind::page:
        m_reach.page.navigator.showPage(destinationOf(target.page));
        return;
    case Target::Kind::search:
        m_reach.page.navigator.showPage(Destination::fixed(Destination::Kind::search));
        m_reach.search.setQuery(target.query);
        return;
    case Target::Kind::start:
        TalkSurfaces::openStartFlow(m_reach.surfaces);
        return;
    case Target::Kind::settingsPane:
        m_reach.pane.showSettingsPane();
        return;
    case Target::Kind::settingsAccess:
        TalkSurfaces::openSettingsSection(m_reach.surfaces, SettingsSection::access);
        return;
    case Target::Kind::settingsAboutMe:
        TalkSurfaces::openSettingsSection(m_reach.surfaces, SettingsSection::aboutMe);
        return;
    case Target::Kind::pageBrief:
        TalkSurfaces::openPageBrief(m_reach.surfaces);
        return;
    case Target::Kind::projectBrief:
        TalkSurfaces::openBrief(m_reach.surfaces, target.id);
        return;
    case Target::Kind::task:
        m_reach.pane.openTaskInPane(target.id);
        touchedTasks << target.id;
        return;
    }
}

void TalkEntityTools::setLayout(const TalkOperation& operation, const TalkToolContext& context) {
    const Destination page =
        destinationOf(TalkPageTargets::layoutPage(operation, talkPageOf(m_reach.page.navigator.page()), context));
    const QList<ProjectLayout> choices = layoutChoices(page);
    if (choices.isEmpty())
        talkToolFailure(u"Open Inbox, Today, Upcoming, a project, label or filter before changing its layout.");
    const auto layout = projectLayoutFromRaw(operation.value.toLower().toStdString());
    if (!layout)
        talkToolFailure(u"Choose list, board, calendar or roadmap.");
    if (!choices.contains(*layout))
        talkToolFailure(QStringLiteral("Choose ") + TalkPageTargets::layoutWords(choices).join(QStringLiteral(", ")) +
                        QStringLiteral(" for this page."));
    m_reach.page.view.setPageLayout(*layout, page);
}

// MARK: Settings

void TalkEntityTools::settingsAction(const TalkOperation& operation) {
    switch (operation.action) {
    case Action::settingsDefaultReminder:
        store().setDefaultReminder(TalkResolution::resolveOnOff(operation.value), operation.number);
        return;
    case Action::settingsResetSubtasks:
        store().setResetSubtasks(TalkResolution::resolveOnOff(operation.value));
        return;
    case Action::settingsTimeZone:
        if (!CivilCalendar::isValidTimeZone(operation.value))
            talkToolFailure(u"Which IANA time zone should I use?");
        store().setTimeZone(operation.value);
        if (m_services.setArchiveTimeZone) {
            m_services.setArchiveTimeZone(operation.value);
        } else {
            m_reach.talk.modifyArchive([&](TalkArchive& archive) { archive.timeZone = operation.value; });
            m_reach.preferences.scheduleSave();
        }
        return;
    case Action::settingsAbout:
        store().setAboutMe(operation.value);
        return;
    case Action::settingsAppearance: {
        const auto name = TalkPageTargets::appearanceNamed(operation);
        const auto appearance = name ? appearanceFromRaw(*name) : std::nullopt;
        if (!appearance)
            talkToolFailure(u"Choose System, Light or Dark appearance.");
        m_reach.display.setDisplayPreferences(*appearance);
        return;
    }
    case Action::settingsWeekStart: {
        const auto day = TalkPageTargets::weekdayNamed(operation.value.toLower());
        if (!day)
            talkToolFailure(u"Choose System or a weekday name.");
        m_reach.display.setDisplayPreferences(std::nullopt, std::nullopt, *day);
        return;
    }
    case Action::settingsTextSize:
        if (operation.number < 0 || operation.number > 3)
            talkToolFailure(u"Choose text size 0 (Standard), 1 (Larger), 2 (Extra large) or 3 (Largest).");
        m_reach.display.setDisplayPreferences(std::nullopt, int(operation.number));
        return;
    default: {
        const bool on = TalkResolution::resolveOnOff(operation.value);
        if (m_services.applyOpenAtLogin)
            m_services.applyOpenAtLogin(on);
        else
            m_reach.display.setOpenAtLogin(on);
        return;
    }
    }
}

// MARK: Activity and data files

void TalkEntityTools::openActivity(const TalkOperation& operation, const TalkIntent& intent,
                                   const TalkToolContext& context, QList<QUuid>& touchedTasks) {
    TalkActivityScope scope;
    if (!operation.project.isEmpty()) {
        scope = {TalkActivityScope::Kind::project,
                 TalkResolution::resolveProject(operation.project, false, store()).id};
    } else if (!operation.target.isEmpty() || operation.scope == TalkOperation::Scope::open) {
        const QList<QUuid> ids = TalkResolution::resolveTaskSet(operation, intent, std::nullopt, std::nullopt, context);
        if (ids.size() != 1)
            talkToolFailure(u"Which task's activity should I open?");
        scope = {TalkActivityScope::Kind::task, ids.first()};
        touchedTasks << ids;
    }
    m_services.activityScope = scope;
    if (m_services.showActivity)
        m_services.showActivity(scope);
}

void TalkEntityTools::dataAction(Action action) {
    if (TestDataIsolation::isolation())
        return;
    const auto& flow = action == Action::dataExport   ? m_services.exportData
                       : action == Action::dataImport ? m_services.importData
                                                      : m_services.restoreBackup;
    if (flow)
        flow();
}

}  // namespace qiro
