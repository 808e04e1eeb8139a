#pragma once
// What one change did to the store, as whole rows: the rows it removed or
// changed as they were (`before`) and the rows it added or changed as they
// became (`after`), plus four flags for the store-wide values that are not row
// lists (labels, default reminder, reset-subtasks, About me). Undo and redo of
// every change hand such a delta to `Store::restore`, which writes the
// `before` side back with `apply`.
//
// Rows are matched by id, never by position; a row that only moved in its list
// is not recorded. The sides' `version`, `reminderSettings`, `resetSubtasks`
// and `aboutMe` always carry the two documents' values; `labels` carry the
// whole lists only when `labelsChanged`.
//
// `apply` is all or nothing and pure: it returns the document as it was before
// the change, or none when the document has moved on since (a touched row or a
// flagged value no longer equals its `after` version) or when the apply would
// leave a reference to a missing row (a restored row naming a row that is gone,
// or a row naming one the apply takes out). A reference already broken in the
// current document elsewhere is not the apply's doing and does not block it.
// Two task marks are written outside any step (`unread`, `completedByOrlo`):
// a task that differs from its `after` version only in them still fits, and
// keeps their current values unless the delta itself changed them.
// Applying the other way takes `reversed()`.
//
// JSON: {"before": document, "after": document, "labelsChanged": bool,
// "remindersChanged": bool, "resetChanged": bool, "aboutChanged": bool}; all six
// keys written and required, the documents in the Snapshot's keyed form.
//
// A plain value: copies may be used on any thread; ids are assumed unique within
// each list (a repeated id never crashes: `apply` refuses such input).

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

namespace qiro {

class TalkStoreDelta final : public RestorableDelta {
public:
    Snapshot before;
    Snapshot after;
    bool labelsChanged = false;
    bool remindersChanged = false;
    bool resetChanged = false;
    bool aboutChanged = false;

    // The difference from `old` to `now`. Linear in the list sizes; rows that
    // still share their storage (copy on write) are settled without comparing fields.
    static TalkStoreDelta between(const Snapshot& old, const Snapshot& now);
    // One delta covering `deltas` made in this order: each row's `before` from the
    // first change that touched it, its `after` from the last; flags once set stay
    // set. An empty list gives the (empty) difference of two new documents.
    static TalkStoreDelta merged(const QList<TalkStoreDelta>& deltas);

    // No row on either side and no flag set; labels, settings and versions are not looked at.
    bool isEmpty() const;
    // The same delta the other way round: applying it redoes the change.
    TalkStoreDelta reversed() const;

    // RestorableDelta
    std::optional<Snapshot> apply(const Snapshot& current) const override;
    QSet<QUuid> taskIDs() const override;
    // Whether `apply` would give a document, without making it. With `index`,
    // the store's index of `current`, the touched tasks and the tasks that name
    // a row the apply takes out are looked up there instead of walking every
    // task; the answer is the same.
    bool fits(const Snapshot& current, const StoreIndex* index = nullptr) const;

    Json toJson() const;
    // Throws JsonError naming the path when a key is missing or mistyped.
    static TalkStoreDelta fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const TalkStoreDelta& a, const TalkStoreDelta& b);

private:
    // apply's checks; the document goes to `out` when one is given.
    bool applyInto(const Snapshot& current, Snapshot* out, const StoreIndex* index) const;
};

}  // namespace qiro
