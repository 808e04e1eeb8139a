#pragma once
// The fixed texts of the brief views and the settings page's Access section:
// the money lines, the corner note of the brief editor, the About me counter,
// the conflict hint, and what the assistant may do by connected route. Money
// is written under the C locale whatever the owner's locale.

#include "QiroCore/Model/KivContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace qiro {

namespace BriefTexts {

// The model route the texts describe: a key wins over a local model.
enum class Route { openRouter, localModel, none };
Route route(bool hasRouterKey, bool hasLocalModel);

// "$5" for whole amounts, else "$%.2f" ("$0.50", "$5.00" for 4.999).
QString dollarText(double amount);
// "$0.50 a task", "$5 a day", "$10 a month".
QStringList spendLimitPhrases();
// "Kiv reads the first " + n in the locale's grouping + " characters".
QString readLimitText(int characters);
// "Differs from <name>: “<line>” <subject> wins."
QString conflictNote(const ContextDifference& difference, const QString& subject);
// The brief editor's corner: the read limit when the assistant reads only part
// of the brief, else "7501 of 8000" past 7,500 characters, else none.
std::optional<QString> briefCornerNote(const QString& brief);
// The About me counter: the read limit, else "N of 500".
QString aboutMeCounter(const QString& text);
// The conflict hint under a brief: the first About me line it contradicts.
std::optional<QString> briefHint(const QString& brief, const QString& aboutMe);

struct AccessRow {
    QString text;
    bool secondary = false;  // secondary ink
    bool spaced = false;     // a little room above
};
struct AccessGroup {
    QString header;
    QList<AccessRow> rows;
};
// The brief pane's access block, group by group.
QList<AccessGroup> briefAccessGroups(Route route);
// The settings page's Access section footer lines.
QStringList accessFooterLines(Route route);
// For QML: [{header, rows: [{text, secondary, spaced}]}].
QVariantList toVariant(const QList<AccessGroup>& groups);

}  // namespace BriefTexts

}  // namespace qiro
