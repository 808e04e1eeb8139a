#pragma once
// Launch timing. In a launch measurement run ("--measure-launch") the shell
// records points ("marks": main, shared app, run, first frame) and intervals
// (store load, model, menu, window, after first frame); views add the time of
// their bodies as "view body". At the end the shell prints one line per entry,
// in the order recorded:
//
//     launch <name> <milliseconds, one decimal>
//
// A mark's number is the time since the "main" mark; an interval's is its
// length. The last line is the summed "view body". Outside a measurement run
// nothing is recorded and every call only runs what it is given.
//
// Main thread.

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <utility>

namespace qiro {

class LaunchTimer {
public:
    // Whether "--measure-launch" is among the process's arguments; read once
    // (from /proc/self/cmdline, so it works before the application exists).
    static bool isLaunchMeasurement();

    // Records a point in time. The first mark ("main") starts the clock.
    static void mark(const char* name);

    // A named interval of the shell's start-up, recorded while it lives.
    class Scope {
    public:
        explicit Scope(const char* name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const char* m_name;
        qint64 m_start;
    };

    // Calls `work` and returns its result unchanged; until the first frame has
    // been shown, records an interval of that name (a "view body" interval
    // adds to the summed view body instead of printing a line of its own).
    template <typename Work>
    static decltype(auto) interval(const char* name, Work&& work) {
        if (!recordingViews())
            return std::forward<Work>(work)();
        const qint64 start = elapsedNs();
        struct Finish {
            const char* name;
            qint64 start;
            ~Finish() { addViewTime(name, start); }
        } finish{name, start};
        return std::forward<Work>(work)();
    }
    // A view body wrapped with its label (the list views pass "view body").
    template <typename Work>
    static decltype(auto) measureViewBody(const char* label, Work&& work) {
        return interval(label, std::forward<Work>(work));
    }

    // The first frame is on screen: marks "first frame"; view bodies stop counting.
    static void noteFirstFrame();
    static bool firstFrameShown();

    // The lines to print, with the summed "view body" last.
    static QStringList lines();
    // Writes `lines()` to standard output.
    static void print();

    // Tests: start over, measuring or not, on the monotonic clock or on
    // `clockNs` (nanoseconds from any origin; its first reading is the origin).
    static void reset(bool measuring, std::function<qint64()> clockNs = {});

private:
    static bool recordingViews();
    static qint64 elapsedNs();
    static void addViewTime(const char* name, qint64 startNs);
};

}  // namespace qiro
