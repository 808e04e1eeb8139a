#pragma once
// The entries of the account menu, in their keyboard order, with the texts
// the panel shows. The shortcut texts only tell the keys the main window binds
// elsewhere; the menu binds none of them.

#include <QList>
#include <QString>

#include <optional>

namespace qiro {

enum class AccountMenuItem : quint8 {
    settings,
    connection,
    access,
    aboutMe,
    briefs,
    activity,
    importFile,
    exportData,
    backups,
    shortcuts,
    whatsNew,
    restartToUpdate,
    quit,
};

namespace AccountMenuItems {

const QList<AccountMenuItem>& allItems();
QString title(AccountMenuItem item);
// The glyph's name; "" for the entries drawn without one.
QString symbolName(AccountMenuItem item);
std::optional<QString> shortcut(AccountMenuItem item);
// The case name QML uses ("settings", "importFile", ...).
QString name(AccountMenuItem item);
std::optional<AccountMenuItem> itemNamed(const QString& name);
// Every entry in order; "Restart to update" only while an update waits.
QList<AccountMenuItem> visibleItems(bool canRestart);
// The highlight after a step of `step` through `visible`: with nothing (or
// something hidden) highlighted, the first entry for a forward step and the
// last otherwise; else the neighbour, wrapping at both ends.
std::optional<AccountMenuItem> movedHighlight(const std::optional<AccountMenuItem>& current, int step,
                                              const QList<AccountMenuItem>& visible);
// Left and Right over the three chips (Access, About me, Briefs), wrapping;
// none for any other highlight.
std::optional<AccountMenuItem> cycledChip(const std::optional<AccountMenuItem>& current, int step);

}  // namespace AccountMenuItems

}  // namespace qiro
