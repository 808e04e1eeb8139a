#include "QiroCore/Parsing/Recurrence.h"

#include <QStringList>

namespace qiro {

namespace {

QString setText(const QList<int>& values) {
    QStringList parts;
    for (int v : values) parts << QString::number(v);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString monthText(const std::optional<int>& month) {
    return month ? QString::number(*month) : QStringLiteral("any month");
}

struct Describer {
    QString operator()(const Recurrence::Interval& r) const {
        return QStringLiteral("interval(%1, %2)").arg(Grammar::unitName(r.unit)).arg(r.count);
    }
    QString operator()(const Recurrence::Workdays& r) const { return QStringLiteral("workdays(%1)").arg(r.count); }
    QString operator()(const Recurrence::Weekdays& r) const {
        return QStringLiteral("weekdays(%1, every %2 weeks)").arg(setText(r.days.values())).arg(r.everyWeeks);
    }
    QString operator()(const Recurrence::List& r) const {
        return QStringLiteral("list(days %1, weekdays %2)").arg(setText(r.days.values()), setText(r.weekdays.values()));
    }
    QString operator()(const Recurrence::NthWeekday& r) const {
        return QStringLiteral("nthWeekday(%1, %2, %3)").arg(r.n).arg(r.weekday).arg(monthText(r.month));
    }
    QString operator()(const Recurrence::NthWorkday& r) const { return QStringLiteral("nthWorkday(%1)").arg(r.n); }
    QString operator()(const Recurrence::LastWorkday& r) const {
        return QStringLiteral("lastWorkday(%1)").arg(monthText(r.month));
    }
    QString operator()(const Recurrence::LastDay& r) const {
        return QStringLiteral("lastDay(%1)").arg(monthText(r.month));
    }
    QString operator()(const Recurrence::Yearly& r) const {
        return QStringLiteral("yearly(%1, %2)").arg(r.month).arg(r.day);
    }
};

}  // namespace

bool Recurrence::isSubDay() const {
    const auto* interval = std::get_if<Interval>(&rule);
    return interval && (interval->unit == Grammar::Unit::minute || interval->unit == Grammar::Unit::hour);
}

bool Recurrence::hasTime() const { return time.has_value() || isSubDay(); }

QString describe(const Recurrence::Rule& rule) { return std::visit(Describer{}, rule); }

QString describe(const Recurrence& r) {
    QString out = describe(r.rule);
    if (r.fromCompletion) out += QStringLiteral(" from completion");
    if (r.time) out += QStringLiteral(" at %1:%2").arg(r.time->hour, 2, 10, QLatin1Char('0')).arg(r.time->minute, 2, 10, QLatin1Char('0'));
    if (r.start) out += QStringLiteral(" starting ") + r.start->isoString();
    if (r.end) out += QStringLiteral(" ending ") + r.end->isoString();
    return out;
}

}  // namespace qiro
