#include "app/support/StoreAlone.h"

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace qiro::test {

StoreAlone::StoreAlone(const QString& path)
    : store(std::make_unique<Store>(path, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk),
                                    nullptr, [this] { return clock; })) {}

StoreAlone::~StoreAlone() {
    store.reset();
    // Writes queued by the store finish before the next test starts.
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

QUuid StoreAlone::addTask(const QString& title, std::optional<QUuid> parent) {
    const qsizetype order = store->snapshot().tasks.size();
    const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, store->inbox().id, parent, {}, std::nullopt,
                     clock, double(order), double(order));
    EXPECT_TRUE(store->insertTask(t));
    return t.id();
}

}  // namespace qiro::test
