// Store deltas: recording the rows a change touched, merging deltas, applying
// one back all or nothing, and the JSON form. A property test drives random
// changes through random documents.

#include "TaskOpsSupport.h"

#include "QiroCore/Assistant/TalkStoreDelta.h"

#include <algorithm>
#include <random>

namespace qiro::taskstest {
namespace {

// MARK: Documents

Snapshot baseDocument() {
    Snapshot s;
    const Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    const Project home = project(QStringLiteral("Home"));
    s.projects = {inbox, home};
    const ProjectSection kitchen = section(home.id, QStringLiteral("Kitchen"));
    s.sections = {kitchen};
    TaskItem a = task(home.id, QStringLiteral("a"));
    a.setSectionID(kitchen.id);
    const TaskItem b = task(home.id, QStringLiteral("b"), a.id());
    const TaskItem c = task(inbox.id, QStringLiteral("c"));
    s.tasks = {a, b, c};
    s.comments = {Comment(QUuid::createUuid(), a.id(), QStringLiteral("note"), Comment::Author::user, at(2025, 3, 1))};
    s.reminders = {Reminder(QUuid::createUuid(), b.id(), Reminder::Kind::relative(10))};
    s.labels = {QStringLiteral("one"), QStringLiteral("two")};
    return s;
}

// Each row list sorted by id text: apply puts restored rows after the others,
// so documents are compared as sets of rows.
Snapshot normalized(Snapshot s) {
    const auto byID = [](auto& list) {
        std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TaskItem>)
                return uuidString(x.id()) < uuidString(y.id());
            else
                return uuidString(x.id) < uuidString(y.id);
        });
    };
    byID(s.tasks);
    byID(s.projects);
    byID(s.sections);
    byID(s.comments);
    byID(s.reminders);
    byID(s.completions);
    byID(s.dayBlocks);
    return s;
}

// MARK: Recording

TEST(TalkStoreDelta, IdenticalDocumentsGiveAnEmptyDeltaThatStillCarriesTheSettings) {
    Snapshot a = baseDocument();
    a.aboutMe = QStringLiteral("me");
    Snapshot b = a;
    b.version = 7;
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    EXPECT_TRUE(d.isEmpty()) << "versions are never compared";
    EXPECT_TRUE(d.before.tasks.isEmpty());
    EXPECT_TRUE(d.before.labels.isEmpty());
    EXPECT_EQ(d.before.aboutMe, QStringLiteral("me"));
    EXPECT_EQ(d.after.version, 7);
    EXPECT_EQ(d.before.version, a.version);
}

TEST(TalkStoreDelta, AddedRemovedAndChangedRowsStandOnTheirSides) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    const TaskItem added = task(a.projects[1].id, QStringLiteral("added"));
    b.tasks.append(added);
    b.tasks[2].setContent(QStringLiteral("c edited"));
    b.comments.clear();
    std::swap(b.projects[0], b.projects[1]);  // a move alone is no change
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    EXPECT_EQ(titles(d.before.tasks), QStringList{QStringLiteral("c")});
    EXPECT_EQ(titles(d.after.tasks), (QStringList{QStringLiteral("c edited"), QStringLiteral("added")}));
    EXPECT_EQ(d.before.comments.size(), 1);
    EXPECT_TRUE(d.after.comments.isEmpty());
    EXPECT_TRUE(d.before.projects.isEmpty());
    EXPECT_TRUE(d.after.projects.isEmpty());
    EXPECT_EQ(d.taskIDs(), (QSet<QUuid>{a.tasks[2].id(), added.id()}));
}

TEST(TalkStoreDelta, ARemovalInTheMiddleIsFoundWhateverTheShift) {
    Snapshot a = baseDocument();
    for (int i = 0; i < 50; ++i)
        a.tasks.append(task(a.projects[1].id, QStringLiteral("t%1").arg(i)));
    Snapshot b = a;
    const TaskItem removed = b.tasks.takeAt(20);
    b.tasks[40].setPriority(Priority::p1);
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    ASSERT_EQ(d.before.tasks.size(), 2);
    EXPECT_EQ(d.before.tasks[0], removed) << "old list order";
    EXPECT_EQ(d.after.tasks.size(), 1);
    EXPECT_EQ(d.after.tasks[0].priority(), Priority::p1);
}

