// The keyboard-shortcut sheet's groups: commands that are not there and a
// Quick Add key the desktop did not give are left out; keys read as on Linux.

#include "Qiro/Shell/KeyboardShortcutSheet.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QStringList windowKeys(const ShortcutSheetFacts& facts) {
    QStringList keys;
    const QList<ShortcutGroup> groups = keyboardShortcutGroups(facts);  // kept: the loop reads into it
    for (const ShortcutLine& line : groups.first().lines)
        keys << line.keys;
    return keys;
}

TEST(KeyboardShortcutSheet, ListsOnlyWhatTheWindowOffers) {
    struct Case {
        ShortcutSheetFacts facts;
        QStringList present;
        QStringList absent;
    };
    const QList<Case> cases{
        {{QString(), false, false}, {"Ctrl+,", "Ctrl+Shift+A", "Ctrl+/", "Ctrl+Q"}, {"Ctrl+K", "Ctrl+F", "Alt+Space"}},
        {{QStringLiteral("Alt+Space"), true, true}, {"Ctrl+K", "Ctrl+F", "Alt+Space"}, {}},
        {{QStringLiteral("Ctrl+Alt+Space"), false, true}, {"Ctrl+F", "Ctrl+Alt+Space"}, {"Ctrl+K"}},
    };
    for (const Case& c : cases) {
        const QStringList keys = windowKeys(c.facts);
        for (const QString& k : c.present)
            EXPECT_TRUE(keys.contains(k)) << k.toStdString();
        for (const QString& k : c.absent)
            EXPECT_FALSE(keys.contains(k)) << k.toStdString();
    }
}

TEST(KeyboardShortcutSheet, EveryLineHasKeysAndAnActionInLinuxWording) {
    const QList<ShortcutGroup> groups = keyboardShortcutGroups({QStringLiteral("Alt+Space"), true, true});
    ASSERT_GE(groups.size(), 5);
    for (const ShortcutGroup& group : groups) {
        EXPECT_FALSE(group.title.isEmpty());
        EXPECT_FALSE(group.lines.isEmpty()) << group.title.toStdString();
        for (const ShortcutLine& line : group.lines) {
            EXPECT_FALSE(line.keys.isEmpty());
            EXPECT_FALSE(line.action.isEmpty());
            for (const QChar mac : {QChar(0x2318), QChar(0x2325), QChar(0x21E7)})  // ⌘ ⌥ ⇧
                EXPECT_FALSE(line.keys.contains(mac)) << line.keys.toStdString();
        }
    }
    const QVariantList shown = shortcutGroupsVariant(groups);
    ASSERT_EQ(shown.size(), groups.size());
    EXPECT_EQ(shown.first().toMap().value(QStringLiteral("title")).toString(), groups.first().title);
    EXPECT_EQ(shown.first().toMap().value(QStringLiteral("lines")).toList().first().toMap().value(QStringLiteral("keys")),
              QStringLiteral("Ctrl+K"));
}

}  // namespace
}  // namespace qiro
