#pragma once
// A save that failed, seen from the owner's side: whether the latest changes
// are on disk, the retries that write them once space is back, and "Save
// again" (the storage notice's button and the main menu's item).
//
// `unsaved` is true from a failed write of the store file until a write
// succeeds. Meanwhile the store is asked to write again on its own after 2,
// 4, 8 and 16 seconds and then every 30 seconds on the continuous clock, so
// a disk that has room again is written to within half a minute, and a disk
// that stays full costs one failed write per half minute. A change made
// meanwhile writes at once, as always.
//
// Main thread only. Lives as long as the application model; the store
// outlives it.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Store;

class SaveRetry final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY unsavedChanged)

public:
    SaveRetry(Store& store, DelayScheduler& scheduler, QObject* parent);
    ~SaveRetry() override;

    bool unsaved() const { return m_unsaved; }
    // The retries asked for since the latest failure began.
    int retries() const { return m_retries; }

    // "Save again": writes now and waits; `savedAgain` says how it went.
    Q_INVOKABLE void saveAgain();

    static const QString kSavedAgain;
    static const QString kStillUnsaved;

Q_SIGNALS:
    void unsavedChanged();
    // The outcome of "Save again" in words (kSavedAgain or kStillUnsaved);
    // the undo toasts show it.
    void savedAgain(const QString& text);

private:
    void follow();
    void scheduleRetry();

    Store& m_store;
    DelayScheduler& m_scheduler;
    ScheduledJob m_retryJob;
    int m_retries = 0;
    bool m_unsaved = false;
};

}  // namespace qiro
