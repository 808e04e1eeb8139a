#include "Qiro/FiltersPanel/FiltersPanelModel.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/FiltersPanel/FiltersPanelOptions.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Page/FiltersPanelChoice.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Store.h"

#include <QVariantMap>
#include <array>

namespace qiro {

namespace {

template <typename Enum, std::size_t N>
std::optional<Enum> caseNamed(const QString& name, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

constexpr std::array<const char*, 4> kWho{"all", "mine", "kiv", "work"};
constexpr std::array<const char*, 3> kMark{"any", "needsYou", "waiting"};
constexpr std::array<const char*, 5> kDate{"all", "overdue", "today", "week", "undated"};
constexpr std::array<const char*, 4> kLayout{"list", "board", "calendar", "roadmap"};

QString rawName(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

FiltersPanelSources sourcesOf(const PageViews& views) {
    const Store& store = views.store();
    FiltersPanelSources sources;
    sources.labels = store.labels();
    sources.activeProjects = store.activeProjects();
    sources.project = [&store](const QUuid& id) { return store.project(id); };
    sources.hasAgents = views.projector().currentProjection()->hasAgents();
    return sources;
}

}  // namespace

FiltersPanelModel::FiltersPanelModel(QObject* parent) : QObject(parent) {}

void FiltersPanelModel::setViews(PageViews* views) {
    assignInput(*this, m_views, views, &FiltersPanelModel::viewsChanged, [&] {
        m_watch.follow(views, this, [this] { refresh(); });
        refresh();
    });
}

void FiltersPanelModel::refresh() {
    if (!m_views)
        return;
    PageViews& views = *m_views;
    const Store& store = views.store();
    const PageViewOptions o = views.page().effectiveViewOptions();
    const std::shared_ptr<PageProjection> projection = views.projector().currentProjection();
    QVariantList priorities;
    for (Priority p : o.priorities)
        priorities.append(int(p));
    QVariantList layouts;
    for (ProjectLayout layout : layoutChoices(views.page().destination()))
        layouts.append(QLatin1String(kLayout[std::size_t(layout)]));
    const ProjectLookup lookup = [&store](const QUuid& id) { return store.project(id); };

    QVariantMap facts{
        {QStringLiteral("who"), QLatin1String(kWho[std::size_t(o.who)])},
        {QStringLiteral("mark"), QLatin1String(kMark[std::size_t(o.mark)])},
        {QStringLiteral("date"), QLatin1String(kDate[std::size_t(o.date)])},
        {QStringLiteral("priorities"), priorities},
        {QStringLiteral("showsWho"), views.page().pageShowsOwnerFilter()},
        {QStringLiteral("allowsDate"), views.page().pageAllowsDateFilter()},
        {QStringLiteral("allowsProject"), views.page().pageAllowsProjectFilter()},
        {QStringLiteral("agentCount"), projection->agentCount()},
        {QStringLiteral("needsYouCount"), projection->needsYouCount()},
        {QStringLiteral("waitingCount"), projection->waitingCount()},
        {QStringLiteral("isKivWork"), views.page().isKivWorkPage()},
        {QStringLiteral("layoutChoices"), layouts},
        {QStringLiteral("layout"), QLatin1String(kLayout[std::size_t(views.page().pageLayout())])},
        {QStringLiteral("allowsGrouping"), views.page().pageAllowsGrouping()},
        {QStringLiteral("allowsSorting"), views.page().pageAllowsSorting()},
        {QStringLiteral("grouping"), rawName(rawValue(o.grouping))},
        {QStringLiteral("groupingActive"), o.grouping != PageViewOptions::Grouping::none},
        {QStringLiteral("sort"), rawName(rawValue(o.sort))},
        {QStringLiteral("sortActive"), o.sort != PageViewOptions::Sort::manual},
        {QStringLiteral("descending"), o.descending},
        {QStringLiteral("completed"), o.completed},
        {QStringLiteral("projectValue"), projectFilterValueText(o.projects, lookup)},
        {QStringLiteral("projectActive"), !o.projects.empty()},
        {QStringLiteral("labelValue"), labelFilterValueText(o.labels)},
        {QStringLiteral("labelActive"), !o.labels.empty()},
        {QStringLiteral("savedFilterPage"), views.page().savedFilterForDestination().has_value()},
        {QStringLiteral("hasActiveFilters"), o.hasActiveFilters()},
    };
    if (facts != m_facts) {
        m_facts = std::move(facts);
        Q_EMIT factsChanged();
    }
}

QVariantList FiltersPanelModel::options(const QString& choiceTitle, const QString& search) const {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_views || !choice)
        return {};
    const QList<FiltersPanelOption> all =
        filtersPanelOptions(*choice, m_views->page().effectiveViewOptions(), sourcesOf(*m_views));
    QVariantList list;
    for (const FiltersPanelOption& option : visibleFiltersPanelOptions(all, search))
        list.append(QVariantMap{{QStringLiteral("id"), option.id},
                                {QStringLiteral("name"), option.name},
                                {QStringLiteral("selected"), option.selected}});
    return list;
}

int FiltersPanelModel::optionCount(const QString& choiceTitle) const {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_views || !choice)
        return 0;
    return int(filtersPanelOptions(*choice, m_views->page().effectiveViewOptions(), sourcesOf(*m_views)).size());
}

bool FiltersPanelModel::pick(const QString& choiceTitle, const QString& id) {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_views || !choice)
        return false;
    PageViewOptions check = m_views->page().storedViewOptions();
    if (applyFiltersPanelPick(*choice, id, check))
        m_views->page().updatePageOptions([&](PageViewOptions& o) { applyFiltersPanelPick(*choice, id, o); });
    return *choice == FiltersPanelChoice::group || *choice == FiltersPanelChoice::sort;
}

