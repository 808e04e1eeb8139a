#include "QiroCore/Rules/PageGrouping.h"

#include "QiroCore/Foundation/DateFormat.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/DayStartCache.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qiro {

namespace {

constexpr std::array<std::string_view, 4> kHolderRaw{"Needs you", "Working", "Waiting", "Yours"};

// Groups under construction, in order of first appearance.
struct Builder {
    struct Group {
        QString id;
        QString title;
        QList<TaskItem> tasks;
        double day = 0;  // the day's start (date) or the holder's place (who), for ordering
    };
    std::vector<Group> groups;

    std::size_t add(QString id, QString title, double day = 0) {
        groups.push_back(Group{std::move(id), std::move(title), {}, day});
        return groups.size() - 1;
    }
};

// Shortest decimal text that reads back to the same double, with ".0" after a
// whole number: the form the date group ids are stored in by views.
QString shortestDecimal(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos && text.find_first_of("ni") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

QString priorityTitle(int raw) { return QStringLiteral("Priority ") + QString::number(raw); }

}  // namespace

std::string_view rawValue(Holder h) { return kHolderRaw[static_cast<std::size_t>(h)]; }

std::optional<Holder> holderFromRaw(std::string_view raw) {
    for (Holder h : kAllHolders)
        if (rawValue(h) == raw)
            return h;
    return std::nullopt;
}

void PageTally::add(Holder holder, bool isKivWork) {
    switch (holder) {
    case Holder::yours: ++mine; break;
    case Holder::needsYou: isKivWork ? ++needsYou : ++mine; break;
    case Holder::working: ++working; break;
    case Holder::waiting: ++waiting; break;
    }
}

namespace PageViewRules {

QString dayHeading(Instant day, const CivilCalendar& calendar) {
    return formatDate(day, calendar, u"EEEEMMMdy", u"EEEE, MMM d, y");
}

QList<TaskGroup> groups(const QList<TaskItem>& tasks, PageViewOptions::Grouping grouping,
                        const QList<Project>& projects, Instant now, const CivilCalendar& calendar,
                        const std::function<Holder(const TaskItem&)>& holder) {
    using Grouping = PageViewOptions::Grouping;
    if (grouping == Grouping::none)
        return {TaskGroup{QStringLiteral("all"), QString(), tasks}};

    static const QString kNone = QStringLiteral("none");
    Builder b;
    std::optional<std::size_t> noneGroup;
    auto noneIndex = [&](const QString& title) {
        if (!noneGroup)
            noneGroup = b.add(kNone, title);
        return *noneGroup;
    };

    switch (grouping) {
    case Grouping::none:
        break;
    case Grouping::date: {
        DayStartCache days(calendar);
        const double today = calendar.startOfDay(now).secondsSince2001;
        std::unordered_map<double, std::size_t> byDay;
        for (const TaskItem& task : tasks) {
            if (!task.due()) {
                b.groups[noneIndex(QStringLiteral("No date"))].tasks.append(task);
                continue;
            }
            const Instant day = days.startOfDay(task.due()->date);
            auto [it, isNew] = byDay.try_emplace(day.secondsSince2001, 0);
            if (isNew) {
                const QString title =
                    day.secondsSince2001 == today ? QStringLiteral("Today") : dayHeading(day, calendar);
                it->second = b.add(shortestDecimal(day.unixSeconds()), title, day.secondsSince2001);
            }
            b.groups[it->second].tasks.append(task);
        }
        break;
    }
    case Grouping::priority: {
        std::array<std::optional<std::size_t>, 5> byPriority;
        for (const TaskItem& task : tasks) {
            const int raw = rawValue(task.priority());
            std::optional<std::size_t>& slot = byPriority[static_cast<std::size_t>(std::clamp(raw, 0, 4))];
            if (!slot)
                slot = b.add(QString::number(raw), priorityTitle(raw));
            b.groups[*slot].tasks.append(task);
        }
        break;
    }
    case Grouping::project: {
        QHash<QUuid, QString> names;
        for (const Project& p : projects)
            if (!names.contains(p.id))
                names.insert(p.id, p.name);
        QHash<QUuid, std::size_t> byProject;
        for (const TaskItem& task : tasks) {
            auto it = byProject.constFind(task.projectID());
            if (it == byProject.cend()) {
                const QString title = names.value(task.projectID(), QStringLiteral("Project"));
                it = byProject.insert(task.projectID(), b.add(uuidString(task.projectID()), title));
            }
            b.groups[*it].tasks.append(task);
        }
        break;
    }
    case Grouping::label: {
        QHash<QString, std::size_t> byLabel;
        for (const TaskItem& task : tasks) {
            if (task.labels().isEmpty()) {
                b.groups[noneIndex(QStringLiteral("No label"))].tasks.append(task);
                continue;
            }
            for (const QString& label : task.labels()) {
                auto it = byLabel.constFind(label);
                if (it == byLabel.cend())
                    it = byLabel.insert(label, b.add(QStringLiteral("label.") + label, label));
                b.groups[*it].tasks.append(task);
            }
        }
        break;
    }
    case Grouping::who: {
        std::array<std::optional<std::size_t>, 4> byHolder;
        for (const TaskItem& task : tasks) {
            const Holder h = holder(task);
            std::optional<std::size_t>& slot = byHolder[static_cast<std::size_t>(h)];
            if (!slot) {
                const QString raw = QString::fromUtf8(rawValue(h).data(), static_cast<qsizetype>(rawValue(h).size()));
                slot = b.add(raw, raw, static_cast<double>(h));  // holder order
            }
            b.groups[*slot].tasks.append(task);
        }
        break;
    }
    }

    // Sort positions rather than groups so the task lists are moved once.
    std::vector<std::size_t> order(b.groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto less = [&](std::size_t x, std::size_t y) {
        const Builder::Group& a = b.groups[x];
        const Builder::Group& c = b.groups[y];
        if (grouping == Grouping::who)
            return a.day < c.day;
        if (a.id == kNone)
            return false;
        if (c.id == kNone)
            return true;
        switch (grouping) {
        case Grouping::priority:
            return a.id < c.id;
        case Grouping::date:
            return a.day < c.day;
        default: {
            const int t = text::localizedCompare(a.title, c.title);
            if (t != 0)
                return t < 0;
            return a.id < c.id;
        }
        }
    };
    std::stable_sort(order.begin(), order.end(), less);

    QList<TaskGroup> out;
    out.reserve(static_cast<qsizetype>(order.size()));
    for (std::size_t i : order) {
        Builder::Group& g = b.groups[i];
        out.append(TaskGroup{std::move(g.id), std::move(g.title), std::move(g.tasks)});
    }
    return out;
}

}  // namespace PageViewRules

}  // namespace qiro
