#pragma once
// What a launch measurement reports beside its times: how many Qt Quick items
// the window holds at its first frame, and how much memory the process keeps
// resident. Printed by the shell as
//
//     clock first frame <the monotonic clock's milliseconds at the first frame>
//     count items <n>
//     memory resident <MiB, one decimal>
//
// The clock line lets a harness that noted the clock when it started the
// process count exec and dynamic linking too, which the "launch" lines (from
// the start of main) leave out.
//
// With QIRO_LAUNCH_ITEMS set, the first-frame count also goes to standard
// error by type ("<count> <type>", most first), to see where items come from.
//
// Main thread.

#include <QList>
#include <QPair>
#include <QString>

class QQuickItem;

namespace qiro {

namespace LaunchFootprint {

// Every item below `root`, `root` included, visible or not.
int countItems(const QQuickItem* root);

// The same items by type: a QML type by its file's name ("TaskRow"), a
// built-in by its class ("QQuickText"); most numerous first.
QList<QPair<QString, int>> census(const QQuickItem* root);

// CLOCK_MONOTONIC in milliseconds: the same clock in every process.
double monotonicMs();

// This process's resident set from /proc/self/status, in MiB; 0 when unknown.
double residentMiB();

}  // namespace LaunchFootprint

}  // namespace qiro
