#include "DatesSupport.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/StoreIndex.h"

#include <QCoreApplication>

namespace qiro::datestest {

namespace {

void drain() {
    for (int i = 0; i < 5; ++i) {
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
}

}  // namespace

CivilCalendar calendar(const QString& zone) {
    return CivilCalendar(zone, 2);
}

Instant at(const QString& zone, int year, int month, int day, int hour, int minute) {
    return calendar(zone).instant(CivilDate{year, month, day}, hour, minute);
}

std::string show(Instant t, const QString& zone) {
    const CivilCalendar c = calendar(zone);
    const CivilDateTime w = c.components(t);
    const int offset = c.utcOffsetSeconds(t) / 60;
    return QStringLiteral("%1 %2:%3 %4%5:%6")
        .arg(w.date.isoString())
        .arg(w.hour, 2, 10, QLatin1Char('0'))
        .arg(w.minute, 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
        .toStdString();
}

DatesFixture::DatesFixture() {
    home = Project(QUuid::createUuid(), QStringLiteral("Home"), ProjectColor::blue, 1, false, false);
    doc.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false), home};
}

void DatesFixture::open() {
    if (clockNow == Instant{})
        clockNow = day(2026, 3, 10, 8, 0);
    disk->put(kFile, doc);
    const Instant pinned = clockNow;
    store = std::make_unique<Store>(kFile, calendar(zone), std::make_shared<InMemoryOpener>(disk), nullptr,
                                    [pinned] { return pinned; });
    store->setOnChange([this] { ++steps; });
}

void DatesFixture::TearDown() {
    store.reset();
    drain();
}

TaskItem DatesFixture::addTask(const QString& title, std::optional<Due> due, std::optional<Instant> start,
                               std::optional<QUuid> projectID) {
    TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, projectID.value_or(home.id), std::nullopt, {},
               std::move(due), at(zone, 2026, 1, 1), static_cast<double>(doc.tasks.size() + 1), 0);
    t.setStartDate(start);
    doc.tasks.append(t);
    return t;
}

DayBlock DatesFixture::addBlock(const TaskItem& task, Instant blockDay, std::int64_t start, std::int64_t end) {
    const DayBlock b(QUuid::createUuid(), calendar(zone).startOfDay(blockDay), DaySpan{start, end},
                     DayBlock::Kind::task(task.id()));
    doc.dayBlocks.append(b);
    return b;
}

DayBlock DatesFixture::addGhost(const QString& text, Instant blockDay, std::int64_t start, std::int64_t end) {
    const DayBlock b(QUuid::createUuid(), calendar(zone).startOfDay(blockDay), DaySpan{start, end},
                     DayBlock::Kind::ghost(text));
    doc.dayBlocks.append(b);
    return b;
}

Due DatesFixture::timed(Instant when, const QString& words) {
    return Due(when, true, words, false);
}

Due DatesFixture::allDay(Instant when, const QString& words) {
    return Due(when, false, words, false);
}

TaskItem DatesFixture::stored(const QUuid& id) const {
    const std::optional<TaskItem> t = store->task(id);
    EXPECT_TRUE(t.has_value()) << "no task " << id.toString().toStdString();
    return t.value_or(TaskItem());
}

DayBlock DatesFixture::block(const QUuid& id) const {
    for (const DayBlock& b : store->snapshot().dayBlocks) {
        if (b.id == id)
            return b;
    }
    ADD_FAILURE() << "no block " << id.toString().toStdString();
    return DayBlock();
}

bool DatesFixture::hasBlock(const QUuid& id) const {
    for (const DayBlock& b : store->snapshot().dayBlocks) {
        if (b.id == id)
            return true;
    }
    return false;
}

QList<DayBlock> DatesFixture::blocksOf(const QUuid& taskID) const {
    QList<DayBlock> out;
    for (const DayBlock& b : store->snapshot().dayBlocks) {
        if (b.taskID() == taskID)
            out.append(b);
    }
    return out;
}

void DatesFixture::expectUnchanged(const Mark& before) const {
    EXPECT_TRUE(store->snapshot() == before.snapshot) << "the document changed";
    EXPECT_EQ(store->revision(), before.revision) << "the revision moved";
    EXPECT_EQ(steps, before.steps) << "a change step ran";
}

bool DatesFixture::indexIsFresh() const {
    return store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar()));
}

}  // namespace qiro::datestest

namespace qiro {

void PrintTo(const Due& due, std::ostream* os) {
    *os << "Due(" << due.date.isoString().toStdString() << (due.hasTime ? ", timed" : ", all day") << ", \""
        << due.string.toStdString() << "\"" << (due.isRecurring ? ", recurring" : "") << ")";
}

void PrintTo(const DaySpan& span, std::ostream* os) {
    *os << "[" << span.start << ", " << span.end << ")";
}

void PrintTo(const DayBlock& block, std::ostream* os) {
    *os << "DayBlock(" << block.id.toString().toStdString() << ", " << block.day.isoString().toStdString() << ", ";
    PrintTo(block.span, os);
    if (block.taskID())
        *os << ", task " << block.taskID()->toString().toStdString() << ")";
    else
        *os << ", \"" << block.ghostText().value_or(QString()).toStdString() << "\")";
}

}  // namespace qiro
