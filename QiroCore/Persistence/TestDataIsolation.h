#pragma once
// The store-folder guard. While the program runs isolated for tests or
// benchmarks, files may be touched only inside one isolated folder; in normal use
// every path is permitted.
//
// Isolation is on when the environment variable QIRO_TEST_DATA_FOLDER names a
// folder at first use, or after `isolate` was called. Thread-safe.

#include <QString>

#include <optional>

namespace qiro {

class TestDataIsolation {
public:
    static constexpr const char* kEnvironmentVariable = "QIRO_TEST_DATA_FOLDER";

    // The isolated folder, or none in normal use.
    static std::optional<QString> isolatedFolder();
    static bool isolation() { return isolatedFolder().has_value(); }
    // Turns isolation on for the rest of the process (tests and benchmarks).
    static void isolate(const QString& folder);

    // True when isolation is off, or when `path` lies inside the isolated folder.
    static bool permits(const QString& path);
    // The rule itself: inside `folder` after making both absolute, removing "."
    // and ".." and resolving symbolic links (the deepest existing ancestor of a
    // path that does not exist yet). Names are compared as the file system does
    // here, case-sensitively.
    static bool permits(const QString& path, const std::optional<QString>& folder);
    // Ends the process with a fatal error when `permits` refuses `path`.
    static void require(const QString& path);
    // For callers about to resolve the owner's real data (the agent folder):
    // returns at once in normal use, ends the process under isolation.
    static void requireLive();
};

}  // namespace qiro
