#pragma once
// GL loader and the bookkeeping that lets assets outlive a GL context: every
// GPU handle remembers the context generation it was made in, and a handle
// from an older generation is simply made again.
#include <epoxy/gl.h>

#include <cstdint>

namespace engine::gl {

// Bumped when a context is made or goes away.
uint64_t Generation();
bool HasContext();
// GLES 3 context (shaders get an ES version line).
bool IsGles();
void ContextMade(bool gles);
void ContextLost();

struct Handle {
    GLuint id = 0;
    uint64_t generation = 0;
    bool Valid() const { return id != 0 && generation == Generation() && HasContext(); }
    void Set(GLuint newId) {
        id = newId;
        generation = Generation();
    }
    void Forget() { id = 0; }
};

// Logs GL errors raised since the last call, tagged with `where`.
void CheckErrors(const char* where);

}  // namespace engine::gl
