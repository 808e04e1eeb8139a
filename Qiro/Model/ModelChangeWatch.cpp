#include "Qiro/Model/ModelChangeWatch.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

QList<QMetaObject::Connection> watchModelChanges(AppModel& model, QObject* owner, const std::function<void()>& again) {
    QList<QMetaObject::Connection> connections;
    for (auto signal : {&Page::destinationChanged, &Page::viewOptionsChanged, &Page::savedFiltersChanged,
                        &Page::pageRetainedChanged, &Page::pageWhoChanged, &Page::pageMarkChanged})
        connections.append(QObject::connect(model.page(), signal, owner, again));
    connections.append(QObject::connect(model.rows(), &RowInputs::rowRevisionChanged, owner, again));
    connections.append(
        QObject::connect(model.completion(), &Completion::pendingCompletionsChanged, owner, again));
    connections.append(QObject::connect(model.onboarding(), &Onboarding::startProgressChanged, owner, again));
    connections.append(QObject::connect(&model.display(), &DisplaySettings::firstDayOfWeekChanged, owner, again));
    connections.append(QObject::connect(&model.store(), &Store::snapshotChanged, owner, again));
    return connections;
}

}  // namespace qiro
