#include "Qiro/AccountMenu/AccountMenuItem.h"

namespace qiro::AccountMenuItems {

namespace {

struct Entry {
    AccountMenuItem item;
    const char* name;
    const char* title;
    const char* symbol;
    const char* shortcut;  // null: none
};

// "Quit" names the program as its window does.
constexpr Entry kEntries[] = {
    {AccountMenuItem::settings, "settings", "Settings", "gearshape", "Ctrl+,"},
    {AccountMenuItem::connection, "connection", "Kiv", "", nullptr},
    {AccountMenuItem::access, "access", "Access", "", nullptr},
    {AccountMenuItem::aboutMe, "aboutMe", "About me", "", nullptr},
    {AccountMenuItem::briefs, "briefs", "Briefs", "", nullptr},
    {AccountMenuItem::activity, "activity", "Activity", "clock", nullptr},
    {AccountMenuItem::importFile, "importFile", "Import from Todoist…", "square.and.arrow.down", nullptr},
    {AccountMenuItem::exportData, "export", "Export…", "square.and.arrow.up", nullptr},
    {AccountMenuItem::backups, "backups", "Backups…", "archivebox", nullptr},
    {AccountMenuItem::shortcuts, "shortcuts", "Keyboard shortcuts", "keyboard", "Ctrl+/"},
    {AccountMenuItem::whatsNew, "whatsNew", "What's new", "sparkles", nullptr},
    {AccountMenuItem::restartToUpdate, "restartToUpdate", "Restart to update", "arrow.clockwise", nullptr},
    {AccountMenuItem::quit, "quit", "Quit Kiv", "power", "Ctrl+Q"},
};

const Entry& entry(AccountMenuItem item) {
    return kEntries[static_cast<int>(item)];
}

}  // namespace

const QList<AccountMenuItem>& allItems() {
    static const QList<AccountMenuItem> items = [] {
        QList<AccountMenuItem> list;
        for (const Entry& e : kEntries)
            list << e.item;
        return list;
    }();
    return items;
}

QString title(AccountMenuItem item) {
    return QString::fromUtf8(entry(item).title);
}

QString symbolName(AccountMenuItem item) {
    return QString::fromUtf8(entry(item).symbol);
}

std::optional<QString> shortcut(AccountMenuItem item) {
    const char* text = entry(item).shortcut;
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

QString name(AccountMenuItem item) {
    return QString::fromUtf8(entry(item).name);
}

std::optional<AccountMenuItem> itemNamed(const QString& name) {
    for (const Entry& e : kEntries)
        if (name == QLatin1String(e.name))
            return e.item;
    return std::nullopt;
}

QList<AccountMenuItem> visibleItems(bool canRestart) {
    QList<AccountMenuItem> items = allItems();
    if (!canRestart)
        items.removeAll(AccountMenuItem::restartToUpdate);
    return items;
}

std::optional<AccountMenuItem> movedHighlight(const std::optional<AccountMenuItem>& current, int step,
                                              const QList<AccountMenuItem>& visible) {
    if (visible.isEmpty())
        return std::nullopt;
    const qsizetype index = current ? visible.indexOf(*current) : -1;
    if (index < 0)
        return step >= 1 ? visible.first() : visible.last();
    const qsizetype count = visible.size();
    return visible.at(((index + step) % count + count) % count);
}

std::optional<AccountMenuItem> cycledChip(const std::optional<AccountMenuItem>& current, int step) {
    static const QList<AccountMenuItem> chips{AccountMenuItem::access, AccountMenuItem::aboutMe,
                                              AccountMenuItem::briefs};
    if (!current || !chips.contains(*current))
        return std::nullopt;
    return movedHighlight(current, step, chips);
}

}  // namespace qiro::AccountMenuItems
