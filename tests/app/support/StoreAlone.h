#pragma once
// A store in memory with a clock the test moves and a manual scheduler, for
// tests that build one feature object without the application model. A
// fixture derives from it and declares its objects after it, so they go
// before the store does.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace qiro::test {

class StoreAlone {
public:
    explicit StoreAlone(const QString& path);
    ~StoreAlone();
    StoreAlone(const StoreAlone&) = delete;
    StoreAlone& operator=(const StoreAlone&) = delete;

    // An open Inbox task at the end of the order.
    QUuid addTask(const QString& title, std::optional<QUuid> parent = std::nullopt);

    Instant clock{800'000'000};
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    ManualScheduler scheduler;
};

}  // namespace qiro::test
