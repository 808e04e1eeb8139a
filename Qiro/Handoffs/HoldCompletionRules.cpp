#include "Qiro/Handoffs/HoldCompletionRules.h"

namespace qiro {

QString HoldCompletionRules::displayedFace(bool done, const QString& face, bool boardCard) {
    if (!done)
        return face;
    if (boardCard || face.isEmpty() || face == QLatin1String("checked"))
        return QStringLiteral("checked");
    return QStringLiteral("done");
}

QString HoldCompletionRules::content(const QString& displayedFace, const QString& appearance, bool boardCard,
                                     bool posed) {
    if (!displayedFace.isEmpty())
        return QStringLiteral("robot");
    if (boardCard || posed || appearance == QLatin1String("plain") || appearance == QLatin1String("waiting"))
        return QStringLiteral("robot");
    return QStringLiteral("ring");
}

QString HoldCompletionRules::restingFace(const QString& appearance) {
    return appearance == QLatin1String("waiting") ? QStringLiteral("waiting") : QStringLiteral("rest");
}

int HoldCompletionRules::glyphSize(bool boardCard, bool subtask) {
    return boardCard || !subtask ? 17 : 14;
}

QString HoldCompletionRules::accessibleName(bool done, const QString& title) {
    return (done ? QStringLiteral("Undo completion of ") : QStringLiteral("Complete ")) + title;
}

QString HoldCompletionRules::accessibleValue(bool done, const QString& appearance, const QString& face,
                                             bool attention) {
    if (done)
        return QStringLiteral("Completed");
    if (appearance == QLatin1String("waiting"))
        return QStringLiteral("Kiv is waiting");
    if (!face.isEmpty())
        return QStringLiteral("With Kiv");
    if (attention)
        return QStringLiteral("Unread");
    return QStringLiteral("Task");
}

QString HoldCompletionRules::ownershipAction(bool done, bool withKiv) {
    if (done)
        return QStringLiteral("complete");
    return withKiv ? QStringLiteral("takeBack") : QStringLiteral("handOff");
}

QString HoldCompletionRules::ownershipActionName(const QString& action) {
    if (action == QLatin1String("complete"))
        return QStringLiteral("Undo completion");
    if (action == QLatin1String("takeBack"))
        return QStringLiteral("Take back from Kiv");
    return QStringLiteral("Give to Kiv");
}

QString HoldCompletionRules::namedAction(bool done, const QString& face) {
    return ownershipActionName(ownershipAction(done, !face.isEmpty()));
}

QString HoldCompletionRules::toolTip(const QString& face) {
    return face.isEmpty() ? QStringLiteral("Click to complete. Hold to give to Kiv.")
                          : QStringLiteral("Click to complete. Hold to take back from Kiv.");
}

}  // namespace qiro
