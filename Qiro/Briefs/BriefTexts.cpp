#include "Qiro/Briefs/BriefTexts.h"

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/BriefDocument.h"

#include <QLocale>
#include <QVariantMap>

#include <cmath>

namespace qiro::BriefTexts {

namespace {

const QString kWebSummary =
    QStringLiteral("Kiv can search the web and draft from your task. It can't sign in, send, pay or book.");
const QString kExa = QStringLiteral("Web searches go through Exa, which keeps its own records.");
const QString kTaskLimit = QStringLiteral("Stops each task at $0.50 of your OpenRouter credit.");
const QString kCosts = QStringLiteral("This is what Kiv's work costs. It can't spend your money.");

}  // namespace

Route route(bool hasRouterKey, bool hasLocalModel) {
    if (hasRouterKey)
        return Route::openRouter;
    return hasLocalModel ? Route::localModel : Route::none;
}

QString dollarText(double amount) {
    const double whole = std::round(amount);  // halves away from zero
    if (whole == amount && std::abs(whole) < 9.0e18)
        return QStringLiteral("$") + QString::number(static_cast<qint64>(whole));
    // QString::number is "%.2f" under the C locale.
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

QStringList spendLimitPhrases() {
    return {dollarText(0.5) + QStringLiteral(" a task"), dollarText(5) + QStringLiteral(" a day"),
            dollarText(10) + QStringLiteral(" a month")};
}

QString readLimitText(int characters) {
    return QStringLiteral("Kiv reads the first ") + QLocale().toString(characters) + QStringLiteral(" characters");
}

QString conflictNote(const ContextDifference& difference, const QString& subject) {
    return QStringLiteral("Differs from ") + difference.name + QStringLiteral(": ") + quoted(difference.line) + u' ' +
           subject + QStringLiteral(" wins.");
}

std::optional<QString> briefCornerNote(const QString& brief) {
    if (const std::optional<int> read = ContextCompiler::clippedCount(KivContext::Kind::brief, brief))
        return readLimitText(*read);
    const int count = text::graphemeCount(brief);
    if (count > 7500)
        return QStringLiteral("%1 of %2").arg(count).arg(Brief::characterLimit);
    return std::nullopt;
}

QString aboutMeCounter(const QString& text) {
    if (const std::optional<int> read = ContextCompiler::clippedCount(KivContext::Kind::about, text))
        return readLimitText(*read);
    return QStringLiteral("%1 of %2").arg(text::graphemeCount(text)).arg(Brief::aboutLimit);
}

std::optional<QString> briefHint(const QString& brief, const QString& aboutMe) {
    const KivContext layers = ContextCompiler::compile(aboutMe, std::nullopt, QString());
    if (layers.layers.isEmpty())
        return std::nullopt;
    const std::optional<ContextDifference> difference = ContextCompiler::difference(brief, layers.layers);
    if (!difference)
        return std::nullopt;
    return conflictNote(*difference, QStringLiteral("This brief"));
}

QList<AccessGroup> briefAccessGroups(Route route) {
    QList<AccessGroup> groups{{QStringLiteral("Connections"), {{QStringLiteral("None yet")}}},
                              {QStringLiteral("How much Kiv does"), {{QStringLiteral("Always ask")}}}};
    AccessGroup limits{QStringLiteral("Limits"), {}};
    switch (route) {
    case Route::openRouter:
        groups.append({QStringLiteral("Web"), {{QStringLiteral("Public search")}, {kWebSummary, true}, {kExa, true}}});
        limits.rows.append({kTaskLimit});
        break;
    case Route::localModel:
        groups.append({QStringLiteral("Local model"),
                       {{QStringLiteral("Drafts and answers from your task. It can't look things up.")}}});
        limits.rows.append({QStringLiteral("Runs on this computer."), true});
        break;
    case Route::none:
        for (const QString& phrase : spendLimitPhrases())
            limits.rows.append({phrase});
        limits.rows.append({kCosts, true, true});
        break;
    }
    groups.append(limits);
    return groups;
}

QStringList accessFooterLines(Route route) {
    switch (route) {
    case Route::openRouter: return {kTaskLimit, QStringLiteral("Public search"), kWebSummary, kExa};
    case Route::localModel: return {QStringLiteral("Drafts and answers from your task. It can't look things up.")};
    case Route::none: break;
    }
    return {QStringLiteral("Limits shared by every project: ") + spendLimitPhrases().join(QStringLiteral(", ")) +
                QStringLiteral(". ") + kCosts,
            QStringLiteral("Kiv can read public pages you link and write drafts for you to copy. It can't send, pay or "
                           "book.")};
}

QVariantList toVariant(const QList<AccessGroup>& groups) {
    QVariantList list;
    for (const AccessGroup& group : groups) {
        QVariantList rows;
        for (const AccessRow& row : group.rows)
            rows.append(QVariantMap{{QStringLiteral("text"), row.text},
                                    {QStringLiteral("secondary"), row.secondary},
                                    {QStringLiteral("spaced"), row.spaced}});
        list.append(QVariantMap{{QStringLiteral("header"), group.header}, {QStringLiteral("rows"), rows}});
    }
    return list;
}

}  // namespace qiro::BriefTexts
