// The app command catalogue: the records, their order and levels, the text the
// model sees, and the two predicates the dispatcher enforces.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <gtest/gtest.h>

#include <map>

namespace qiro {
namespace {

using namespace AppCommandRegistry;

TEST(AppCommandRegistry, RecordsFollowTheActionOrderWithTheirCountsPerLevel) {
    const QList<Tool>& all = tools();
    ASSERT_EQ(all.size(), 107);
    ASSERT_EQ(allActions().size(), 107u);
    std::map<std::pair<std::string_view, std::string_view>, int> counts;
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(static_cast<int>(all[i].action), i);
        EXPECT_EQ(allActions()[i], all[i].action);
        EXPECT_EQ(tool(all[i].action), all[i]);
        ++counts[{rawValue(all[i].access), rawValue(all[i].confirmation)}];
    }
    const std::map<std::pair<std::string_view, std::string_view>, int> expected{
        {{"write", "bulk"}, 82},          {{"write", "destructive"}, 8}, {{"write", "proposal"}, 3},
        {{"external", "destructive"}, 3}, {{"external", "bulk"}, 1},     {{"navigation", "bulk"}, 3},
        {{"navigation", "dialog"}, 3},    {{"history", "bulk"}, 2},      {{"control", "bulk"}, 2}};
    EXPECT_EQ(counts, expected);
    int summaries = 0;
    for (const Tool& t : all) summaries += t.summary.isEmpty() ? 0 : 1;
    EXPECT_EQ(summaries, 16);

    EXPECT_EQ(rawValue(all.front().action), "taskComplete");
    EXPECT_EQ(rawValue(all.back().action), "redo");
    EXPECT_EQ(tool(Action::taskCreate).arguments.join(QLatin1Char(',')),
              QStringLiteral("value,project,section,notes,due,start,recurrence,reminder,reminderOffset,duration,"
                             "values,number"));
}

TEST(AppCommandRegistry, ReadToolsHaveOneRecordEachButNone) {
    const QList<ReadTool>& reads = readTools();
    ASSERT_EQ(reads.size(), 7);
    for (int i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(static_cast<int>(reads[i].read), i + 1);
        EXPECT_EQ(reads[i].access, Access::read);
        EXPECT_EQ(reads[i].confirmation, Confirmation::none);
    }
    EXPECT_EQ(reads.front().arguments.size(), 13);
    EXPECT_EQ(reads[1].arguments, (QStringList{"readIDs", "text", "project"}));
    EXPECT_TRUE(reads[3].arguments.isEmpty());
    EXPECT_EQ(rawValue(reads.back().read), "agent_status");
}

TEST(AppCommandRegistry, RawStringsAreExact) {
    EXPECT_EQ(actionFromRaw("taskComplete"), Action::taskComplete);
    EXPECT_EQ(actionFromRaw("TaskComplete"), std::nullopt);
    EXPECT_EQ(actionFromRaw("place_many"), Action::place_many);
    EXPECT_EQ(actionFromRaw("placeMany"), std::nullopt);
    EXPECT_EQ(actionFromRaw(QStringLiteral("agent_message")), Action::agent_message);
    EXPECT_EQ(actionFromRaw(""), std::nullopt);
    for (Action a : allActions()) EXPECT_EQ(actionFromRaw(rawValue(a)), a);
    for (Read r : allReads()) EXPECT_EQ(readFromRaw(rawValue(r)), r);
    EXPECT_EQ(accessFromRaw("external"), Access::external);
    EXPECT_EQ(confirmationFromRaw("Dialog"), std::nullopt);

    EXPECT_EQ(toJson(Read::find_tasks), Json("find_tasks"));
    EXPECT_EQ(readFromJson(Json("list_labels"), "read"), Read::list_labels);
    EXPECT_THROW(readFromJson(Json("find_task"), "read"), JsonError);
    EXPECT_THROW(readFromJson(Json(3), "read"), JsonError);
    EXPECT_THROW(actionFromJson(Json("Undo"), "action"), JsonError);
}

TEST(AppCommandRegistry, CatalogueLines) {
    EXPECT_EQ(
        tool(Action::taskDescription).catalogueLine(),
        QStringLiteral("taskDescription(ids,scope,target,project,section,value,values,number): write / proposal"));
    EXPECT_EQ(tool(Action::viewReset).catalogueLine(), QStringLiteral("viewReset(): write / bulk"));
    EXPECT_EQ(tool(Action::undo).catalogueLine(), QStringLiteral("undo(): history / bulk"));
    EXPECT_EQ(tool(Action::labelDelete).catalogueLine(),
              QString::fromUtf8("labelDelete(target): write / destructive \u2014 Delete target=label everywhere after "
                                "owner confirmation; removes it from all tasks."));
}

TEST(AppCommandRegistry, CatalogueTextHasTheHeaderAndOneLinePerAction) {
    const QString text = catalogueText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("App command tools (name(args): access / confirmation):\n")));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 108);
    EXPECT_EQ(lines[1], tool(Action::taskComplete).catalogueLine());
    EXPECT_EQ(lines.back(),
              QString::fromUtf8("redo(): history / bulk \u2014 Replay the last undone local Talk or "
                                "task-chat edit alone, with stale-data checks. Cannot replay agent work."));
    for (int i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], tools()[i - 1].catalogueLine());
}

TEST(AppCommandRegistry, Titles) {
    EXPECT_EQ(title(Action::taskComplete), QStringLiteral("Task Complete"));
    EXPECT_EQ(title(Action::sectionDeleteWithTasks), QStringLiteral("Section Delete With Tasks"));
    EXPECT_EQ(title(Action::confirm), QStringLiteral("Confirm"));
    EXPECT_EQ(title(Action::place_many), QStringLiteral("Place_many"));
    EXPECT_EQ(title(Action::agentAddSuggestions), QStringLiteral("Agent Add Suggestions"));
}

TEST(AppCommandRegistry, OwnerConfirmationAndOwnerOnlyActions) {
    struct Row {
        Action action;
        bool needsOwner;
        bool ownerOnly;
    };
    const Row rows[] = {
        {Action::settingsOpenAtLogin, true, false},  // external / bulk to the model, still the owner's call
        {Action::settingsAppearance, true, false},   // write / bulk, a settings change
        {Action::settingsAbout, true, false},
        {Action::taskDelete, true, false},
        {Action::exportProject, true, false},
        {Action::taskCopyLink, true, false},
        {Action::agentCopyDraft, true, false},
        {Action::taskComplete, false, false},
        {Action::taskDescription, false, false},
        {Action::dataExport, false, false},  // a dialog the owner confirms in
        {Action::confirm, false, true},
        {Action::cancel, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(rawValue(r.action)));
        EXPECT_EQ(needsOwnerConfirmation(r.action), r.needsOwner);
        EXPECT_EQ(isOwnerOnly(r.action), r.ownerOnly);
    }
    int owners = 0;
    for (Action a : allActions()) owners += needsOwnerConfirmation(a) ? 1 : 0;
    EXPECT_EQ(owners, 11 + 8);  // 11 destructive, 8 settings changes (one of them the external one)
}

}  // namespace
}  // namespace qiro
