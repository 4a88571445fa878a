/*
 * Keeps one table from type names to the functions that create and copy state behaviours, and
 * compares state names by their hash.
 */
#include "engine/anim/state_behaviour.h"

#include <map>

#include "engine/anim/controller.h"

namespace engine {
namespace {
// Built on first use, so it is ready even for a registration made during static initialisation.
std::map<std::string, StateBehaviours::Entry, std::less<>>& Entries() {
    static std::map<std::string, StateBehaviours::Entry, std::less<>> entries;
    return entries;
}
}  // namespace

bool StateInfo::IsName(std::string_view stateName) const {
    return AnimatorHash(stateName) == nameHash;
}

void StateBehaviours::Add(const std::string& typeName, Entry entry) {
    // A second Add under the same name replaces the first.
    Entries()[typeName] = std::move(entry);
}

const StateBehaviours::Entry* StateBehaviours::Find(std::string_view typeName) {
    auto it = Entries().find(typeName);
    return it == Entries().end() ? nullptr : &it->second;
}

std::vector<std::string> StateBehaviours::Names() {
    std::vector<std::string> out;
    for (auto& [name, entry] : Entries()) out.push_back(name);
    return out;
}

}  // namespace engine
