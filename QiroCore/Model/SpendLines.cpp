#include "QiroCore/Model/SpendLines.h"

#include "QiroCore/Model/DirectRun.h"

namespace qiro {

namespace {

// Dollars with two decimals, the same in every locale.
QString dollars(std::int64_t micros) {
    return QStringLiteral("$") + QString::number(double(micros) / 1'000'000.0, 'f', 2);
}

}  // namespace

QString spendLimitLine(const TaskItem& task) {
    const DirectRun* run = task.directRun() ? &*task.directRun() : nullptr;
    const std::int64_t limit = run ? run->limitOrDefault() : DirectRun::kDefaultLimitMicros;
    const std::int64_t spent = run && run->spentMicros ? *run->spentMicros : 0;
    const QString start = spent >= limit ? QStringLiteral("I've used this task's ") : QStringLiteral("Close to this task's ");
    return start + dollars(limit) + QStringLiteral(" limit.");
}

QString handBackSpendLine(const TaskItem& task) {
    QString line = spendLimitLine(task);
    line.replace(QStringLiteral("I've used"), QStringLiteral("Used"));
    // Full stops at both ends go; the one inside the amount stays.
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line.at(start) == u'.')
        ++start;
    while (end > start && line.at(end - 1) == u'.')
        --end;
    return QStringLiteral("Back with you · ") + line.mid(start, end - start);
}

}  // namespace qiro
