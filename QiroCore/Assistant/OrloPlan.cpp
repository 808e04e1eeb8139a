#include "QiroCore/Assistant/OrloPlan.h"

#include "QiroCore/Assistant/SystemWords.h"

#include <QStringList>

#include <initializer_list>

namespace qiro::OrloPlan {

namespace {

constexpr std::string_view kIntentNames[] = {"task", "moving", "research", "comparison", "booking", "planning"};

struct StepText {
    const char* title;
    Owner owner;
};

// The words of a request: lower case, split at anything but letters, marks and numbers.
QStringList requestWords(const QString& text) {
    const QString lower = text.toLower();
    QStringList out;
    for (QStringView word :
         SystemWords::runs(lower, [](char32_t c, bool) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }))
        out.append(word.toString());
    return out;
}

bool beginsWith(const QStringList& words, std::initializer_list<const char*> phrase) {
    if (words.size() < static_cast<qsizetype>(phrase.size())) return false;
    qsizetype i = 0;
    for (const char* w : phrase)
        if (words[i++] != QLatin1String(w)) return false;
    return true;
}

}  // namespace

std::string_view rawValue(Intent intent) {
    return kIntentNames[static_cast<int>(intent)];
}

std::string_view rawValue(Owner owner) {
    return owner == Owner::orlo ? "orlo" : "you";
}

Intent intent(const QString& text) {
    QStringList words = requestWords(text);
    // A leading address, each phrase tried once, in this order.
    static const QList<QStringList> addresses{
        {QStringLiteral("hey"), QStringLiteral("kiv")},  {QStringLiteral("kiv")},
        {QStringLiteral("hey"), QStringLiteral("orlo")}, {QStringLiteral("orlo")},
        {QStringLiteral("can"), QStringLiteral("you")},  {QStringLiteral("could"), QStringLiteral("you")},
        {QStringLiteral("help"), QStringLiteral("me")},  {QStringLiteral("please")}};
    for (const QStringList& phrase : addresses)
        if (words.mid(0, phrase.size()) == phrase) words.remove(0, phrase.size());
    if (!words.isEmpty() && words.front() == QLatin1String("please")) words.removeFirst();

    if (words.size() < 2) return Intent::task;
    const QString& first = words.front();
    const bool sortOut = beginsWith(words, {"sort", "out"});
    const bool getQuotes = beginsWith(words, {"get", "quotes"});
    const bool opener = first == QLatin1String("find") || first == QLatin1String("compare") ||
                        first == QLatin1String("book") || first == QLatin1String("research") ||
                        first == QLatin1String("plan");
    if (!opener && !sortOut && !getQuotes) return Intent::task;
    if (words.contains(QLatin1String("move")) || words.contains(QLatin1String("moving"))) return Intent::moving;
    if (sortOut) return words.size() > 2 ? Intent::planning : Intent::task;
    if (getQuotes) return Intent::comparison;
    if (first == QLatin1String("find") || first == QLatin1String("research")) return Intent::research;
    if (first == QLatin1String("compare")) return Intent::comparison;
    if (first == QLatin1String("book")) return Intent::booking;
    if (first == QLatin1String("plan")) return Intent::planning;
    return Intent::task;
}

QList<Step> steps(Intent intent) {
    static const QList<QList<StepText>> table{
        {},
        {{"Compare moving companies", Owner::orlo},
         {"Gather quotes and availability", Owner::orlo},
         {"Prepare a moving checklist", Owner::orlo},
         {"Choose a mover and approve the cost", Owner::you},
         {"Confirm the booking", Owner::you}},
        {{"Find relevant options", Owner::orlo},
         {"Check details and sources", Owner::orlo},
         {"Prepare a short list", Owner::orlo},
         {"Choose the best fit", Owner::you}},
        {{"Gather options and prices", Owner::orlo},
         {"Compare tradeoffs", Owner::orlo},
         {"Summarize the choices", Owner::orlo},
         {"Choose an option", Owner::you}},
        {{"Find availability and prices", Owner::orlo},
         {"Prepare booking options", Owner::orlo},
         {"Choose a time and approve the cost", Owner::you},
         {"Confirm the booking", Owner::you}},
        {{"Outline the work", Owner::orlo},
         {"Gather the details", Owner::orlo},
         {"Prepare a suggested plan", Owner::orlo},
         {"Review and choose the next step", Owner::you}},
    };
    const std::string_view name = rawValue(intent);
    const QString prefix = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QLatin1Char('-');
    QList<Step> out;
    const QList<StepText>& texts = table.at(static_cast<int>(intent));
    for (qsizetype i = 0; i < texts.size() && i < 5; ++i)
        out.append(Step{prefix + QString::number(i), QString::fromLatin1(texts[i].title), texts[i].owner});
    return out;
}

}  // namespace qiro::OrloPlan
