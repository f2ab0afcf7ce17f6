#pragma once
// Storage that leaves new elements unwritten: pixels a bitmap is about to fill,
// and a region's band words a combination is about to write. Clearing them
// first would only write the memory twice. Copies still copy in bulk: only
// construction without a value is changed.

#include <memory>
#include <new>
#include <vector>

namespace gfx {

template <class T> struct UnclearedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnclearedAllocator<U>; };
    UnclearedAllocator() = default;
    template <class U> UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
};

template <class T> using UnclearedVector = std::vector<T, UnclearedAllocator<T>>;

} // namespace gfx
