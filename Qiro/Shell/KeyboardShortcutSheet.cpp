#include "Qiro/Shell/KeyboardShortcutSheet.h"

#include <QVariantMap>

namespace qiro {

QList<ShortcutGroup> keyboardShortcutGroups(const ShortcutSheetFacts& facts) {
    QList<ShortcutGroup> groups;

    ShortcutGroup window{QStringLiteral("Anywhere in the window"), {}};
    if (facts.commandBar)
        window.lines.append({QStringLiteral("Ctrl+K"), QStringLiteral("Command bar")});
    if (facts.search)
        window.lines.append({QStringLiteral("Ctrl+F"), QStringLiteral("Search")});
    if (!facts.quickAddKey.isEmpty())
        window.lines.append({facts.quickAddKey, QStringLiteral("Quick Add, from any program")});
    window.lines.append({
        {QStringLiteral("Ctrl+1, Ctrl+2, Ctrl+3"), QStringLiteral("Inbox, Today, Upcoming")},
        {QStringLiteral("Ctrl+4, Ctrl+5"), QStringLiteral("Labels, Completed")},
        {QStringLiteral("Ctrl+,"), QStringLiteral("Settings")},
        {QStringLiteral("Ctrl+Shift+A"), QStringLiteral("Account menu")},
        {QStringLiteral("Ctrl+/"), QStringLiteral("Keyboard shortcuts")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Undo (the focused field's typing first)")},
        {QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Redo")},
        {QStringLiteral("Ctrl++"), QStringLiteral("Larger text")},
        {QStringLiteral("Ctrl+-"), QStringLiteral("Smaller text")},
        {QStringLiteral("Ctrl+0"), QStringLiteral("Actual text size")},
        {QStringLiteral("Ctrl+Q"), QStringLiteral("Quit")},
    });
    groups.append(window);

    groups.append({QStringLiteral("Task lists"),
                   {
                       {QStringLiteral("Up, Down"), QStringLiteral("Select the previous or next task")},
                       {QStringLiteral("Shift+Up, Shift+Down"), QStringLiteral("Extend the selection")},
                       {QStringLiteral("Ctrl+N"), QStringLiteral("Add a task")},
                       {QStringLiteral("Ctrl+A"), QStringLiteral("Select every task on the page")},
                       {QStringLiteral("Return"), QStringLiteral("Open the task")},
                       {QStringLiteral("T, V, L"), QStringLiteral("Open the task to change its fields")},
                       {QStringLiteral("Space"), QStringLiteral("Complete the task; hold to hand it to Kiv")},
                       {QStringLiteral("E"), QStringLiteral("Complete the selected tasks")},
                       {QStringLiteral("1 – 4"), QStringLiteral("Set the priority")},
                       {QStringLiteral("Delete"), QStringLiteral("Delete the selected tasks")},
                       {QStringLiteral("Ctrl+D"), QStringLiteral("Duplicate the task")},
                       {QStringLiteral("Ctrl+], Ctrl+["), QStringLiteral("Indent, outdent")},
                       {QStringLiteral("Ctrl+Up, Ctrl+Down"), QStringLiteral("Move the task up or down")},
                       {QStringLiteral("Ctrl+Shift+C"), QStringLiteral("Copy a link to the task")},
                       {QStringLiteral("Shift+F10, Menu"), QStringLiteral("The task's menu")},
                       {QStringLiteral("Tab"), QStringLiteral("Go to the open task")},
                       {QStringLiteral("Escape"), QStringLiteral("Clear the selection, then close the task")},
                   }});

    groups.append({QStringLiteral("Typing a task"),
                   {
                       {QStringLiteral("Return"), QStringLiteral("Add the task")},
                       {QStringLiteral("Tab"), QStringLiteral("Take the suggestion")},
                       {QStringLiteral("Up, Down"), QStringLiteral("Choose a suggestion")},
                       {QStringLiteral("Left, Right"), QStringLiteral("Step over a date, label or project")},
                       {QStringLiteral("Ctrl+Down"), QStringLiteral("Open the calendar")},
                       {QStringLiteral("Shift+Return"), QStringLiteral("Add a subtask (in an open task)")},
                       {QStringLiteral("Escape"), QStringLiteral("Cancel")},
                   }});

    groups.append({QStringLiteral("Open task and brief"),
                   {
                       {QStringLiteral("Return"), QStringLiteral("Send the comment")},
                       {QStringLiteral("Shift+Return"), QStringLiteral("New line in a comment")},
                       {QStringLiteral("Tab, Shift+Tab"), QStringLiteral("Next or previous field")},
                       {QStringLiteral("Escape"), QStringLiteral("Close the side pane")},
                   }});

    groups.append({QStringLiteral("Day planner"),
                   {
                       {QStringLiteral("Up, Down"), QStringLiteral("Choose a time, by quarter hours")},
                       {QStringLiteral("Return"), QStringLiteral("Add a task at that time, or open the block")},
                       {QStringLiteral("Shift+Return"), QStringLiteral("Add a placeholder")},
                       {QStringLiteral("Ctrl+P"), QStringLiteral("Convert the selected block")},
                       {QStringLiteral("Delete"), QStringLiteral("Remove the placeholder")},
                       {QStringLiteral("Ctrl+Z"), QStringLiteral("Undo the last change in the day")},
                       {QStringLiteral("Escape"), QStringLiteral("Cancel a drag")},
                   }});

    groups.append({QStringLiteral("Roadmap"),
                   {
                       {QStringLiteral("Up, Down"), QStringLiteral("Select the previous or next bar")},
                       {QStringLiteral("Return"), QStringLiteral("Open the task")},
                       {QStringLiteral("Escape"), QStringLiteral("Cancel a drag")},
                   }});

    groups.append({QStringLiteral("Account menu"),
                   {
                       {QStringLiteral("Up, Down, Tab"), QStringLiteral("Move through the entries")},
                       {QStringLiteral("Left, Right"), QStringLiteral("Move between Access, About me and Briefs")},
                       {QStringLiteral("Return, Space"), QStringLiteral("Choose the entry")},
                       {QStringLiteral("Escape"), QStringLiteral("Close the menu")},
                   }});

    groups.append({QStringLiteral("Connection cards"),
                   {
                       {QStringLiteral("Up, Down"), QStringLiteral("Choose a card")},
                       {QStringLiteral("Return, Space"), QStringLiteral("Press the card's button")},
                       {QStringLiteral("Ctrl+R"), QStringLiteral("Check the connection (with a saved key)")},
                   }});
    return groups;
}

QVariantList shortcutGroupsVariant(const QList<ShortcutGroup>& groups) {
    QVariantList list;
    list.reserve(groups.size());
    for (const ShortcutGroup& group : groups) {
        QVariantList lines;
        lines.reserve(group.lines.size());
        for (const ShortcutLine& line : group.lines)
            lines.append(QVariantMap{{QStringLiteral("keys"), line.keys}, {QStringLiteral("action"), line.action}});
        list.append(QVariantMap{{QStringLiteral("title"), group.title}, {QStringLiteral("lines"), lines}});
    }
    return list;
}

}  // namespace qiro
