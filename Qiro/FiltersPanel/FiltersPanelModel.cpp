#include "Qiro/FiltersPanel/FiltersPanelModel.h"

#include "Qiro/FiltersPanel/FiltersPanelOptions.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/ModelChangeWatch.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Pages/PageStorage.h"
#include "Qiro/Pages/FiltersPanelChoice.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"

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

FiltersPanelSources sourcesOf(AppModel& model) {
    const Store& store = model.store();
    FiltersPanelSources sources;
    sources.labels = store.labels();
    sources.activeProjects = store.activeProjects();
    sources.project = [&store](const QUuid& id) { return store.project(id); };
    sources.hasAgents = model.projector().currentProjection()->hasAgents();
    return sources;
}

}  // namespace

FiltersPanelModel::FiltersPanelModel(QObject* parent) : QObject(parent) {}

void FiltersPanelModel::setModel(AppModel* model) {
    if (m_model == model)
        return;
    m_model = model;
    m_watch.follow(model, this, [this] { refresh(); });
    refresh();
    Q_EMIT modelChanged();
}

void FiltersPanelModel::refresh() {
    if (!m_model)
        return;
    AppModel& model = *m_model;
    const Store& store = model.store();
    const PageViewOptions o = model.page()->effectiveViewOptions();
    const std::shared_ptr<PageProjection> projection = model.projector().currentProjection();
    QVariantList priorities;
    for (Priority p : o.priorities)
        priorities.append(int(p));
    QVariantList layouts;
    for (ProjectLayout layout : layoutChoices(model.page()->destination()))
        layouts.append(QLatin1String(kLayout[std::size_t(layout)]));
    const ProjectLookup lookup = [&store](const QUuid& id) { return store.project(id); };

    QVariantMap facts{
        {QStringLiteral("who"), QLatin1String(kWho[std::size_t(o.who)])},
        {QStringLiteral("mark"), QLatin1String(kMark[std::size_t(o.mark)])},
        {QStringLiteral("date"), QLatin1String(kDate[std::size_t(o.date)])},
        {QStringLiteral("priorities"), priorities},
        {QStringLiteral("showsWho"), model.page()->pageShowsOwnerFilter()},
        {QStringLiteral("allowsDate"), model.page()->pageAllowsDateFilter()},
        {QStringLiteral("allowsProject"), model.page()->pageAllowsProjectFilter()},
        {QStringLiteral("agentCount"), projection->agentCount()},
        {QStringLiteral("needsYouCount"), projection->needsYouCount()},
        {QStringLiteral("waitingCount"), projection->waitingCount()},
        {QStringLiteral("isKivWork"), model.page()->isKivWorkPage()},
        {QStringLiteral("layoutChoices"), layouts},
        {QStringLiteral("layout"), QLatin1String(kLayout[std::size_t(model.page()->pageLayout())])},
        {QStringLiteral("allowsGrouping"), model.page()->pageAllowsGrouping()},
        {QStringLiteral("allowsSorting"), model.page()->pageAllowsSorting()},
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
        {QStringLiteral("savedFilterPage"), model.page()->savedFilterForDestination().has_value()},
        {QStringLiteral("hasActiveFilters"), o.hasActiveFilters()},
    };
    if (facts != m_facts) {
        m_facts = std::move(facts);
        Q_EMIT factsChanged();
    }
}

QVariantList FiltersPanelModel::options(const QString& choiceTitle, const QString& search) const {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_model || !choice)
        return {};
    const QList<FiltersPanelOption> all =
        filtersPanelOptions(*choice, m_model->page()->effectiveViewOptions(), sourcesOf(*m_model));
    QVariantList list;
    for (const FiltersPanelOption& option : visibleFiltersPanelOptions(all, search))
        list.append(QVariantMap{{QStringLiteral("id"), option.id},
                                {QStringLiteral("name"), option.name},
                                {QStringLiteral("selected"), option.selected}});
    return list;
}

int FiltersPanelModel::optionCount(const QString& choiceTitle) const {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_model || !choice)
        return 0;
    return int(filtersPanelOptions(*choice, m_model->page()->effectiveViewOptions(), sourcesOf(*m_model)).size());
}

bool FiltersPanelModel::pick(const QString& choiceTitle, const QString& id) {
    const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle);
    if (!m_model || !choice)
        return false;
    PageViewOptions check = m_model->page()->storedViewOptions();
    if (applyFiltersPanelPick(*choice, id, check))
        m_model->page()->updatePageOptions([&](PageViewOptions& o) { applyFiltersPanelPick(*choice, id, o); });
    return *choice == FiltersPanelChoice::group || *choice == FiltersPanelChoice::sort;
}

void FiltersPanelModel::clearChoice(const QString& choiceTitle) {
    if (const std::optional<FiltersPanelChoice> choice = filtersPanelChoiceNamed(choiceTitle); m_model && choice)
        m_model->page()->clearPageChoice(*choice);
}

void FiltersPanelModel::setWho(const QString& who) {
    if (const auto value = caseNamed<PageViewOptions::Who>(who, kWho); m_model && value)
        m_model->page()->setPageWhoFilter(*value);
}

void FiltersPanelModel::toggleMark(const QString& mark) {
    if (const auto value = caseNamed<PageViewOptions::Mark>(mark, kMark); m_model && value)
        m_model->page()->togglePageMarkFilter(*value);
}

void FiltersPanelModel::toggleDate(const QString& date) {
    if (const auto value = caseNamed<PageViewOptions::DateFilter>(date, kDate); m_model && value)
        m_model->page()->togglePageDateFilter(*value);
}

void FiltersPanelModel::togglePriority(int number) {
    if (m_model && number >= 1 && number <= 4)
        m_model->page()->togglePagePriority(static_cast<Priority>(number));
}

void FiltersPanelModel::setLayout(const QString& layout) {
    if (const auto value = caseNamed<ProjectLayout>(layout, kLayout); m_model && value)
        m_model->page()->setPageLayout(*value);
}

void FiltersPanelModel::toggleDescending() {
    if (m_model)
        m_model->page()->togglePageDescending();
}

void FiltersPanelModel::setCompleted(bool completed) {
    if (m_model)
        m_model->page()->setPageCompleted(completed);
}

bool FiltersPanelModel::saveAsFilter(const QString& name) {
    if (!m_model || !m_model->page()->saveFilterFromPage(name))
        return false;
    m_model->page()->setFiltersPresented(false);
    return true;
}

void FiltersPanelModel::resetAll() {
    if (m_model)
        m_model->page()->resetPageFilters();
}

void FiltersPanelModel::close() {
    if (m_model)
        m_model->page()->setFiltersPresented(false);
}

}  // namespace qiro
