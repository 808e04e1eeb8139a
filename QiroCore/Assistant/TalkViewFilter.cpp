#include "QiroCore/Assistant/TalkViewFilter.h"

#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkViewFilter {

Change read(const TalkOperation& op, const Page& page, const Store& store) {
    QStringList list = op.values;
    if (list.isEmpty() && !op.value.isEmpty())
        list = {op.value};
    const QString target = op.target.toLower();

    if (target == u"date") {
        if (!page.allowsDateFilter)
            talkToolFailure(QStringLiteral("Open a task list or saved filter before filtering its dates."));
        if (list.isEmpty())
            return Date{PageViewOptions::DateFilter::all};
        using D = PageViewOptions::DateFilter;
        const QString word = list.front().toLower();
        if (word == u"all")
            return Date{D::all};
        if (word == u"overdue")
            return Date{D::overdue};
        if (word == u"today")
            return Date{D::today};
        if (word == u"week")
            return Date{D::week};
        if (word == u"undated")
            return Date{D::undated};
        talkToolFailure(QStringLiteral("Choose all, overdue, today, week or undated."));
    }
    if (target == u"priorities" || target == u"priority") {
        QList<Priority> priorities;
        for (const QString& entry : std::as_const(list)) {
            bool ok = false;
            const int n = entry.toLower().remove(u'p').toInt(&ok);
            if (const std::optional<Priority> p = ok ? priorityFromRaw(n) : std::nullopt)
                priorities.append(*p);
        }
        if (priorities.size() < list.size())
            talkToolFailure(QStringLiteral("Choose P1\u2013P4."));
        return Priorities{priorities};
    }
    if (target == u"labels" || target == u"label")
        return Labels{list};
    if (target == u"projects" || target == u"project") {
        if (!page.allowsProjectFilter)
            talkToolFailure(QStringLiteral("Open Today, Upcoming or a saved filter before filtering projects."));
        QList<QUuid> ids;
        for (const QString& name : std::as_const(list))
            ids.append(TalkResolution::resolveProject(name, false, store).id);
        return Projects{ids};
    }
    if (target == u"who") {
        using W = PageViewOptions::Who;
        const QString word = op.value.toLower();
        if (word == u"all")
            return Who{W::all};
        if (word == u"mine")
            return Who{W::mine};
        if (word == u"kiv")
            return Who{W::kiv};
        if (word == u"work")
            return Who{W::work};
        talkToolFailure(QStringLiteral("Choose all, mine, Kiv or Kiv's work."));
    }
    if (target == u"mark") {
        using M = PageViewOptions::Mark;
        const QString word = op.value.toLower();
        if (word == u"any")
            return Mark{M::any};
        if (word == u"needsyou" || word == u"needs you")
            return Mark{M::needsYou};
        if (word == u"waiting")
            return Mark{M::waiting};
        talkToolFailure(QStringLiteral("Choose any, needs you or waiting."));
    }
    talkToolFailure(QStringLiteral("Which view filter: date, priorities, projects, labels, who or mark?"));
}

}  // namespace qiro::TalkViewFilter
