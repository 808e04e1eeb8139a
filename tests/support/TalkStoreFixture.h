#pragma once
// A small store for the assistant tool tests: Berlin (a DST change on 30 March
// 2025, weeks from Monday), a pinned clock (Friday 14 March 2025, 10:00), verbs
// that build the document before the store opens on it, and the tool context
// over it. Header only, so each test program that includes it gets its own copy.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qiro::talktest {

// The sentence of the TalkToolFailure the call throws; "(no failure)" when it throws none.
inline QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TalkToolFailure& failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

inline const QString kZone = QStringLiteral("Europe/Berlin");

inline CivilCalendar calendar() {
    return CivilCalendar(kZone, 2);
}

// A wall time in the pinned zone.
inline Instant at(int year, int month, int day, int hour = 0, int minute = 0) {
    return calendar().instant(CivilDate{year, month, day}, hour, minute);
}

class TalkStore : public ::testing::Test {
protected:
    Snapshot doc;  // filled by the test, then `open()`
    std::unique_ptr<Store> store;
    Instant now = at(2025, 3, 14, 10, 0);

    TalkStore() {
        doc.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    }

    void open() {
        storeWriterQueue().sync();
        m_disk->put(kFile(), doc);
        store = std::make_unique<Store>(kFile(), calendar(), std::make_shared<InMemoryOpener>(m_disk), nullptr,
                                        [this] { return now; });
    }

    void TearDown() override {
        store.reset();
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }

    // The context of the open store with nothing else known.
    TalkToolContext context() const { return TalkToolContext(*store); }

    // The owner's words read as the app reads them where they are sent, with
    // what the context says the owner was shown and has open.
    OwnerRequest ownerWords(const QString& words, const TalkToolContext& in) const {
        OwnerRequestContext reading(*store);
        if (in.lastResultIDs)
            reading.pointing.shown = *in.lastResultIDs;
        reading.pointing.openTask = in.openTask;
        return OwnerRequestGrammar::read(words, reading);
    }
    OwnerRequest ownerWords(const QString& words) const { return ownerWords(words, context()); }

    QUuid addProject(const QString& name, std::optional<QUuid> parent = std::nullopt, bool archived = false) {
        Project p(QUuid::createUuid(), name, ProjectColor::blue, m_order++, false, false, parent);
        if (archived)
            p.archived = true;
        doc.projects.append(p);
        return p.id;
    }

    QUuid addSection(const QUuid& projectID, const QString& name, bool archived = false) {
        ProjectSection s(QUuid::createUuid(), projectID, name, m_order++, false);
        if (archived)
            s.archived = true;
        doc.sections.append(s);
        return s.id;
    }

    QUuid addTask(const QString& title, const QUuid& projectID = Project::inboxID(),
                  std::optional<QUuid> parent = std::nullopt) {
        const double order = m_order++;
        const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, projectID, parent, {}, std::nullopt,
                         at(2025, 3, 1), order, order);
        doc.tasks.append(t);
        return t.id();
    }

    TaskItem& task(const QUuid& id) {
        for (TaskItem& t : doc.tasks)
            if (t.id() == id)
                return t;
        ADD_FAILURE() << "no task";
        return doc.tasks.front();
    }

    Project& project(const QUuid& id) {
        for (Project& p : doc.projects)
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no project";
        return doc.projects.front();
    }

    static Due dueOn(Instant date, bool hasTime = false) { return Due(date, hasTime, QString(), false); }

    static TalkHandoff working(QUuid token = QUuid::createUuid()) { return TalkHandoff{token, AgentHandoff()}; }
    static TalkHandoff finished(AgentHandoff::Outcome outcome, QUuid token = QUuid::createUuid()) {
        return TalkHandoff{token, AgentHandoff(AgentHandoff::Finished{std::move(outcome)})};
    }
    static TalkHandoff takenBack(QUuid token = QUuid::createUuid()) {
        return TalkHandoff{token, AgentHandoff(AgentHandoff::TakenBack{})};
    }

private:
    static QString kFile() { return QStringLiteral("/data/Qiro/store.json"); }
    std::shared_ptr<InMemoryDisk> m_disk = std::make_shared<InMemoryDisk>();
    double m_order = 1;
};

}  // namespace qiro::talktest