TEST(TalkStoreDelta, FlagsFollowTheirOwnComparisons) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    std::swap(b.labels[0], b.labels[1]);
    b.aboutMe = QString();  // absent to empty
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    EXPECT_TRUE(d.labelsChanged);
    EXPECT_EQ(d.before.labels, a.labels);
    EXPECT_EQ(d.after.labels, b.labels);
    EXPECT_TRUE(d.aboutChanged);
    EXPECT_FALSE(d.remindersChanged);
    EXPECT_FALSE(d.resetChanged);

    Snapshot c = a;
    const QUuid x = QUuid::createUuid();
    const QUuid y = QUuid::createUuid();
    Snapshot withIDs = a;
    withIDs.reminderSettings.excludedTaskIDs = {x, y};
    c.reminderSettings.excludedTaskIDs = {y, x};
    EXPECT_FALSE(TalkStoreDelta::between(withIDs, c).remindersChanged) << "exclusions compare as sets";
    c.reminderSettings.minutesBefore = 45;
    const TalkStoreDelta minutes = TalkStoreDelta::between(withIDs, c);
    EXPECT_TRUE(minutes.remindersChanged);
    EXPECT_TRUE(minutes.before.reminders.isEmpty() && minutes.after.reminders.isEmpty());
}

// MARK: Merging

TEST(TalkStoreDelta, MergingKeepsTheFirstBeforeAndTheLastAfter) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    const TaskItem created = task(a.projects[1].id, QStringLiteral("created"));
    b.tasks.append(created);
    b.tasks[0].setContent(QStringLiteral("a once"));
    Snapshot c = b;
    c.tasks[3].setContent(QStringLiteral("created edited"));
    c.tasks[0].setContent(QStringLiteral("a twice"));
    c.labels.append(QStringLiteral("three"));
    const TalkStoreDelta m =
        TalkStoreDelta::merged({TalkStoreDelta::between(a, b), TalkStoreDelta::between(b, c)});
    EXPECT_EQ(titles(m.before.tasks), QStringList{QStringLiteral("a")});
    EXPECT_EQ(titles(m.after.tasks), (QStringList{QStringLiteral("a twice"), QStringLiteral("created edited")}))
        << "the last change's rows, in its list order";
    EXPECT_TRUE(m.labelsChanged);
    EXPECT_EQ(m.before.labels, b.labels) << "labels changed only by the second delta";
    EXPECT_EQ(normalized(*m.apply(c)), normalized(a));

    Snapshot d = c;
    d.tasks.removeAt(3);
    const TalkStoreDelta gone = TalkStoreDelta::merged(
        {TalkStoreDelta::between(a, b), TalkStoreDelta::between(b, c), TalkStoreDelta::between(c, d)});
    for (const TaskItem& t : gone.before.tasks + gone.after.tasks)
        EXPECT_NE(t.id(), created.id()) << "created and deleted within: on neither side";
}

TEST(TalkStoreDelta, MergingNothingOrOneDelta) {
    const TalkStoreDelta empty = TalkStoreDelta::merged({});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.before.version, 5);
    EXPECT_TRUE(empty.before.reminderSettings.isEnabled);
    EXPECT_EQ(empty.after.reminderSettings.minutesBefore, 30);
    Snapshot b = baseDocument();
    b.resetSubtasks = false;
    const TalkStoreDelta one = TalkStoreDelta::between(baseDocument(), b);
    EXPECT_EQ(TalkStoreDelta::merged({one}), one);
}

// MARK: Applying

TEST(TalkStoreDelta, AnEmptyDeltaGivesTheDocumentBack) {
    const Snapshot a = baseDocument();
    const TalkStoreDelta empty = TalkStoreDelta::between(a, a);
    ASSERT_TRUE(empty.apply(a));
    EXPECT_EQ(*empty.apply(a), a);
}

