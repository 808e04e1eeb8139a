#pragma once
// How the window and the main thread kept up while something ran, measured
// so that a busy machine is never taken for the program holding the window.
//
// WindowPulse keeps the window drawing (a speck in its corner turns) and
// notes every frame and every turn of the event loop with the main thread's
// own CPU time: `longestHoldMs` is the most CPU time the main thread spent
// between two frames (or two turns), which a stall of the window shows and
// time the thread merely waited for the processor does not.
//
// PeakMemory resets the process's high-water mark of resident memory and
// reports how far above the start it rose.

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <string>
#include <time.h>

namespace qiro::test {

// The longest main-thread hold these tests accept: a window held this long is
// frozen. The 100 ms target itself is measured by bench/import_window; the
// thread's CPU time still stretches on a loaded machine (shared caches, clock
// steps), which a tighter bound here took for the program.
inline constexpr double kFrozenWindowMs = 250.0;

class WindowPulse {
public:
    WindowPulse(QQuickWindow& window, QQmlEngine& engine) : m_window(window), m_main(pthread_self()) {
        QQmlComponent speck(&engine);
        speck.setData("import QtQuick\n"
                      "Rectangle { width: 2; height: 2; color: \"#808080\"; opacity: 0.02\n"
                      "  RotationAnimation on rotation { from: 0; to: 360; duration: 700; loops: Animation.Infinite } }\n",
                      QUrl());
        m_speck.reset(qobject_cast<QQuickItem*>(speck.create()));
        if (m_speck)
            m_speck->setParentItem(window.contentItem());
        m_lastFrame = m_lastTurn = mainCpuMs();
        m_frameWatch = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { noteFrame(); },
                                        Qt::DirectConnection);
        m_turns.setInterval(5);
        QObject::connect(&m_turns, &QTimer::timeout, [this] {
            const double now = mainCpuMs();
            m_longestTurn = std::max(m_longestTurn, now - m_lastTurn);
            m_lastTurn = now;
        });
        m_turns.start();
    }
    ~WindowPulse() {
        QObject::disconnect(m_frameWatch);
        m_turns.stop();
    }

    int frames() const { return m_frames.load(); }
    // The most main-thread CPU time between two frames, and between two turns.
    double longestHoldMs() const { return std::max(m_longestFrameGap.load(), m_longestTurn); }
    double longestFrameGapMs() const { return m_longestFrameGap.load(); }
    double longestTurnMs() const { return m_longestTurn; }

private:
    double mainCpuMs() const {
        clockid_t clock;
        timespec at{};
        if (pthread_getcpuclockid(m_main, &clock) != 0 || clock_gettime(clock, &at) != 0)
            return 0;
        return at.tv_sec * 1e3 + at.tv_nsec / 1e6;
    }
    // From the render thread or the main thread, whichever draws.
    void noteFrame() {
        const double now = mainCpuMs();
        double last = m_lastFrame.exchange(now);
        double gap = now - last;
        double longest = m_longestFrameGap.load();
        while (gap > longest && !m_longestFrameGap.compare_exchange_weak(longest, gap)) {
        }
        ++m_frames;
    }

    QQuickWindow& m_window;
    pthread_t m_main;
    std::unique_ptr<QQuickItem> m_speck;
    QMetaObject::Connection m_frameWatch;
    QTimer m_turns;
    std::atomic<double> m_lastFrame{0};
    std::atomic<double> m_longestFrameGap{0};
    std::atomic<int> m_frames{0};
    double m_lastTurn = 0;
    double m_longestTurn = 0;
};

class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = field("VmRSS:");
    }
    // KiB the resident memory rose above its size at the start, at its highest.
    long peakGrowthKiB() const { return std::max(0L, field("VmHWM:") - m_start); }
    double peakGrowthMiB() const { return peakGrowthKiB() / 1024.0; }

private:
    static long field(const char* name) {
        std::ifstream status("/proc/self/status");
        std::string line;
        const std::string key(name);
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::stol(line.substr(key.size()));
        return 0;
    }
    long m_start = 0;
};

}  // namespace qiro::test
