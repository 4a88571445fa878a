#pragma once
// Builds the tree of a content file from the parser's events, in time linear
// in the file's size and without recursion. It tracks where it is, so every
// problem names its JSON path: keys written twice, numbers beyond a double
// and nesting deeper than kMaxJsonDepth.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/json_reader.h"

namespace engine::content {

class JsonDomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // `file` names the file in error lines; duplicate keys go to `keyErrors`.
    JsonDomBuilder(Json& root, const std::string& file, std::vector<std::string>& keyErrors)
        : root_(root), file_(file), keyErrors_(keyErrors) {}

    // The line that stopped the parse (empty while it has not stopped).
    const std::string& Error() const { return error_; }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t&) { return Put(Json()); }
    bool start_object(std::size_t);
    bool key(string_t& k);
    bool end_object();
    bool start_array(std::size_t);
    bool end_array();
    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& e);

private:
    struct Frame {
        Json* node;
        std::string key;       // objects: the key whose value comes next
        Json* slot = nullptr;  // objects: where a repeated key's value goes
        // Objects with many keys find repeats by hash; small ones by a scan.
        std::unordered_map<std::string, size_t> index;
    };
    // Places a finished value in the open container (or as the root).
    Json* Place(Json value);
    bool Put(Json value) { return Place(std::move(value)) != nullptr; }
    bool Open(Json value);
    std::string Path() const;
    bool Stop(std::string line);

    Json& root_;
    const std::string& file_;
    std::vector<std::string>& keyErrors_;
    std::vector<Frame> stack_;
    size_t repeats_ = 0;
    std::string error_;
};

}  // namespace engine::content