// A stray row the current document already holds (a comment of a missing task)
// is not the apply's doing and does not block every later undo; the apply only
// refuses references it would break itself.
TEST(TalkStoreDelta, AReferenceAlreadyBrokenElsewhereDoesNotBlockUndo) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    b.tasks[2].setContent(QStringLiteral("c2"));
    Snapshot now = b;
    now.comments.append(Comment(QUuid::createUuid(), QUuid::createUuid(), QStringLiteral("stray"),
                                Comment::Author::user, at(2025, 3, 1)));
    const std::optional<Snapshot> back = TalkStoreDelta::between(a, b).apply(now);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tasks.last().content(), QStringLiteral("c"));
}

struct ConflictCase {
    const char* name;
    std::function<void(Snapshot&)> change;        // the recorded change, on a copy of the base
    std::function<void(Snapshot&)> laterChange;   // what happened since, on the changed document
    bool applies;
};

class ConflictTest : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ConflictTest, AppliesOnlyWhenTheTouchedRowsStillMatch) {
    const ConflictCase& c = GetParam();
    const Snapshot a = baseDocument();
    Snapshot b = a;
    c.change(b);
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    Snapshot now = b;
    c.laterChange(now);
    const std::optional<Snapshot> result = d.apply(now);
    EXPECT_EQ(result.has_value(), c.applies);
    EXPECT_EQ(d.fits(now), c.applies) << "the check without the document says the same";
    const StoreIndex index = StoreIndex::build(now, calendar());
    EXPECT_EQ(d.fits(now, &index), c.applies) << "the check through the store's index says the same";
}

const auto kAddTask = [](Snapshot& s) { s.tasks.append(task(s.projects[1].id, QStringLiteral("new"))); };
const auto kEditC = [](Snapshot& s) { s.tasks[2].setContent(QStringLiteral("c2")); };
const auto kNothing = [](Snapshot&) {};
QUuid kDeletedID;  // the task a case's change deleted, for its later change

