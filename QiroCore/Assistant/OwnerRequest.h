#pragma once
// The owner's sentence read once by the app's own grammar into one value:
// each change it asks for (what kind of change, on what, to what value), what
// it says must not change ("don't", "never", "keep", "stays") and whether it
// only asks a question. Permission reads this value (OwnerRequestVerdict) and
// nothing else: no check scans the words for a word of its own, and a word
// found somewhere in the sentence is never permission.
//
// The grammar is small and literal. A sentence is cut into clauses at ";",
// the ends of sentences, and at "and", "then", "but" or a comma when a new
// verb (or "don't", "never", "keep", a question word, a pronoun) follows. A
// clause's lead verb, after courtesy words and an address to Kiv, says the
// kind of change; the words up to the verb's link word ("to", "for", "into",
// ...) are its object, the words after it its value. Names the store knows
// (titles, projects, sections, labels, filters) are read as whole phrases and
// never cut; a title counts as named only where the grammar puts it, as the
// object (or the value) of a verb, never because its words occur in the
// sentence. Pointing words ("it", "that", "them", "the first one") point only
// at what the context says the owner was shown or named before.
//
// A sentence grants permission only when the grammar reads all of it: every
// word placed as the verb, a target, the value or a known filler. A word it
// cannot place, a negation beside a request, an exception it could not apply,
// a correction or take-back in a later sentence or clause ("no", "actually",
// "wait", "only X"), a request that ends in a question mark, a condition, or
// a second clause that changes the first leaves a doubt: nothing of that
// message applies without a question. Exceptions it does read ("all Work
// tasks except Pay invoice") take their tasks out of the targets.
//
// The same value answers the other questions the app asks of the owner's
// words: whether the whole message is a plain yes or no, whether it asks to
// undo or redo (and which change), whether it asks Kiv to stop.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace qiro {

class Store;

struct OwnerRequest {
    // The kind of change a clause asks for, by its verb.
    enum class Change {
        complete,     // complete, finish, check off, mark ... done
        reopen,       // reopen, uncheck, mark ... not done
        move,         // move, reschedule, postpone, push, put, schedule
        set,          // set, change, make, update
        prioritize,   // prioritize
        rename,       // rename, retitle, call it ...
        remove,       // delete, remove, trash
        clear,        // clear, unschedule
        label,        // label, tag
        unlabel,      // untag
        add,          // add, create, new
        remind,       // remind
        comment,      // comment, note
        duplicate,    // duplicate, copy, clone
        handOff,      // hand / give / delegate ... to Kiv, start on ...
        takeBack,     // take back, stop
        retry,        // retry, try again
        accept,       // accept, approve
        dismiss,      // dismiss, reject, discard
        answer,       // answer, reply, choose
        keepWatching, // keep watching
        hold,         // hold, skip
        message,      // tell, message, steer
        indent,       // indent
        outdent,      // outdent
        archive,      // archive
        unarchive,    // unarchive, restore
        favorite,     // favorite, star, pin
        unfavorite,   // unfavorite, unstar, unpin
        color,        // color, colour, paint
        plan,         // plan (my day)
        exportData,   // export
        importData,   // import
        backups,      // open the backups, restore a backup
        turn,         // turn, switch, enable, disable, use
        remember,     // remember, learn
        forget,       // forget
        decline,      // decline
        repeat,       // repeat
        collapse,     // collapse, expand, fold
        describe,     // edit, write, update (a description, brief or About me)
    };

    // What an object (or a value) names.
    struct Names {
        QString words;                     // the owner's words for it, as typed
        QList<QUuid> tasks;                // the tasks named, pointed at or described
        QList<QList<QUuid>> sharedTitles;  // titles named that several tasks share
        QStringList projects;              // stored names, as the store spells them
        QStringList sections;
        QStringList labels;                // without "@"
        QStringList filters;
        std::optional<AppCommandRegistry::Action> setting;  // a setting's own action
        bool points = false;     // "it", "that", "them", "the first one", ...
        bool everything = false; // "all tasks in Home", "every @errand task"
        bool own = false;        // no words, or "this task", in a task's own chat or run
        QStringList items;       // the words of each listed item, as typed
        QList<QUuid> except;     // tasks left out: "except X", "but not X", "instead of X"
        // "it" (one thing) pointing into a list of more than one: the list, to ask which.
        QList<QUuid> oneOf;
        // A name that is several kinds at once (a project and a label "Home") with no kind word.
        bool severalKinds = false;
        QStringList unread;      // words beside the names that no part of an item places
    };

