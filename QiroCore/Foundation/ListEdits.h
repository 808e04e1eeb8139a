#pragma once
// The edits that turn one keyed list into another, for a list model that
// tells its views the difference (rows removed, moved, inserted, changed)
// instead of a reset, so delegates, focus and scroll stay.
//
// Rows are matched by key (a key repeated in a list is told apart by its
// occurrence). The matched rows that keep their order are the longest run of
// them whose new positions increase; every other matched row is one move.
// Each position an edit names is a position in the list as the edits before
// it left it, in the order a view must be told them. The work is linear in the
// lengths of the lists (plus a logarithm for the ordering, and the distance
// of each of at most `maxMoves` moves): no edit shifts the rows behind it.
//
// More than `maxMoves` moved rows, or more than `maxEdits` edits in all, and
// the part from the first difference to the last is replaced as one removal
// and one insertion: a page that changed wholesale costs two edits, not
// thousands.
//
// A plain function; any thread.

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace qiro {

struct ListEdit {
    enum class Kind { remove, insert, move, change };
    Kind kind = Kind::change;
    qsizetype at = 0;      // remove, insert: the first row; move: where the row ends up; change: the row
    qsizetype count = 0;   // remove, insert: how many rows
    qsizetype from = 0;    // move: the row that moves, before it moves
    qsizetype source = 0;  // insert: the first new row it takes; move, change: the new row that row is now
    friend bool operator==(const ListEdit&, const ListEdit&) = default;
};

struct ListEditLimits {
    qsizetype maxMoves = 64;
    qsizetype maxEdits = 512;
};

namespace list_edits_detail {

// The indices (into `values`) of one longest strictly increasing run, ascending.
inline std::vector<qsizetype> longestIncreasing(const std::vector<qsizetype>& values) {
    std::vector<qsizetype> tails;        // index of the smallest tail of each run length
    std::vector<qsizetype> previous(values.size(), -1);
    for (qsizetype i = 0; i < qsizetype(values.size()); ++i) {
        const auto pos = std::lower_bound(tails.begin(), tails.end(), values[size_t(i)],
                                          [&](qsizetype t, qsizetype v) { return values[size_t(t)] < v; });
        if (pos != tails.begin())
            previous[size_t(i)] = *(pos - 1);
        if (pos == tails.end())
            tails.push_back(i);
        else
            *pos = i;
    }
    std::vector<qsizetype> run(tails.size());
    qsizetype k = tails.empty() ? -1 : tails.back();
    for (qsizetype n = qsizetype(run.size()) - 1; n >= 0; --n) {
        run[size_t(n)] = k;
        k = previous[size_t(k)];
    }
    return run;
}

}  // namespace list_edits_detail

// `oldKeys` and `newKeys` are the lists' keys (any type with == and qHash);
// `same(o, n)` tells whether old row `o` draws the same as new row `n` (both
// indices into the whole lists); a matched row that does not gets a change.
template <typename Key, typename Same>
QList<ListEdit> planListEdits(const QList<Key>& oldKeys, const QList<Key>& newKeys, Same&& same,
                              ListEditLimits limits = {}) {
    using list_edits_detail::longestIncreasing;
    const qsizetype n0 = oldKeys.size();
    const qsizetype n1 = newKeys.size();
    QList<ListEdit> edits;
    const auto change = [&](qsizetype oldRow, qsizetype newRow, qsizetype at) {
        if (!same(oldRow, newRow))
            edits.append(ListEdit{ListEdit::Kind::change, at, 1, 0, newRow});
    };

    qsizetype head = 0;
    while (head < n0 && head < n1 && oldKeys.at(head) == newKeys.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < n0 - head && tail < n1 - head && oldKeys.at(n0 - 1 - tail) == newKeys.at(n1 - 1 - tail))
        ++tail;
    for (qsizetype i = 0; i < head; ++i)
        change(i, i, i);
    const qsizetype oldEnd = n0 - tail;
    const qsizetype newEnd = n1 - tail;
    const auto finishTail = [&] {
        for (qsizetype k = 0; k < tail; ++k)
            change(oldEnd + k, newEnd + k, newEnd + k);
    };
    const auto replaceMiddle = [&] {
        edits.removeIf([&](const ListEdit& e) { return e.kind != ListEdit::Kind::change || e.at >= head; });
        if (oldEnd > head)
            edits.append(ListEdit{ListEdit::Kind::remove, head, oldEnd - head, 0, 0});
        if (newEnd > head)
            edits.append(ListEdit{ListEdit::Kind::insert, head, newEnd - head, 0, head});
        finishTail();
        return edits;
    };
    if (head == oldEnd && head == newEnd) {
        finishTail();
        return edits;
    }

    // The old rows of the middle by key: each key names its first unmatched
    // old row, and `sameNext` the next old row with that key. Only the old
    // side goes into the table: a page filled from nothing hashes nothing.
    QHash<Key, qsizetype> firstUnmatched;
    firstUnmatched.reserve(oldEnd - head);
    std::vector<qsizetype> sameNext(size_t(oldEnd - head), -1);
    for (qsizetype i = oldEnd - 1; i >= head; --i) {
        qsizetype& first = firstUnmatched[oldKeys.at(i)];
        if (first != 0)
            sameNext[size_t(i - head)] = first - 1;
        first = i + 1;  // stored one up: 0 is "none"
    }
    // Where each old row of the middle goes (-1: it goes away), and which old row each new one was.
    std::vector<qsizetype> target(size_t(oldEnd - head), -1);
    std::vector<qsizetype> oldOf(size_t(newEnd - head), -1);
    for (qsizetype j = head; j < newEnd; ++j) {
        const auto it = firstUnmatched.find(newKeys.at(j));
        if (it == firstUnmatched.end() || *it == 0)
            continue;
        const qsizetype i = *it - 1;
        *it = sameNext[size_t(i - head)] + 1;
        target[size_t(i - head)] = j;
        oldOf[size_t(j - head)] = i;
    }
    std::vector<qsizetype> matchedOld;  // old rows that stay, in old order
    std::vector<qsizetype> matchedTargets;
    for (qsizetype i = head; i < oldEnd; ++i) {
        if (target[size_t(i - head)] < 0)
            continue;
        matchedOld.push_back(i);
        matchedTargets.push_back(target[size_t(i - head)]);
    }

    // Rows outside the longest ordered run move.
    enum class Role : unsigned char { removed, anchor, mover };
    std::vector<Role> role(size_t(oldEnd - head), Role::removed);
    for (qsizetype i : matchedOld)
        role[size_t(i - head)] = Role::mover;
    const std::vector<qsizetype> run = longestIncreasing(matchedTargets);
    for (qsizetype k : run)
        role[size_t(matchedOld[size_t(k)] - head)] = Role::anchor;
    if (qsizetype(matchedOld.size() - run.size()) > limits.maxMoves)
        return replaceMiddle();

    // Walks the new order; `rest` holds the old rows not yet in place, in
    // their current order, from `first` on. Positions before `i` are final.
    std::vector<qsizetype> rest;
    rest.reserve(size_t(oldEnd - head));
    for (qsizetype k = head; k < oldEnd; ++k)
        rest.push_back(k);
    size_t first = 0;
    qsizetype i = head;
    const auto roleOf = [&](qsizetype oldRow) { return role[size_t(oldRow - head)]; };
    const auto targetOf = [&](qsizetype oldRow) { return target[size_t(oldRow - head)]; };
    qsizetype structural = 0;
    while (i < newEnd || first < rest.size()) {
        if (structural > limits.maxEdits)
            return replaceMiddle();
        if (first < rest.size()) {
            const qsizetype front = rest[first];
            if (roleOf(front) == Role::removed) {
                size_t last = first;
                while (last + 1 < rest.size() && roleOf(rest[last + 1]) == Role::removed)
                    ++last;
                edits.append(ListEdit{ListEdit::Kind::remove, i, qsizetype(last - first + 1), 0, 0});
                ++structural;
                first = last + 1;
                continue;
            }
            if (targetOf(front) == i) {
                change(front, i, i);
                ++first;
                ++i;
                continue;
            }
            if (roleOf(front) == Role::mover) {
                // Moved down: just before the first row that stays and comes
                // after it, so no row passes it again and it moves once.
                const qsizetype goesTo = targetOf(front);
                size_t place = first + 1;
                while (place < rest.size() && !(roleOf(rest[place]) != Role::removed && targetOf(rest[place]) > goesTo))
                    ++place;
                const qsizetype at = i + qsizetype(place - first) - 1;
                edits.append(ListEdit{ListEdit::Kind::move, at, 1, i, goesTo});
                ++structural;
                rest.insert(rest.begin() + qsizetype(place), front);
                rest.erase(rest.begin() + qsizetype(first));
                continue;
            }
        }
        if (i >= newEnd)
            return replaceMiddle();  // unreachable with consistent keys
        const qsizetype was = oldOf[size_t(i - head)];
        if (was < 0) {
            qsizetype last = i;
            while (last + 1 < newEnd && oldOf[size_t(last + 1 - head)] < 0)
                ++last;
            edits.append(ListEdit{ListEdit::Kind::insert, i, last - i + 1, 0, i});
            ++structural;
            i = last + 1;
            continue;
        }
        // A row from further down moves up to here.
        const auto found = std::find(rest.begin() + qsizetype(first), rest.end(), was);
        if (found == rest.end())
            return replaceMiddle();  // unreachable with consistent keys
        edits.append(ListEdit{ListEdit::Kind::move, i, 1, i + qsizetype(found - rest.begin() - qsizetype(first)), i});
        ++structural;
        rest.erase(found);
        change(was, i, i);
        ++i;
    }
    if (structural > limits.maxEdits)
        return replaceMiddle();
    finishTail();
    return edits;
}

}  // namespace qiro
