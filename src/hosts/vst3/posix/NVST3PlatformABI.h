#pragma once

#include <cstdint>

// The VST 3 binary interface away from Windows: the compiler's own calling convention, interface ids as
// four big-endian words, and small negative or positive result codes.

/// The calling convention of every VST 3 method: the default one.
#define NT_VST3_CALL

namespace vst3 {

/// Interface ids are four big-endian words.
inline constexpr bool kComIdLayout = false;

inline constexpr int32_t kNoInterfaceCode = -1;
inline constexpr int32_t kNotImplementedCode = 3;
inline constexpr int32_t kInvalidArgumentCode = 2;
inline constexpr int32_t kInternalErrorCode = 4;
inline constexpr int32_t kNotInitializedCode = 5;
inline constexpr int32_t kOutOfMemoryCode = 6;

} // namespace vst3
