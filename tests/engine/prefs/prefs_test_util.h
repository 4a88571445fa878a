/*
 * Reads and writes whole files as raw bytes, counts captured log lines by level and finds files by
 * name prefix, all as inline functions so that several test sources can include them.
 */
#pragma once
// Shared helpers for the preference store tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::test {

inline std::string ReadBytes(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int CountAtLevel(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (auto& l : log.Lines()) n += l.level == level;
    return n;
}

// Files in dir whose name starts with prefix.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start: "prefs.db" finds
        // "prefs.db-wal" but not "old-prefs.db".
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

}  // namespace engine::test
