#pragma once
// Tells a list model's views the edits from planListEdits, one signal pair
// each, while `shown` (pointers to the rows the views have been told of)
// follows them: a model answers rowCount and data from `shown` while the
// edits are told, so every signal finds the model as the view expects it.
// Rows never shift: an edit moves pointers only.
//
// Main thread only (it calls the model's signals).

#include "QiroCore/Foundation/ListEdits.h"

#include <QList>

#include <functional>

namespace qiro {

// A model's protected signal calls, handed over as callbacks.
struct ListModelSignals {
    std::function<void(int first, int last)> beginInsert;
    std::function<void()> endInsert;
    std::function<void(int first, int last)> beginRemove;
    std::function<void()> endRemove;
    // `destination` as beginMoveRows takes it: the row before which it goes, counted before the move.
    std::function<void(int from, int destination)> beginMove;
    std::function<void()> endMove;
    std::function<void(int row)> changed;
};

// `shown` starts as pointers to the old rows and ends as pointers to rows of
// `next` or to old rows equal to them.
template <typename Row>
void tellListEdits(const QList<ListEdit>& edits, QList<const Row*>& shown, const QList<Row>& next,
                   const ListModelSignals& model) {
    for (const ListEdit& edit : edits) {
        switch (edit.kind) {
        case ListEdit::Kind::remove:
            model.beginRemove(int(edit.at), int(edit.at + edit.count - 1));
            shown.remove(edit.at, edit.count);
            model.endRemove();
            break;
        case ListEdit::Kind::insert:
            model.beginInsert(int(edit.at), int(edit.at + edit.count - 1));
            shown.insert(edit.at, edit.count, nullptr);
            for (qsizetype k = 0; k < edit.count; ++k)
                shown[edit.at + k] = &next.at(edit.source + k);
            model.endInsert();
            break;
        case ListEdit::Kind::move:
            model.beginMove(int(edit.from), int(edit.at > edit.from ? edit.at + 1 : edit.at));
            shown.move(edit.from, edit.at);
            model.endMove();
            break;
        case ListEdit::Kind::change:
            shown[edit.at] = &next.at(edit.source);
            model.changed(int(edit.at));
            break;
        }
    }
}

}  // namespace qiro
