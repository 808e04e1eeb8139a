#pragma once
// The keyboard-shortcut sheet's content: every key the program answers to,
// in groups, as the owner types them on Linux ("Ctrl+K"). Commands of parts of
// the program that are not there are left out, and so is the Quick Add key
// when the desktop gave none.

#include <QList>
#include <QString>
#include <QVariantList>

namespace qiro {

struct ShortcutLine {
    QString keys;
    QString action;
    friend bool operator==(const ShortcutLine&, const ShortcutLine&) = default;
};

struct ShortcutGroup {
    QString title;
    QList<ShortcutLine> lines;
};

struct ShortcutSheetFacts {
    QString quickAddKey;  // the registered global key; empty when none
    bool commandBar = false;
    bool search = false;
};

QList<ShortcutGroup> keyboardShortcutGroups(const ShortcutSheetFacts& facts);

// For QML: a list of {title, lines: [{keys, action}]}.
QVariantList shortcutGroupsVariant(const QList<ShortcutGroup>& groups);

}  // namespace qiro
