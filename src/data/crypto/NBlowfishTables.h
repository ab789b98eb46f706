#pragma once

#include <cstdint>

/// The cipher's start values: the P-array and the four S-boxes, filled with the hexadecimal digits of the
/// fraction of pi in order (tools/gen_blowfish_tables.py).
extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[4][256];
