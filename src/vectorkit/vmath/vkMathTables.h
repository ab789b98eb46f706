#pragma once

// The lookup tables of the vector maths, read-only and 16-byte aligned. tools/gen_vmath_tables.py writes
// them into vkMathTables.cpp from exact arithmetic; each table's rule is in the generator beside it. The
// index units only read them (their definitions live in the base unit's library, not in an index unit).

/// 2^(j/128) = head × (1 + tail): head toward zero to float, tail to the nearest float. The exponential's
/// vector paths; also fits a single-precision exponential of the power family.
struct VkExp2Pair32 {
    float head;
    float tail;
};
extern const VkExp2Pair32 vkExp2Table32[128];

/// 2^(j/64) = head × (1 + tail), both the nearest double. The exponential's plain path.
struct VkExp2Pair64 {
    double head;
    double tail;
};
extern const VkExp2Pair64 vkExp2Table64[64];

/// R near 1/(1 + j/64), a multiple of 1/256, and -ln R = hi + lo with hi a multiple of 2^-14. Row 64 holds
/// ln 2. The logarithm's vector paths; one 16-byte row per j, the fourth float 0.
struct VkLnRow32 {
    float hi;
    float lo;
    float r;
    float zero;
};
extern const VkLnRow32 vkLnTable32[65];

/// R near 1/(1 + j/64), a multiple of 2^-11, and -ln R = hi + lo with hi a multiple of 2^-42. The
/// logarithm's plain path.
struct VkLnRow64 {
    double r;
    double hi;
    double lo;
};
extern const VkLnRow64 vkLnTable64[65];

/// r = c/(1 + i/128) toward zero to 8 bits, c = 111/256, and log10(c/r) = hi + lo (rows 64 to 128 less
/// log10 2) with hi 9 bits at most. The base-10 logarithm's vector paths; the fourth float is 0.
struct VkLog10Row32 {
    float r;
    float hi;
    float lo;
    float zero;
};
extern const VkLog10Row32 vkLog10Table32[129];

/// r = c q with q the multiple of 1/128 nearest 1/(1 + i/64), and -log10 q = hi + lo with hi a multiple of
/// 2^-42. The base-10 logarithm's plain path.
struct VkLog10Row64 {
    double r;
    double hi;
    double lo;
};
extern const VkLog10Row64 vkLog10Table64[65];

/// 1/sqrt(y) to a multiple of 2^-11 at the left end of each of 512 intervals: y = 1 + j/256 for j below
/// 256, 2 (1 + (j - 256)/256) above. The square root's plain path.
extern const double vkSqrtSeeds64[512];
