#pragma once
// What the assistant does to the search page: sets its words. The search
// feature plays it; the root puts it in the assistant's reach. Main thread only.

#include <QString>

namespace qiro {

class SearchQuery {
public:
    virtual ~SearchQuery() = default;

    virtual void setQuery(const QString& query) = 0;
};

}  // namespace qiro
