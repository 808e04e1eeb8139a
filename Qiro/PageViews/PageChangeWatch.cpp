#include "Qiro/PageViews/PageChangeWatch.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

QList<QMetaObject::Connection> watchPageChanges(PageViews& views, QObject* owner, const std::function<void()>& again) {
    QList<QMetaObject::Connection> connections;
    for (auto signal : {&Page::destinationChanged, &Page::viewOptionsChanged, &Page::savedFiltersChanged,
                        &Page::pageRetainedChanged, &Page::pageWhoChanged, &Page::pageMarkChanged})
        connections.append(QObject::connect(&views.page(), signal, owner, again));
    connections.append(QObject::connect(&views.rows(), &RowInputs::rowRevisionChanged, owner, again));
    connections.append(
        QObject::connect(&views.completion(), &Completion::pendingCompletionsChanged, owner, again));
    connections.append(QObject::connect(&views.onboarding(), &Onboarding::startProgressChanged, owner, again));
    connections.append(QObject::connect(&views.display(), &DisplaySettings::firstDayOfWeekChanged, owner, again));
    connections.append(QObject::connect(&views.store(), &Store::snapshotChanged, owner, again));
    return connections;
}

}  // namespace qiro
