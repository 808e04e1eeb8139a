#include "QiroCore/Assistant/TalkPageTargets.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkDisplayState.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkPageTargets {

namespace {

using Kind = TalkPage::Kind;

QString trimmedOf(const QString& text, QChar c) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == c)
        ++start;
    while (end > start && text[end - 1] == c)
        --end;
    return text.mid(start, end - start);
}

std::optional<TalkPage> fixedPageNamed(const QString& lowered, bool withDoneWords) {
    if (lowered == u"inbox")
        return TalkPage::fixed(Kind::inbox);
    if (lowered == u"today")
        return TalkPage::fixed(Kind::today);
    if (lowered == u"upcoming")
        return TalkPage::fixed(Kind::upcoming);
    if (lowered == u"kiv")
        return TalkPage{Kind::savedFilter, SavedFilter::kivWork().id, QString()};
    if (withDoneWords && (lowered == u"completed" || lowered == u"done"))
        return TalkPage::fixed(Kind::completed);
    if (withDoneWords && lowered == u"labels")
        return TalkPage::fixed(Kind::labels);
    return std::nullopt;
}

}  // namespace

PageTarget openPage(const TalkOperation& op, const TalkToolContext& context) {
    const Store& store = context.store;
    const QString word = op.target.toLower();
    PageTarget target;
    if (word == u"search") {
        target.kind = PageTarget::Kind::search;
        target.page = TalkPage::fixed(Kind::search);
        target.query = op.value;
        return target;
    }
    if (word == u"start") {
        target.kind = PageTarget::Kind::start;
        target.page = TalkPage::fixed(Kind::start);
        return target;
    }
    if (word == u"settings") {
        target.kind = PageTarget::Kind::settingsPane;
        return target;
    }
    if (word == u"access") {
        target.kind = PageTarget::Kind::settingsAccess;
        return target;
    }
    if (word == u"about me") {
        target.kind = PageTarget::Kind::settingsAboutMe;
        return target;
    }
    if (word == u"brief" || word == u"briefs") {
        if (op.project.isEmpty()) {
            target.kind = PageTarget::Kind::pageBrief;
        } else {
            target.kind = PageTarget::Kind::projectBrief;
            target.id = TalkResolution::resolveProject(op.project, false, store).id;
        }
        return target;
    }
    if (const std::optional<TalkPage> page = fixedPageNamed(word, true)) {
        target.page = *page;
        return target;
    }
    if (!op.project.isEmpty()) {
        target.page = TalkPage{Kind::project, TalkResolution::resolveProject(op.project, false, store).id, QString()};
        return target;
    }
    if (const std::optional<Project> project = firstNamed(store.activeProjects(), op.target)) {
        target.page = TalkPage{Kind::project, project->id, QString()};
        return target;
    }
    if (const std::optional<SavedFilter> filter = firstNamed(context.allSavedFilters(), op.target)) {
        target.page = TalkPage{Kind::savedFilter, filter->id, QString()};
        return target;
    }
    if (store.labels().contains(op.target)) {
        target.page = TalkPage{Kind::label, QUuid(), op.target};
        return target;
    }
    const QList<QUuid> ids = TalkResolution::resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, context);
    if (ids.size() != 1)
        talkToolFailure(QStringLiteral("Which task, project or view should I open?"));
    target.kind = PageTarget::Kind::task;
    target.id = ids.front();
    return target;
}

TalkPage layoutPage(const TalkOperation& op, const TalkPage& current, const TalkToolContext& context) {
    const Store& store = context.store;
    const QString name = op.target.isEmpty() ? op.project : op.target;
    if (name.isEmpty())
        return current;
    if (const std::optional<TalkPage> page = fixedPageNamed(name.toLower(), false))
        return *page;
    if (const std::optional<Project> project = firstNamed(store.activeProjects(), name))
        return TalkPage{Kind::project, project->id, QString()};
    if (const std::optional<SavedFilter> filter = firstNamed(context.allSavedFilters(), name))
        return TalkPage{Kind::savedFilter, filter->id, QString()};
    if (const std::optional<QString> label = existingLabelIgnoringAt(store.labels(), name))
        return TalkPage{Kind::label, QUuid(), *label};
    talkToolFailure(QStringLiteral("Which project, label or filter should change layout?"));
}

