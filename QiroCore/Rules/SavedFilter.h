#pragma once
// A named, stored set of page view options, shown as a page of its own.
// JSON: {"id", "name", "options", "isFavorite"}, all four required and always written.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace qiro {

struct SavedFilter {
    QUuid id;  // a saved-filter page refers to its filter by this id
    QString name;
    PageViewOptions options;
    bool isFavorite = false;

    // The built-in page of Kiv's work, always listed before the owner's filters:
    // id "5C1E11D2-5C1E-4C1E-8C1E-5C1E11D25C1E", name "Kiv", grouped by who has
    // each task and showing Kiv's work. Made once; thread-safe.
    static const SavedFilter& kivWork();
    // Every filter a list of pages shows: kivWork() first, then the owner's.
    static QList<SavedFilter> withKivWork(const QList<SavedFilter>& owners);

    Json toJson() const;
    // Throws JsonError naming the key path and the problem.
    static SavedFilter fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const SavedFilter& a, const SavedFilter& b) = default;
};

std::size_t qHash(const SavedFilter& filter, std::size_t seed = 0);

}  // namespace qiro
