// The shifted wall clock the journeys move the real program's clock with:
// its time is the base clock's plus the file's seconds, its timers fire at
// their moments on the shifted clock, and a new shift in the file re-arms
// them and says the clock jumped.

#include "app/support/FakePlatform.h"

#include "Qiro/Platform/ShiftedWallClock.h"

#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

class ShiftedWallClockTest : public ::testing::Test {
protected:
    void writeShift(const QByteArray& text) {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        ASSERT_TRUE(file.commit());
    }
    static Instant start() { return Instant{800'000'000}; }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("shift"));
};

TEST_F(ShiftedWallClockTest, TimeAndTimersFollowTheShiftInTheFile) {
    writeShift("3600");
    auto base = std::make_unique<FakeWallClock>(start());
    FakeWallClock& real = *base;
    ShiftedWallClock clock(std::move(base), path);
    EXPECT_EQ(clock.now(), start().adding(3600));

    std::unique_ptr<WallTimer> timer = clock.createTimer();
    int fired = 0;
    QObject::connect(timer.get(), &WallTimer::fired, [&] { ++fired; });
    timer->arm(start().adding(3600 + 60));
    EXPECT_EQ(real.armed(), std::vector<Instant>{start().adding(60)}) << "armed on the real clock";

    QSignalSpy jumped(&clock, &WallClock::jumped);
    writeShift("3630.5");
    clock.readShift();
    EXPECT_EQ(jumped.count(), 1);
    EXPECT_EQ(clock.now(), start().adding(3630.5));
    EXPECT_EQ(real.armed(), std::vector<Instant>{start().adding(29.5)}) << "the timer moved with the shift";
    real.advanceTo(start().adding(29.5));
    EXPECT_EQ(fired, 1) << "it fires when the shifted clock reaches its moment";

    clock.readShift();
    EXPECT_EQ(jumped.count(), 1) << "the same shift is no jump";

    // Unreadable text or no file: no shift.
    for (const QByteArray& bad : {QByteArray("soon"), QByteArray()}) {
        writeShift(bad);
        clock.readShift();
        EXPECT_EQ(clock.now(), real.now()) << bad.constData();
    }
    writeShift("60");
    clock.readShift();
    QFile::remove(path);
    clock.readShift();
    EXPECT_EQ(clock.now(), real.now());
}

}  // namespace
}  // namespace qiro::test
