#pragma once
// Points the references of a copied tree's components at the copy's own
// objects: every Ref field (and object call argument) whose target is a key
// of `map` is set to the mapped object.
#include <map>

namespace engine {

class Object;

void RemapReferences(const std::map<const Object*, Object*>& map);

}  // namespace engine