INSTANTIATE_TEST_SUITE_P(
    Table, ConflictTest,
    ::testing::Values(
        ConflictCase{"addedTaskDeletedSince", kAddTask, [](Snapshot& s) { s.tasks.removeLast(); }, false},
        ConflictCase{"changedTaskEditedAgain", kEditC, [](Snapshot& s) { s.tasks[2].setPriority(Priority::p1); },
                     false},
        ConflictCase{"untouchedTaskEdited", kEditC, [](Snapshot& s) { s.tasks[0].setContent(QStringLiteral("x")); },
                     true},
        ConflictCase{"createdProjectGainedATask",
                     [](Snapshot& s) { s.projects.append(project(QStringLiteral("New"))); },
                     [](Snapshot& s) { s.tasks.append(task(s.projects.last().id, QStringLiteral("in new"))); }, false},
        ConflictCase{
            "createdTaskGainedASubtask", kAddTask,
            [](Snapshot& s) { s.tasks.append(task(s.projects[1].id, QStringLiteral("sub"), s.tasks.last().id())); },
            false},
        ConflictCase{"createdTaskGainedAComment", kAddTask,
                     [](Snapshot& s) {
                         s.comments.append(Comment(QUuid::createUuid(), s.tasks.last().id(), QStringLiteral("hi"),
                                                   Comment::Author::user, at(2025, 3, 1)));
                     },
                     false},
        ConflictCase{"createdTaskGainedAReminder", kAddTask,
                     [](Snapshot& s) {
                         s.reminders.append(
                             Reminder(QUuid::createUuid(), s.tasks.last().id(), Reminder::Kind::relative(5)));
                     },
                     false},
        ConflictCase{"createdSectionGainedATask",
                     [](Snapshot& s) { s.sections.append(section(s.projects[1].id, QStringLiteral("New"))); },
                     [](Snapshot& s) {
                         TaskItem t = task(s.projects[1].id, QStringLiteral("in new"));
                         t.setSectionID(s.sections.last().id);
                         s.tasks.append(t);
                     },
                     false},
        ConflictCase{"restoredSubtaskWhoseParentWentSince", [](Snapshot& s) { s.tasks.removeAt(1); },
                     [](Snapshot& s) {
                         s.tasks.removeAt(0);
                         s.comments.clear();
                     },
                     false},
        ConflictCase{"restoredCommentWhoseTaskWentSince", [](Snapshot& s) { s.comments.clear(); },
                     [](Snapshot& s) {
                         s.tasks.removeAt(1);  // b: keeps references valid without a
                         s.reminders.clear();
                         s.tasks.removeAt(0);
                     },
                     false},
        ConflictCase{"createdTaskWithItsSubtaskUndone",
                     [](Snapshot& s) {
                         kAddTask(s);
                         s.tasks.append(task(s.projects[1].id, QStringLiteral("sub"), s.tasks.last().id()));
                     },
                     kNothing, true},
        ConflictCase{"createdProjectStillEmpty", [](Snapshot& s) { s.projects.append(project(QStringLiteral("New"))); },
                     kEditC, true},
        ConflictCase{"deletedTaskUndoneAfterAnUnrelatedEdit", [](Snapshot& s) { s.tasks.removeAt(2); },
                     [](Snapshot& s) { s.tasks[0].setContent(QStringLiteral("x")); }, true},
        ConflictCase{"deletedTaskIdTakenAgainSince", [](Snapshot& s) { kDeletedID = s.tasks.takeAt(2).id(); },
                     [](Snapshot& s) {
                         TaskItem again = task(s.projects[0].id, QStringLiteral("reuse"));
                         again.setId(kDeletedID);
                         s.tasks.append(again);
                     },
                     false},
        ConflictCase{"editedTaskDeletedSince", kEditC, [](Snapshot& s) { s.tasks.removeAt(2); }, false},
        ConflictCase{"restoredSubtaskWhoseParentWasEditedSince", [](Snapshot& s) { s.tasks.removeAt(1); },
                     [](Snapshot& s) { s.tasks[0].setContent(QStringLiteral("a2")); }, true},
        ConflictCase{"labelsReorderedSince", [](Snapshot& s) { s.labels.append(QStringLiteral("three")); },
                     [](Snapshot& s) { std::swap(s.labels[0], s.labels[2]); }, false},
        ConflictCase{"settingChangeUndone", [](Snapshot& s) { s.resetSubtasks = false; }, kNothing, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TalkStoreDelta, AReusedIdOfADeletedTaskConflicts) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    b.tasks.removeAt(2);
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    Snapshot now = b;
    TaskItem again = task(a.projects[0].id, QStringLiteral("reuse"));
    again.setId(a.tasks[2].id());
    now.tasks.append(again);
    EXPECT_FALSE(d.apply(now));
}

TEST(TalkStoreDelta, UndoingADeletionRestoresRowsAfterTheUntouchedOnesWithTheirKeys) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    const TaskItem removed = b.tasks.takeAt(0);  // a, with its comment
    b.tasks.removeAt(0);                        // b, its subtask, with its reminder
    b.comments.clear();
    b.reminders.clear();
    const std::optional<Snapshot> back = TalkStoreDelta::between(a, b).apply(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(titles(back->tasks), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(back->tasks[1], removed);
    EXPECT_EQ(back->comments, a.comments);
    EXPECT_EQ(back->reminders, a.reminders);
}

TEST(TalkStoreDelta, FlaggedValuesComeBackAndUnflaggedOnesStay) {
    Snapshot a = baseDocument();
    Snapshot b = a;
    b.aboutMe = QStringLiteral("hello");
    b.version = 9;
    TalkStoreDelta d = TalkStoreDelta::between(a, b);
    d.before.resetSubtasks = false;  // not flagged: ignored
    Snapshot now = b;
    now.version = 11;
    const std::optional<Snapshot> back = d.apply(now);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->aboutMe);
    EXPECT_TRUE(back->resetSubtasks);
    EXPECT_EQ(back->version, 11) << "the version is never written back";
    EXPECT_EQ(d.reversed().apply(*back)->aboutMe, QStringLiteral("hello")) << "the reversed delta redoes";
}

// Regression: opening an unread task clears `unread`, and the completion hold
// sets and clears `completedByOrlo`, each outside any undo step; an earlier
// step on that task then no longer matched its after side and refused to undo.
struct MarkCase {
    const char* name;
    std::function<void(TaskItem&)> step;   // the recorded change of task c
    std::function<void(TaskItem&)> since;  // what happened to c afterwards
    bool applies;
    std::optional<bool> unread;            // c's marks after the undo
    std::optional<bool> completedByOrlo;
};

class MarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkTest, MarksWrittenOutsideUndoNeitherBlockItNorComeBack) {
    const MarkCase& c = GetParam();
    Snapshot a = baseDocument();
    a.tasks[2].setUnread(true);
    Snapshot b = a;
    c.step(b.tasks[2]);
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    Snapshot now = b;
    c.since(now.tasks[2]);
    const std::optional<Snapshot> back = d.apply(now);
    ASSERT_EQ(back.has_value(), c.applies);
    if (!back)
        return;
    const TaskItem restored = back->tasks.last();
    EXPECT_EQ(restored.content(), QStringLiteral("c")) << "the step itself is undone";
    EXPECT_EQ(restored.unread(), c.unread);
    EXPECT_EQ(restored.completedByOrlo(), c.completedByOrlo);
}

