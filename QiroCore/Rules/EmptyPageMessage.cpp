#include "QiroCore/Rules/EmptyPageMessage.h"

#include "QiroCore/Foundation/Plural.h"

#include <QStringList>

namespace qiro::PageViewRules {

namespace {

QString number(std::int64_t n) { return QString::number(n); }

const QString kHoldHint = QStringLiteral("Hold a task's box to give it to Kiv.");

}  // namespace

EmptyPageMessage emptyText(EmptyPage page) {
    switch (page) {
    case EmptyPage::inbox:
        return {QStringLiteral("Inbox is clear"), QStringLiteral("Tasks you add without a project land here.")};
    case EmptyPage::today:
        return {QStringLiteral("Nothing due today"),
                QStringLiteral("Tasks due today, and any that are overdue, show here.")};
    case EmptyPage::upcoming:
        return {QStringLiteral("Nothing scheduled"), QStringLiteral("Tasks dated after today show here, day by day.")};
    case EmptyPage::project:
        return {QStringLiteral("No open tasks"), QStringLiteral("Add one below.")};
    }
    return {};
}

EmptyPageMessage filteredEmptyText(const PageViewOptions& options, const PageTally& tally) {
    using Who = PageViewOptions::Who;
    using Mark = PageViewOptions::Mark;

    QStringList parts;
    if (tally.needsYou >= 1)
        parts << number(tally.needsYou) + u' ' + plural::form(tally.needsYou, u"needs you", u"need you");
    if (tally.working >= 1)
        parts << number(tally.working) + QStringLiteral(" working");
    if (tally.waiting >= 1)
        parts << number(tally.waiting) + QStringLiteral(" waiting");
    const std::int64_t total = tally.needsYou + tally.working + tally.waiting;

    std::optional<QString> kivLine;
    if (total >= 1)
        kivLine = QStringLiteral("Kiv has ") + number(total) + QStringLiteral(" here: ") + parts.join(QStringLiteral(", ")) +
                  QLatin1Char('.');

    if (options.mark == Mark::needsYou)
        return {QStringLiteral("Nothing needs you"), kivLine};
    if (options.mark == Mark::waiting)
        return {QStringLiteral("Kiv isn't waiting on anything here"), kivLine};

    switch (options.who) {
    case Who::all:
        return {QStringLiteral("No tasks match these filters"), std::nullopt};
    case Who::work:
        if (total >= 1)
            return {QStringLiteral("No tasks match these filters"), kivLine};
        return {QStringLiteral("Kiv has nothing here"), kHoldHint};
    case Who::kiv:
        return {QStringLiteral("Kiv has nothing here"), kHoldHint};
    case Who::mine:
        break;
    }

    std::optional<QString> kivShort;
    if (total >= 1)
        kivShort = QStringLiteral("Kiv has ") + number(total) + QLatin1Char('.');

    if (!options.priorities.empty() || !options.labels.empty() || !options.projects.empty())
        return {QStringLiteral("Nothing of yours matches these filters"), kivShort};

    QStringList combinedParts;
    if (tally.mine >= 1)
        combinedParts << QStringLiteral("You have ") + number(tally.mine) + QStringLiteral(" later.");
    if (kivShort)
        combinedParts << *kivShort;
    const QString combined = combinedParts.join(QLatin1Char(' '));

    switch (options.date) {
    case PageViewOptions::DateFilter::all:
        return {QStringLiteral("Nothing here is yours"), kivShort};
    case PageViewOptions::DateFilter::overdue:
        return {QStringLiteral("Nothing of yours is overdue"), combined};
    case PageViewOptions::DateFilter::today:
        return {QStringLiteral("Nothing of yours is due today"), combined};
    case PageViewOptions::DateFilter::week:
        return {QStringLiteral("Nothing of yours is due this week"), combined};
    case PageViewOptions::DateFilter::undated:
        return {QStringLiteral("Nothing of yours is without a date"), kivShort};
    }
    return {};
}

}  // namespace qiro::PageViewRules
