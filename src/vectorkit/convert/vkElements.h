#pragma once

// Single elements at any address. The kit's arrays need no alignment, not even that of their element
// type, so the scalar heads and tails of the kernels read and write elements as bytes.

/// The element at `p`.
template <class T, class E> inline E vkLoadElement(const E* p) noexcept {
    E x;
    __builtin_memcpy(&x, p, sizeof x);
    return x;
}

/// Writes `x` at `p`.
template <class T, class E> inline void vkStoreElement(E* p, E x) noexcept {
    __builtin_memcpy(p, &x, sizeof x);
}