void FiltersPanelModel::clearChoice(const QString& choiceTitle) {
    if (const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle); m_views && choice)
        m_views->page().clearPageChoice(*choice);
}

void FiltersPanelModel::setWho(const QString& who) {
    if (const auto value = caseNamed<PageViewOptions::Who>(who, kWho); m_views && value)
        m_views->page().setPageWhoFilter(*value);
}

void FiltersPanelModel::toggleMark(const QString& mark) {
    if (const auto value = caseNamed<PageViewOptions::Mark>(mark, kMark); m_views && value)
        m_views->page().togglePageMarkFilter(*value);
}

void FiltersPanelModel::toggleDate(const QString& date) {
    if (const auto value = caseNamed<PageViewOptions::DateFilter>(date, kDate); m_views && value)
        m_views->page().togglePageDateFilter(*value);
}

void FiltersPanelModel::togglePriority(int number) {
    if (m_views && number >= 1 && number <= 4)
        m_views->page().togglePagePriority(static_cast<Priority>(number));
}

void FiltersPanelModel::setLayout(const QString& layout) {
    if (const auto value = caseNamed<ProjectLayout>(layout, kLayout); m_views && value)
        m_views->page().setPageLayout(*value);
}

void FiltersPanelModel::toggleDescending() {
    if (m_views)
        m_views->page().togglePageDescending();
}

void FiltersPanelModel::setCompleted(bool completed) {
    if (m_views)
        m_views->page().setPageCompleted(completed);
}

bool FiltersPanelModel::saveAsFilter(const QString& name) {
    if (!m_views || !m_views->page().saveFilterFromPage(name))
        return false;
    m_views->page().setFiltersPresented(false);
    return true;
}

void FiltersPanelModel::resetAll() {
    if (m_views)
        m_views->page().resetPageFilters();
}

void FiltersPanelModel::close() {
    if (m_views)
        m_views->page().setFiltersPresented(false);
}

}  // namespace qiro
