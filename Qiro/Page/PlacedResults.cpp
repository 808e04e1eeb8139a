#include "Qiro/Page/PlacedResults.h"

#include "QiroCore/Store/TaskListChange.h"

#include <algorithm>

namespace qiro {

KeptPlaces keptPlaces(const TaskListChange& change, const std::vector<qsizetype>& lastPlaces,
                      const std::vector<qsizetype>& again) {
    KeptPlaces kept;
    kept.from.reserve(lastPlaces.size());
    kept.places.reserve(lastPlaces.size());
    for (size_t i = 0; i < lastPlaces.size(); ++i) {
        const std::optional<qsizetype> place = change.keptAt(lastPlaces[i]);
        if (!place || std::binary_search(again.cbegin(), again.cend(), *place))
            continue;
        kept.from.push_back(qsizetype(i));
        kept.places.push_back(*place);
    }
    return kept;
}

QList<TaskItem> mergeByPlace(const QList<TaskItem>& last, const KeptPlaces& kept, const QList<TaskItem>& fresh,
                             const std::vector<qsizetype>& freshPlaces, std::vector<qsizetype>& places) {
    QList<TaskItem> out;
    places.clear();
    out.reserve(qsizetype(kept.from.size()) + fresh.size());
    places.reserve(kept.places.size() + freshPlaces.size());
    size_t k = 0;
    size_t f = 0;
    while (k < kept.places.size() || f < freshPlaces.size()) {
        if (f >= freshPlaces.size() || (k < kept.places.size() && kept.places[k] < freshPlaces[f])) {
            out.append(last.at(kept.from[k]));
            places.push_back(kept.places[k++]);
        } else {
            out.append(fresh.at(qsizetype(f)));
            places.push_back(freshPlaces[f++]);
        }
    }
    return out;
}

}  // namespace qiro
