/*
 * Replaces files through a temporary copy and moves damaged ones out of the way.
 * WriteFileAtomically must finish writing, syncing and closing the copy before it renames it;
 * failures come back as text in `error`. SetAsideBrokenFile renames to a time-stamped name and
 * reports where the file went.
 */
#include "engine/platform/files.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/platform/datetime.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define CARRYALL_HAS_FSYNC 1
#endif

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error) {
    // Staying in the same directory keeps the rename within one filesystem. The name is fixed, so
    // two writers must not work on the same path at once.
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno));
        return false;
    }
    // fflush only hands the data to the system; the fsync below pushes it to disk.
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size() && std::fflush(f) == 0;
#ifdef CARRYALL_HAS_FSYNC
    ok = ok && fsync(fileno(f)) == 0;
#endif
    // Saved now because fclose may change errno.
    const int writeErrno = errno;
    // fclose stands first so that the file is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (!ok) {
        error = fmt::format("cannot write {}: {}", temp.string(), std::strerror(writeErrno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the cleanup reuses `ec`.
        error = fmt::format("cannot replace {}: {}", path.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> SetAsideBrokenFile(const std::filesystem::path& path) {
    const DateTime now = DateTime::Now();
    const std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", now.Year(), now.Month(),
                                          now.Day(), now.Hour(), now.Minute(), now.Second());
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        std::filesystem::path aside = path;
        aside += ".broken-" + stamp + (n > 1 ? fmt::format("-{}", n) : std::string());
        // On POSIX a rename silently replaces an existing target, so a taken name is skipped:
        // first no suffix, then "-2" up to "-99".
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

}  // namespace engine
