#include "perf/alloc_counter.h"

#include <DetourAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace perf {
namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_count{0};

void Note() {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_count.fetch_add(1, std::memory_order_relaxed);
        perf::AllocCounter::Counted();
    }
}

void* Allocate(std::size_t size) {
    Note();
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    std::size_t a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    std::size_t rounded = (size + a - 1) / a * a;
    if (rounded == 0) rounded = a;
    for (;;) {
        if (void* p = std::aligned_alloc(a, rounded)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void* DetourAlloc(size_t size, dtAllocHint) {
    Note();
    return std::malloc(size);
}

// Before main, so no library block is freed by a function that did not
// allocate it. The physics module keeps Bullet's blocks itself and takes new
// ones with operator new, which counts them.
const bool g_hooksInstalled = [] {
    dtAllocSetCustom(DetourAlloc, std::free);
    return true;
}();

}  // namespace

// Out of line and empty: a debugger's breakpoint here stops at every counted allocation.
[[gnu::noinline]] void AllocCounter::Counted() {
    asm volatile("");
}

void AllocCounter::Start() {
    g_counting.store(true, std::memory_order_relaxed);
}
void AllocCounter::Stop() {
    g_counting.store(false, std::memory_order_relaxed);
}
uint64_t AllocCounter::Count() {
    return g_count.load(std::memory_order_relaxed);
}
void AllocCounter::Reset() {
    g_count.store(0, std::memory_order_relaxed);
}

}  // namespace perf

// Replaced for the whole program; they count only while counting is on.
void* operator new(std::size_t size) {
    return perf::Allocate(size);
}
void* operator new[](std::size_t size) {
    return perf::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return perf::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return perf::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return perf::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return perf::AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return perf::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return perf::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
