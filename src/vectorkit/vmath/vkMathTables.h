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

/// For the angle a = k pi/32: cos a = cosRest + cosPower, cosPower the power of two nearest |cos a| with
/// its sign (-0 where cos a is 0), so that its product with a double is exact; sin a = sinHigh + sinTail,
/// the tail to 24 bits. The double-precision sine-cosine core.
struct VkSinCosAngle {
    double cosRest;
    double sinHigh;
    double sinTail;
    double cosPower;
};
extern const VkSinCosAngle vkSinCosTable[64];

/// Entry i, 1 to 49: the i-th group of 25 bits of the binary expansion of 4/pi, weighted 2^(201 - 25 i) so
/// that the groups add up to 4/pi 2^200 (at most 25 significant bits each); entries 0, 50 and 51 are 0. The
/// large-argument reduction of the sine-cosine core.
extern const double vkFourOverPiChunks[52];

/// (ln m, 1/m) for m = 1 + j/256, j = 0 to 256, each the nearest double. The powers' vector paths.
struct VkPowLnPair {
    double ln;
    double reciprocal;
};
extern const VkPowLnPair vkPowLnTable[257];

/// 2^(j/128), j = 0 to 127, the nearest double. The powers' element paths.
extern const double vkExp2Table128[128];

/// A value carried as two doubles.
struct VkDoublePair {
    double hi;
    double lo;
};

// The double-double power kernel of the plain index. Three reciprocals whose product is exact in a double
// (15, 15 and 23 significant bits), and -log2 of each split into a high part on the 2^-42 grid (toward
// zero) and the nearest double of the rest.

/// 1/(1 + w/32) to a multiple of 2^-15; L1 is -log2 T1, less 1 from w = 16.
extern const double vkPowT1[33];
extern const VkDoublePair vkPowL1[33];
/// Near 1/(1 + U/512) for U up to 14, near 1024/(992 + U) above; L2 is -log2 T2.
extern const double vkPowT2[33];
extern const VkDoublePair vkPowL2[33];
/// c/z_i to a multiple of 2^-22, c = 1/ln 2 toward zero to 24 bits, z_i = 1 + i/32768 up to i = 60 and
/// 1 - (128 - i)/65536 above; L3 is -log2(T3/c).
extern const double vkPowT3[129];
extern const VkDoublePair vkPowL3[129];
/// 2^(j/128) = hi + lo: hi the nearest double, lo the rest toward zero.
extern const VkDoublePair vkPowExp2[128];