const auto kRetitle = [](TaskItem& t) { t.setContent(QStringLiteral("c2")); };

INSTANTIATE_TEST_SUITE_P(
    Table, MarkTest,
    ::testing::Values(
        MarkCase{"readSince", kRetitle, [](TaskItem& t) { t.setUnread(std::nullopt); }, true, std::nullopt,
                 std::nullopt},
        MarkCase{"markedDoneByKivSince", kRetitle, [](TaskItem& t) { t.setCompletedByOrlo(true); }, true, true,
                 true},
        MarkCase{"stepChangedTheMarkItself",
                 [](TaskItem& t) {
                     t.setContent(QStringLiteral("c2"));
                     t.setUnread(false);
                 },
                 [](TaskItem& t) { t.setCompletedByOrlo(false); }, true, true, false},
        MarkCase{"readAndEditedSince", kRetitle,
                 [](TaskItem& t) {
                     t.setUnread(std::nullopt);
                     t.setPriority(Priority::p1);
                 },
                 false, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TalkStoreDelta, JsonRoundTripsAndEveryKeyIsRequired) {
    const Snapshot a = baseDocument();
    Snapshot b = a;
    b.tasks[0].setContent(QStringLiteral("edited"));
    b.aboutMe = QStringLiteral("me");
    const TalkStoreDelta d = TalkStoreDelta::between(a, b);
    const Json json = d.toJson();
    EXPECT_EQ(TalkStoreDelta::fromJson(parseJson(writeJson(json))), d);
    for (const char* key : {"before", "after", "labelsChanged", "remindersChanged", "resetChanged", "aboutChanged"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(TalkStoreDelta::fromJson(missing), JsonError) << key;
    }
    Json mistyped = json;
    mistyped["aboutChanged"] = "yes";
    EXPECT_THROW(TalkStoreDelta::fromJson(mistyped), JsonError);
}

// MARK: Property test

// Random valid documents and random changes: apply(between(a, b)) on b gives a;
// a merged sequence undoes the whole sequence; an edit of a touched row since
// makes the apply refuse.
class DeltaProperty {
public:
    explicit DeltaProperty(unsigned seed) : m_random(seed) {}

    Snapshot document() {
        Snapshot s = baseDocument();
        const int extra = pick(8);
        for (int i = 0; i < extra; ++i)
            addTask(s);
        return s;
    }

    // One random change that keeps every reference valid.
    void change(Snapshot& s) {
        switch (pick(10)) {
        case 0:
            addTask(s);
            break;
        case 1: {  // delete a leaf task with what points at it
            QList<qsizetype> leaves;
            for (qsizetype i = 0; i < s.tasks.size(); ++i) {
                const QUuid id = s.tasks[i].id();
                if (std::none_of(s.tasks.cbegin(), s.tasks.cend(),
                                 [&](const TaskItem& t) { return t.parentID() == id; }))
                    leaves.append(i);
            }
            if (leaves.isEmpty())
                break;
            const QUuid id = s.tasks.takeAt(leaves[pick(int(leaves.size()))]).id();
            s.comments.removeIf([&](const Comment& c) { return c.taskID == id; });
            s.reminders.removeIf([&](const Reminder& r) { return r.taskID == id; });
            break;
        }
        case 2:
            if (!s.tasks.isEmpty())
                s.tasks[pick(int(s.tasks.size()))].setContent(QStringLiteral("edit %1").arg(pick(1000)));
            break;
        case 3:
            if (s.tasks.size() > 1)
                s.tasks.move(pick(int(s.tasks.size())), pick(int(s.tasks.size())));
            break;
        case 4:
            s.projects.append(project(QStringLiteral("p%1").arg(pick(1000))));
            break;
        case 5:
            if (!s.tasks.isEmpty())
                s.comments.append(Comment(QUuid::createUuid(), s.tasks[pick(int(s.tasks.size()))].id(),
                                          QStringLiteral("c"), Comment::Author::agent, at(2025, 3, 2)));
            break;
        case 6:
            s.labels.append(QStringLiteral("l%1").arg(pick(1000)));
            break;
        case 7:
            s.resetSubtasks = !s.resetSubtasks;
            s.reminderSettings.minutesBefore = pick(90);
            break;
        case 8:
            s.aboutMe = pick(2) ? std::optional<QString>(QStringLiteral("a%1").arg(pick(5))) : std::nullopt;
            break;
        default:
            s.dayBlocks.append(DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600},
                                        DayBlock::Kind::ghost(QStringLiteral("g"))));
            s.completions.append(CompletionRecord{QUuid::createUuid(), QUuid::createUuid(), QStringLiteral("x"),
                                                  Project::inboxID(), at(2025, 3, 2)});
            break;
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    void addTask(Snapshot& s) {
        const QUuid projectID = s.projects[pick(int(s.projects.size()))].id;
        std::optional<QUuid> parent;
        for (const TaskItem& t : s.tasks) {
            if (t.projectID() == projectID && pick(3) == 0) {
                parent = t.id();
                break;
            }
        }
        s.tasks.insert(pick(int(s.tasks.size()) + 1), task(projectID, QStringLiteral("t%1").arg(pick(1000)), parent));
    }

    std::mt19937 m_random;
};

TEST(TalkStoreDeltaProperty, ApplyingTheDifferenceUndoesAnySequenceExactly) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        DeltaProperty p(seed);
        const Snapshot start = p.document();
        QList<Snapshot> states{start};
        QList<TalkStoreDelta> deltas;
        const int steps = 1 + p.pick(6);
        for (int i = 0; i < steps; ++i) {
            Snapshot next = states.last();
            const int changes = 1 + p.pick(3);
            for (int j = 0; j < changes; ++j)
                p.change(next);
            deltas.append(TalkStoreDelta::between(states.last(), next));
            states.append(next);
        }
        const Snapshot& end = states.last();

        const std::optional<Snapshot> undoneLast = deltas.last().apply(end);
        ASSERT_TRUE(undoneLast);
        EXPECT_TRUE(deltas.last().fits(end));
        // Every step's check through the store's index answers as the apply does.
        const StoreIndex index = StoreIndex::build(end, calendar());
        for (const TalkStoreDelta& d : deltas)
            EXPECT_EQ(d.fits(end, &index), d.apply(end).has_value());
        if (deltas.size() > 1)
            EXPECT_EQ(deltas.first().fits(end), deltas.first().apply(end).has_value());
        EXPECT_EQ(normalized(*undoneLast), normalized(states[states.size() - 2]));

        const TalkStoreDelta whole = TalkStoreDelta::merged(deltas);
        const std::optional<Snapshot> undoneAll = whole.apply(end);
        ASSERT_TRUE(undoneAll);
        EXPECT_TRUE(whole.fits(end, &index));
        Snapshot expected = start;
        expected.version = end.version;
        EXPECT_EQ(normalized(*undoneAll), normalized(expected));
        ASSERT_TRUE(whole.reversed().apply(*undoneAll));
        EXPECT_EQ(normalized(*whole.reversed().apply(*undoneAll)), normalized(end));

        // An edit of a row the sequence touched, made since, is a conflict.
        if (!whole.after.tasks.isEmpty()) {
            Snapshot edited = end;
            for (TaskItem& t : edited.tasks) {
                if (t.id() == whole.after.tasks.first().id()) {
                    t.setDescription(QStringLiteral("edited since"));
                    break;
                }
            }
            EXPECT_FALSE(whole.apply(edited));
            EXPECT_FALSE(whole.fits(edited));
            const StoreIndex editedIndex = StoreIndex::build(edited, calendar());
            EXPECT_FALSE(whole.fits(edited, &editedIndex));
        }
    }
}

}  // namespace
}  // namespace qiro::taskstest