    struct Ask {
        Change change = Change::set;
        QString verb;          // the lead verb, folded
        bool negated = false;  // "don't", "never", "not": never a request
        bool keeps = false;    // "keep", "leave", "make sure ... stays": never a request
        QStringList particles; // "off", "on", "back", "done", "forever", "reset", "up", "down", ...
        QStringList nouns;     // the clause's field nouns: "date", "label", "reminder", "subtask", ...
        Names object;
        QString link;          // the word before the value ("to", "for", ...); empty: none
        QString value;         // the owner's words after it, as typed
        Names valueNames;      // the value read as names
        QString clause;        // the clause as typed
        bool isRequest() const { return !negated && !keeps; }
    };

    // Why the message by itself grants nothing.
    enum class Doubt {
        unread,        // a word the grammar cannot place
        negation,      // "don't", "never", "keep" beside a request
        exception,     // "except", "but not", "instead of" the grammar could not apply
        correction,    // "no", "actually", "wait", "only X" after a request
        question,      // a request that ends in "?"
        condition,     // "if", "unless", "once", "in case"
        secondClause,  // a later clause changes what an earlier one asked
    };

    // The whole message as a reply to a waiting change.
    enum class Reply {
        none,
        yes,        // "yes", "confirm", "do it", ...
        yesDelete,  // "yes, delete it", "confirm delete": a yes only to a deletion
        no,         // "no", "cancel", "never mind", ...
    };
    enum class History { none, undo, redo };

    QString words;           // as typed
    QList<Ask> asks;         // requests, negations and keeps, in order
    bool question = false;   // some clause only asks something
    QList<QUuid> mentioned;  // every task a clause names as its object or value, or a question asks about
    QList<Doubt> doubts;     // in the order found
    QStringList unread;      // the words no part of the grammar placed
    Reply reply = Reply::none;
    History history = History::none;
    // "undo the rename of X": the kind of change and what it changed; none: the last change.
    std::optional<Change> undoKind;
    Names undoTarget;
    // Asks Kiv to stop: a bare "stop", "take X back", "stop working on X"; never beside a completion.
    bool stops = false;
    // The whole message only says stop ("stop", "no, stop", "wait"): nothing is left to send.
    bool onlyStops = false;
    // Some clause leads with a verb of change, whether or not the rest of it was read.
    bool commands = false;

    // The words of a change already settled by the owner's yes or pick: no
    // decision reads them again.
    static OwnerRequest settled(const QString& words);

    // Some clause asks for a change.
    bool asksChange() const;
    // The requests only.
    QList<const Ask*> requests() const;
    // Some word, clause or sentence leaves the message short of a whole reading.
    bool grantsNothing() const { return !doubts.isEmpty(); }
    // Only asks to see or to know something.
    bool onlyAsks() const { return question && !asksChange(); }
    // Some request asks for this kind of change.
    bool asksFor(Change change) const;
};

// What the owner can point at without naming it.
struct OwnerPointing {
    QList<QUuid> shown;                // the list the owner was shown last
    // What the owner's previous message named, read only when a pointing word needs it.
    std::function<QList<QUuid>()> namedBefore;
    std::optional<QUuid> openTask;     // the task open in the side pane
    std::optional<QUuid> ownTask;      // the task whose chat or run the words belong to
    QList<QUuid> ownReferences;        // the tasks that chat's last reply listed
};

struct OwnerRequestContext {
    explicit OwnerRequestContext(const Store& store) : store(store) {}
    const Store& store;
    OwnerPointing pointing;
    QStringList filterNames;  // the saved filters' names, the owner's and the built-in one
};

namespace OwnerRequestGrammar {

// The sentence read into its value.
OwnerRequest read(const QString& words, const OwnerRequestContext& context);

}  // namespace OwnerRequestGrammar

}  // namespace qiro