std::optional<PageViewOptions> filterOptions(const TalkOperation& op, const Store& store) {
    PageViewOptions options;
    if (!op.project.trimmed().isEmpty())
        options.projects = {TalkResolution::resolveProject(op.project, false, store).id};
    if (op.number != 0) {
        const std::optional<Priority> priority = priorityFromRaw(op.number);
        if (!priority)
            talkToolFailure(QStringLiteral("Which priority, P1 to P4?"));
        options.priorities = {*priority};
    }
    const QStringList labels = store.labels();
    for (const QString& value : op.values) {
        const QString name = trimmedOf(value.trimmed(), u'@');
        if (name.isEmpty())
            continue;
        const std::optional<QString> stored = existingLabel(labels, name);
        if (!stored)
            talkToolFailure(QStringLiteral("No label named ") + name + QStringLiteral("; which label do you mean?"));
        options.labels.insert(*stored);
    }
    const QString due = trimmedOf(op.due.toLower().trimmed(), u'.');
    if (!due.isEmpty()) {
        using D = PageViewOptions::DateFilter;
        if (due == u"overdue")
            options.date = D::overdue;
        else if (due == u"today")
            options.date = D::today;
        else if (due == u"this week" || due == u"week" || due == u"next 7 days" || due == u"7 days")
            options.date = D::week;
        else if (due == u"no date" || due == u"undated" || due == u"none" || due == u"no due date" ||
                 due == u"without a date")
            options.date = D::undated;
        else
            talkToolFailure(QStringLiteral("A filter's date can be overdue, today, this week or no date."));
    }
    if (options == PageViewOptions())
        return std::nullopt;
    return options;
}

std::optional<PageViewOptions::Sort> sortNamed(const QString& lowered) {
    for (PageViewOptions::Sort sort : PageViewOptions::allSorts) {
        if (lowered == QString::fromUtf8(rawValue(sort)).toLower())
            return sort;
        if (sort == PageViewOptions::Sort::added && lowered == u"added")
            return sort;
    }
    return std::nullopt;
}

std::optional<PageViewOptions::Grouping> groupingNamed(const TalkOperation& op) {
    const QString lowered = op.value.toLower();
    for (PageViewOptions::Grouping grouping : PageViewOptions::allGroupings) {
        if (lowered == QString::fromUtf8(rawValue(grouping)).toLower())
            return grouping;
        if (grouping == PageViewOptions::Grouping::who && op.value == u"who")
            return grouping;
    }
    return std::nullopt;
}

std::optional<QString> appearanceNamed(const TalkOperation& op) {
    for (const QString& word : TalkDisplayState::appearanceWords())
        if (sameNameIgnoringCase(op.value, word))
            return word;
    return std::nullopt;
}

std::optional<int> weekdayNamed(const QString& lowered) {
    static const QStringList days{QStringLiteral("system"),    QStringLiteral("sunday"),   QStringLiteral("monday"),
                                  QStringLiteral("tuesday"),   QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                  QStringLiteral("friday"),    QStringLiteral("saturday")};
    const qsizetype at = days.indexOf(lowered);
    if (at < 0)
        return std::nullopt;
    return static_cast<int>(at);
}

std::optional<ProjectColor> colorNamed(const QString& word) {
    const QString lowered = word.trimmed().toLower();
    if (lowered == u"red")
        return ProjectColor::rose;
    return projectColorFromRaw(lowered.toStdString());
}

QStringList layoutWords(const QList<ProjectLayout>& layouts) {
    QStringList out;
    for (ProjectLayout layout : layouts)
        out.append(QString::fromUtf8(rawValue(layout)));
    return out;
}

std::optional<QString> existingLabel(const QStringList& labels, const QString& name) {
    for (const QString& label : labels)
        if (sameNameIgnoringCase(label, name))
            return label;
    return std::nullopt;
}

std::optional<QString> existingLabelIgnoringAt(const QStringList& labels, const QString& name) {
    return existingLabel(labels, name.startsWith(u'@') ? name.mid(1) : name);
}

std::optional<Project> firstNamed(const QList<Project>& projects, const QString& name) {
    for (const Project& p : projects)
        if (sameNameIgnoringCase(p.name, name))
            return p;
    return std::nullopt;
}

std::optional<SavedFilter> firstNamed(const QList<SavedFilter>& filters, const QString& name) {
    for (const SavedFilter& f : filters)
        if (sameNameIgnoringCase(f.name, name))
            return f;
    return std::nullopt;
}

QList<SavedFilter> savedFiltersNamed(const TalkOperation& op, const QList<SavedFilter>& allSavedFilters) {
    QList<SavedFilter> out;
    for (const SavedFilter& f : allSavedFilters)
        if (sameNameIgnoringCase(f.name, op.target))
            out.append(f);
    return out;
}

}  // namespace qiro::TalkPageTargets
