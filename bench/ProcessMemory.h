#pragma once
// The process's own memory figures, for benchmarks that report them.

#include <fstream>
#include <string>

namespace qiro::bench {

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 when absent.
inline long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name(key);
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    return 0;
}

}  // namespace qiro::bench
