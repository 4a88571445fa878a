#include "engine/content/json_dom_builder.h"

#include <fmt/format.h>

namespace engine::content {

namespace {
// Up to this many keys an object finds a repeated key by scanning its members.
constexpr size_t kScanKeys = 16;
// Repeated keys reported one by one; beyond, one line says there are more.
constexpr size_t kMaxRepeatLines = 100;
}  // namespace

Json* JsonDomBuilder::Place(Json value) {
    if (stack_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Frame& f = stack_.back();
    if (f.node->is_array()) {
        auto& items = *f.node->get_ptr<Json::array_t*>();
        items.push_back(std::move(value));
        return &items.back();
    }
    Json* slot = f.slot;
    *slot = std::move(value);
    f.slot = nullptr;
    return slot;
}

bool JsonDomBuilder::Open(Json value) {
    if (stack_.size() >= kMaxJsonDepth)
        return Stop(fmt::format("{}: {}: lists and objects nest deeper than {} levels", file_,
                                Shorten(Path(), 160), kMaxJsonDepth));
    Json* node = Place(std::move(value));
    stack_.push_back(Frame{node, {}, nullptr, {}});
    return true;
}

bool JsonDomBuilder::start_object(std::size_t) {
    return Open(Json::object());
}

bool JsonDomBuilder::start_array(std::size_t) {
    return Open(Json::array());
}

bool JsonDomBuilder::end_object() {
    stack_.pop_back();
    return true;
}

bool JsonDomBuilder::end_array() {
    stack_.pop_back();
    return true;
}

bool JsonDomBuilder::key(string_t& k) {
    Frame& f = stack_.back();
    // Members are appended as they come: the map's own insert searches every
    // key, which makes a big object quadratic.
    Json::object_t::Container& members = *f.node->get_ptr<Json::object_t*>();
    f.key = k;
    if (f.index.empty() && members.size() >= kScanKeys)
        for (size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
    size_t found = members.size();
    if (!f.index.empty()) {
        if (auto it = f.index.find(k); it != f.index.end()) found = it->second;
    } else {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].first == k) found = i;
    }
    if (found < members.size()) {
        // The last value wins, as a plain parse would have it; the repeat is an error.
        if (++repeats_ <= kMaxRepeatLines) {
            keyErrors_.push_back(
                fmt::format("{}: {}: key \"{}\" appears twice", file_, Shorten(Path(), 300), Shorten(k)));
        } else if (repeats_ == kMaxRepeatLines + 1) {
            keyErrors_.push_back(fmt::format("{}: more keys appear twice", file_));
        }
        f.slot = &members[found].second;
        return true;
    }
    if (!f.index.empty()) f.index.emplace(k, members.size());
    members.emplace_back(std::move(k), Json());
    f.slot = &members.back().second;
    return true;
}

std::string JsonDomBuilder::Path() const {
    std::string p;
    for (size_t i = 0; i < stack_.size(); ++i) {
        const Frame& f = stack_[i];
        if (f.node->is_object()) {
            p += JoinPath("", f.key);
        } else {
            // The innermost list's next element is the one being read.
            size_t n = f.node->size();
            p += JoinPath("", std::to_string(i + 1 == stack_.size() ? n : n - 1));
        }
    }
    return p;
}

bool JsonDomBuilder::Stop(std::string line) {
    if (error_.empty()) error_ = std::move(line);
    return false;
}

bool JsonDomBuilder::parse_error(std::size_t, const std::string& lastToken,
                                 const nlohmann::detail::exception& e) {
    if (e.id == 406) {
        // A number literal beyond the range of a double.
        std::string at = Shorten(Path(), 300);
        return Stop(at.empty() ? fmt::format("{}: expected a number within the range of a double, got {}",
                                             file_, Shorten(lastToken))
                               : fmt::format("{}: {}: expected a number within the range of a double, got {}",
                                             file_, at, Shorten(lastToken)));
    }
    // The library's text already names line and column ("parse error at line 3, column 14: ...").
    std::string what = e.what();
    auto pos = what.find("parse error at ");
    return Stop(
        fmt::format("{}: {}", file_, Shorten(pos != std::string::npos ? what.substr(pos + 15) : what, 300)));
}

}  // namespace engine::content
