#pragma once
// The view settings an assistant change may alter, taken as a whole: the
// owner's saved filters (in the model's order), the view options of every page
// by page key, and the page-wide who and mark choices. Undo compares and
// restores it (TalkEffect).
// JSON: {"filters": [SavedFilter], "options": {page key: PageViewOptions},
// "who": raw, "mark": raw}; all four required. A plain value; any thread.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QMap>
#include <QString>

namespace qiro {

struct TalkViewState {
    QList<SavedFilter> filters;
    QMap<QString, PageViewOptions> options;
    PageViewOptions::Who who = PageViewOptions::Who::all;
    PageViewOptions::Mark mark = PageViewOptions::Mark::any;

    Json toJson() const;
    static TalkViewState fromJson(const Json& value, const std::string& path = {});

    // Filters element by element, options as maps, who and mark.
    friend bool operator==(const TalkViewState&, const TalkViewState&) = default;
};

}  // namespace qiro
