#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Broken content: every error line of the load, each naming the file, the
// JSON path and what was expected.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> errors);
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
};

}  // namespace engine
