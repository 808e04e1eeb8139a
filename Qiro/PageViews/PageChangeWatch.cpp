#include "Qiro/PageViews/PageChangeWatch.h"

namespace qiro {

QList<QMetaObject::Connection> watchPageChanges(PageViews& views, QObject* owner, const std::function<void()>& again) {
    return {QObject::connect(&views, &PageViews::changed, owner, again)};
}

}  // namespace qiro
