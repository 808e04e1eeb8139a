#include "Qiro/Platform/LaunchTimer.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace qiro {

namespace {

struct Entry {
    QString name;
    qint64 ns;
};

struct State {
    std::optional<bool> measuring;
    QElapsedTimer clock;
    // A test's clock instead, with its first reading.
    std::function<qint64()> testClock;
    std::optional<qint64> testOrigin;
    std::vector<Entry> entries;
    qint64 viewBodyNs = 0;
    bool firstFrame = false;
};

State& state() {
    static State s;
    return s;
}

bool argumentsAskForMeasurement() {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> arguments = cmdline.readAll().split('\0');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--measure-launch" || arguments[i] == "-measure-launch")
            return true;
    }
    return false;
}

QString milliseconds(qint64 ns) {
    return QString::number(double(ns) / 1e6, 'f', 1);
}

}  // namespace

bool LaunchTimer::isLaunchMeasurement() {
    State& s = state();
    if (!s.measuring)
        s.measuring = argumentsAskForMeasurement();
    return *s.measuring;
}

qint64 LaunchTimer::elapsedNs() {
    State& s = state();
    if (s.testClock) {
        const qint64 now = s.testClock();
        if (!s.testOrigin)
            s.testOrigin = now;
        return now - *s.testOrigin;
    }
    if (!s.clock.isValid())
        s.clock.start();
    return s.clock.nsecsElapsed();
}

void LaunchTimer::mark(const char* name) {
    if (!isLaunchMeasurement())
        return;
    state().entries.push_back({QString::fromUtf8(name), elapsedNs()});
}

LaunchTimer::Scope::Scope(const char* name) : m_name(name), m_start(isLaunchMeasurement() ? elapsedNs() : 0) {}

LaunchTimer::Scope::~Scope() {
    if (isLaunchMeasurement())
        state().entries.push_back({QString::fromUtf8(m_name), elapsedNs() - m_start});
}

bool LaunchTimer::recordingViews() {
    return isLaunchMeasurement() && !state().firstFrame;
}

void LaunchTimer::addViewTime(const char* name, qint64 startNs) {
    const qint64 length = elapsedNs() - startNs;
    if (std::strcmp(name, "view body") == 0)
        state().viewBodyNs += length;
    else
        state().entries.push_back({QString::fromUtf8(name), length});
}

void LaunchTimer::noteFirstFrame() {
    if (state().firstFrame)
        return;
    mark("first frame");
    state().firstFrame = true;
}

bool LaunchTimer::firstFrameShown() {
    return state().firstFrame;
}

QStringList LaunchTimer::lines() {
    QStringList out;
    if (!isLaunchMeasurement())
        return out;
    for (const Entry& e : state().entries)
        out << QStringLiteral("launch %1 %2").arg(e.name, milliseconds(e.ns));
    out << QStringLiteral("launch view body %1").arg(milliseconds(state().viewBodyNs));
    return out;
}

void LaunchTimer::print() {
    for (const QString& line : lines())
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void LaunchTimer::reset(bool measuring, std::function<qint64()> clockNs) {
    State& s = state();
    s = State{};
    s.measuring = measuring;
    s.testClock = std::move(clockNs);
}

}  // namespace qiro
