#pragma once
// The object at a path of names below a root ("Content/Card/Close"), for
// tests that reach into authored interface trees.
#include <string_view>

#include "engine/core/object.h"

namespace engine::test {

// Null when a name on the way is missing; the first child of a name wins.
inline GameObject* ChildAt(GameObject* root, std::string_view path) {
    GameObject* at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
        GameObject* next = nullptr;
        for (Transform* c : at->transform().Children())
            if (!next && c->gameObject()->Name() == name) next = c->gameObject();
        at = next;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return at;
}

}  // namespace engine::test
