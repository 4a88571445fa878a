#pragma once
// Small file helpers for state kept in the data directory.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so a crash leaves either the old or the new file, never half
// of one. False (with `error` set) when anything failed; `path` is then as
// it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error);

// Renames a damaged file to "<name>.broken-<YYYYMMDDTHHMMSS>" (plus "-2"...
// if taken) so it is kept for a look but no longer read. The new path, or
// empty if it could not be moved.
std::optional<std::filesystem::path> SetAsideBrokenFile(const std::filesystem::path& path);

}  // namespace engine
