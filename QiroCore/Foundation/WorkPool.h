#pragma once
// The threads our own background work runs on (reading a file to import,
// listing backups, searching, giving memory back). Qt's global pool is left
// to Qt: its raster painting and image conversions hand it short jobs and
// wait for them, so a long job of ours there, on a machine with one or two
// cores, stops the window drawing until it ends.
//
// Thread-safe. Jobs still running when the application object goes are
// waited for then, as Qt does for its own pool.

#include <QThreadPool>

namespace qiro {

QThreadPool& workPool();

}  // namespace qiro
