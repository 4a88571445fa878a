#pragma once
// Content in one canonical form, so that files read the same whoever wrote
// them: keys in a stable order (a component's class, id and enabled, then its
// fields in table order), values at their defaults and nulls left out,
// vectors and other lists of plain values on one line, anything else on one
// line when it fits in 100 columns.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/json_reader.h"

namespace engine::content {

struct FormatResult {
    std::vector<std::string> errors;   // the content's errors; nothing is written when there are any
    std::vector<std::string> changed;  // files rewritten, relative to the folder
};

// Checks every file under `dir` as CheckContent does, then rewrites each
// JSON file that is not in canonical form.
FormatResult FormatContent(const std::filesystem::path& dir);

// The text of a JSON value in the canonical layout (keys as given).
std::string PrintCanonical(const Json& value);

}  // namespace engine::content
