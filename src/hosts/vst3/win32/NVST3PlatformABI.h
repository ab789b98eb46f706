#pragma once

#include <cstdint>

// The VST 3 binary interface on Windows: COM's. Methods use the system's calling convention, interface ids
// are laid out as GUIDs and results are HRESULTs.

/// The calling convention of every VST 3 method.
#define NT_VST3_CALL __stdcall

namespace vst3 {

/// Interface ids are COM GUIDs: the first word little-endian, the second as two little-endian halves with
/// the high half first, the last two words big-endian.
inline constexpr bool kComIdLayout = true;

inline constexpr int32_t kNoInterfaceCode = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t kNotImplementedCode = static_cast<int32_t>(0x80004001u);
inline constexpr int32_t kInvalidArgumentCode = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t kInternalErrorCode = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kNotInitializedCode = static_cast<int32_t>(0x8000FFFFu);
inline constexpr int32_t kOutOfMemoryCode = static_cast<int32_t>(0x8007000Eu);

} // namespace vst3
