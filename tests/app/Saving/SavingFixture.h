#pragma once
// The application model over a store whose disk fills up (FullDisk: writes
// fail with ENOSPC once the room is gone), on a manual scheduler, with verbs
// for a quick add as the owner types it and for what the store file holds.

#include "app/support/doubles/ManualScheduler.h"
#include "app/support/AppTestSupport.h"
#include "support/FullDisk.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <QVariant>

namespace qiro::test {

constexpr qint64 kRoomy = qint64(1) << 30;

class SavingOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<Store>(storeFile, CivilCalendar(QStringLiteral("UTC")), disk.opener(),
                                        disk.files(), [] { return Instant::fromUnix(1'780'000'000); });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        model->capture()->makeCapturePalette();
        ASSERT_NE(model->capture()->palette(), nullptr);
    }
    void TearDown() override {
        model.reset();
        store.reset();
        storeWriterQueue().sync();
    }

    // Types a line into the capture panel and presses Return.
    void add(const QString& line) {
        model->capture()->presentCapturePanel();
        model->capture()->palette()->setText(line);
        ASSERT_TRUE(model->capture()->addFromPalette(true));
    }
    // Lets the writes on their way land.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            storeWriterQueue().sync();
            QCoreApplication::processEvents();
            if (store->writesInFlight() == 0 && !store->saveScheduled())
                break;
        }
    }
    QString toast() const { return model->undoToasts()->undoToast() ? model->undoToasts()->undoToast()->text : QString(); }
    QStringList titlesOnDisk() { return disk.titlesOnDisk(storeFile); }

    QTemporaryDir folder;
    QString storeFile = folder.filePath(QStringLiteral("store.json"));
    FullDisk disk{folder.path(), kRoomy};
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
};

}  // namespace qiro::test
