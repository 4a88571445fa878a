#pragma once
// Data assets and engine resources: shared by plain pointer, alive for the
// whole run. Releasing one restores its authored state (the resource store
// does that by loading its fields again).
#include <string>

#include "engine/core/object.h"

namespace engine {

class FieldVisitor;

class Asset : public Object {
public:
    // "items/Burger": the path under the content folder, without extension.
    const std::string& Path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }
    // The last part of the path unless the asset sets its own.
    const std::string& Name() const override { return name_; }
    void SetName(std::string n) override { name_ = std::move(n); }

    virtual void Fields(FieldVisitor&) {}
    // Called after the asset's fields were loaded (and after a release).
    virtual void Loaded() {}

private:
    std::string path_;
    std::string name_;
};

}  // namespace engine
