#include "StoreTestSupport.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace qiro::storetest {

CivilCalendar calendar(const QString& zone) {
    return CivilCalendar(zone, 2);
}

Instant at(int year, int month, int day, int hour, int minute, const QString& zone) {
    return calendar(zone).instant(CivilDate{year, month, day}, hour, minute);
}

Project project(const QString& name, std::optional<QUuid> id) {
    return Project(id.value_or(QUuid::createUuid()), name, ProjectColor::blue, 1, false, false);
}

TaskItem task(const QUuid& projectID, const QString& title, std::optional<QUuid> parent) {
    return TaskItem(QUuid::createUuid(), title, QString(), Priority::p4, projectID, parent, {}, std::nullopt,
                    at(2025, 3, 1), 1, 0);
}

TaskItem dueTask(const QUuid& projectID, const QString& title, Instant due, bool hasTime) {
    TaskItem t = task(projectID, title);
    t.setDue(Due(due, hasTime, QStringLiteral("words"), false));
    return t;
}

ProjectSection section(const QUuid& projectID, const QString& name) {
    return ProjectSection(QUuid::createUuid(), projectID, name, 0, false);
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

void drain() {
    for (int i = 0; i < 5; ++i) {
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
}

void drainEventsOnly() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool FakeFileSystem::exists(const QString& path) const {
    std::lock_guard lock(m_mutex);
    return m_files.contains(path);
}

bool FakeFileSystem::copyFile(const QString& from, const QString& to) {
    std::lock_guard lock(m_mutex);
    if (m_failCopies || !m_files.contains(from) || m_files.contains(to))
        return false;
    m_files.insert(to, m_files.value(from));
    return true;
}

void FakeFileSystem::writeFile(const QString& path, const QByteArray& data) {
    std::lock_guard lock(m_mutex);
    if (m_failWrites)
        throw Error(QStringLiteral("The disk is full."), QStringLiteral("simulated write failure"));
    m_files.insert(path, data);
}

bool FakeFileSystem::removeFile(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_files.remove(path);
    return true;
}

void FakeFileSystem::addFile(const QString& path, QByteArray data) {
    std::lock_guard lock(m_mutex);
    m_files.insert(path, std::move(data));
}

std::optional<QByteArray> FakeFileSystem::contents(const QString& path) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_files.constFind(path);
    if (it == m_files.constEnd())
        return std::nullopt;
    return it.value();
}

QStringList FakeFileSystem::paths() const {
    std::lock_guard lock(m_mutex);
    QStringList out = m_files.keys();
    out.sort();
    return out;
}

void FakeFileSystem::setFailCopies(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failCopies = fail;
}

void FakeFileSystem::setFailWrites(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failWrites = fail;
}

std::unique_ptr<Store> StoreRig::open(bool inMemory) {
    const Instant pinned = clockNow;
    return std::make_unique<Store>(inMemory ? std::nullopt : std::optional<QString>(kFile), calendar(),
                                   std::make_shared<InMemoryOpener>(disk), files, [pinned] { return pinned; });
}

}  // namespace qiro::storetest
