#include "QiroCore/Model/SpendLines.h"

#include "QiroCore/Model/DirectRun.h"

#include <algorithm>

namespace qiro {

QString spendAmountText(std::int64_t micros) {
    const QString text = QStringLiteral("$") + QString::number(double(micros) / 1'000'000.0, 'f', 2);
    // Three tenths of a cent spent is not nothing spent.
    if (micros > 0 && text == QLatin1String("$0.00"))
        return QStringLiteral("under $0.01");
    return text;
}

QString spendLimitSentence(std::int64_t spent, std::int64_t held, std::int64_t limit) {
    spent = std::max<std::int64_t>(spent, 0);
    held = std::max<std::int64_t>(held, 0);
    const QString amount = spendAmountText(std::max<std::int64_t>(limit, 0));
    if (spent >= limit || limit < 1)
        return QStringLiteral("I've used this task's ") + amount + QStringLiteral(" limit.");
    QString line = QStringLiteral("Close to this task's ") + amount + QStringLiteral(" limit: ") +
                   spendAmountText(spent) + QStringLiteral(" spent");
    if (held > 0)
        line += QStringLiteral(", ") + spendAmountText(held) + QStringLiteral(" set aside in case earlier tries are billed");
    return line + QLatin1Char('.');
}

QString spendLimitLine(const TaskItem& task) {
    const DirectRun* run = task.directRun() ? &*task.directRun() : nullptr;
    if (!run)
        return spendLimitSentence(0, 0, DirectRun::kDefaultLimitMicros);
    return spendLimitSentence(run->spentOrZero(), run->heldOrZero(), run->limitOrDefault());
}

QString handBackSpendLine(const TaskItem& task) {
    QString line = spendLimitLine(task);
    line.replace(QStringLiteral("I've used"), QStringLiteral("Used"));
    // Full stops at both ends go; the ones inside the amounts stay.
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line.at(start) == u'.')
        ++start;
    while (end > start && line.at(end - 1) == u'.')
        --end;
    return QStringLiteral("Back with you · ") + line.mid(start, end - start);
}

}  // namespace qiro
