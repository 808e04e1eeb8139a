#pragma once
// A list model's change told to its views as the edits from planListEdits,
// one signal pair each, never a reset. While the edits are told, `shown`
// (pointers to the rows the views have been told of) follows them and the
// model answers rowCount and data from it (`telling` is set), so every
// signal finds the model as the view expects it. Rows never shift: an edit
// moves pointers only.
//
// Main thread only (it calls the model's signals).

#include "QiroCore/Foundation/ListEdits.h"

#include <QAbstractListModel>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace qiro {

// The edits from `old` to `next`, rows matched by `keyOf` and compared with ==.
template <typename Row, typename KeyOf>
QList<ListEdit> planRowEdits(const QList<Row>& old, const QList<Row>& next, KeyOf&& keyOf,
                             ListEditLimits limits = {}) {
    using Key = std::decay_t<decltype(keyOf(old.first()))>;
    QList<Key> oldKeys;
    oldKeys.reserve(old.size());
    for (const Row& row : old)
        oldKeys.append(keyOf(row));
    QList<Key> newKeys;
    newKeys.reserve(next.size());
    for (const Row& row : next)
        newKeys.append(keyOf(row));
    return planListEdits(oldKeys, newKeys, [&](qsizetype o, qsizetype n) { return old.at(o) == next.at(n); },
                         limits);
}

namespace list_model_edits_detail {

// The model's protected calls, reached as members of the base class.
struct Calls : QAbstractListModel {
    using QAbstractListModel::beginInsertRows;
    using QAbstractListModel::endInsertRows;
    using QAbstractListModel::beginRemoveRows;
    using QAbstractListModel::endRemoveRows;
    using QAbstractListModel::beginMoveRows;
    using QAbstractListModel::endMoveRows;
};

}  // namespace list_model_edits_detail

// Tells `model`'s views the edits that turn `old` into `next` (both kept
// unchanged meanwhile), where `old` and `next` are the model's rows from
// `offset` on (the rows before it, and any after, stay as they are).
// `rolesOf(before, after)` names the roles a changed row's views read anew:
// every role when it gives none, and no signal at all when it gives an empty
// list (what changed is read by other means).
template <typename Row, typename RolesOf>
void tellListEditsFrom(QAbstractListModel& model, qsizetype offset, const QList<ListEdit>& edits,
                       const QList<Row>& old, const QList<Row>& next, QList<const Row*>& shown, bool& telling,
                       RolesOf&& rolesOf) {
    using C = list_model_edits_detail::Calls;
    if (edits.isEmpty())
        return;
    shown.clear();
    shown.reserve(std::max(old.size(), next.size()));
    for (const Row& row : old)
        shown.append(&row);
    telling = true;
    for (const ListEdit& edit : edits) {
        switch (edit.kind) {
        case ListEdit::Kind::remove:
            (model.*&C::beginRemoveRows)({}, int(offset + edit.at), int(offset + edit.at + edit.count - 1));
            shown.remove(edit.at, edit.count);
            (model.*&C::endRemoveRows)();
            break;
        case ListEdit::Kind::insert:
            (model.*&C::beginInsertRows)({}, int(offset + edit.at), int(offset + edit.at + edit.count - 1));
            shown.insert(edit.at, edit.count, nullptr);
            for (qsizetype k = 0; k < edit.count; ++k)
                shown[edit.at + k] = &next.at(edit.source + k);
            (model.*&C::endInsertRows)();
            break;
        case ListEdit::Kind::move:
            // beginMoveRows takes the row before which it goes, counted before the move.
            (model.*&C::beginMoveRows)({}, int(offset + edit.from), int(offset + edit.from), {},
                                       int(offset + (edit.at > edit.from ? edit.at + 1 : edit.at)));
            shown.move(edit.from, edit.at);
            (model.*&C::endMoveRows)();
            break;
        case ListEdit::Kind::change: {
            const Row& before = *shown.at(edit.at);
            shown[edit.at] = &next.at(edit.source);
            const std::optional<QList<int>> roles = rolesOf(before, next.at(edit.source));
            if (roles && roles->isEmpty())
                break;
            const QModelIndex at = model.index(int(offset + edit.at), 0);
            Q_EMIT model.dataChanged(at, at, roles.value_or(QList<int>()));
            break;
        }
        }
    }
    telling = false;
    shown.clear();
}

// The same for the model's whole list.
template <typename Row, typename RolesOf>
void tellListEdits(QAbstractListModel& model, const QList<ListEdit>& edits, const QList<Row>& old,
                   const QList<Row>& next, QList<const Row*>& shown, bool& telling, RolesOf&& rolesOf) {
    tellListEditsFrom(model, 0, edits, old, next, shown, telling, std::forward<RolesOf>(rolesOf));
}

// The `rolesOf` that has a changed row's views read every role anew.
inline constexpr auto everyRole = [](const auto&, const auto&) { return std::optional<QList<int>>(); };

// As above, every changed row's roles read anew.
template <typename Row>
void tellListEdits(QAbstractListModel& model, const QList<ListEdit>& edits, const QList<Row>& old,
                   const QList<Row>& next, QList<const Row*>& shown, bool& telling) {
    tellListEdits(model, edits, old, next, shown, telling, everyRole);
}

}  // namespace qiro
