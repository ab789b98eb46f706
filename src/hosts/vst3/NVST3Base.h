#pragma once

// The base of the VST 3 binary interface: basic types, result codes, interface ids, the root interface
// and the few host interfaces every object meets (the plug-in base, the byte stream, the host application).
//
// Interfaces are abstract classes whose virtual tables are the binary contract: methods in table order,
// no virtual destructor, every method in the platform's calling convention. The platform's half
// (hosts/vst3/win32 or hosts/vst3/posix) gives the convention, the id layout and the error codes.

#include "NVST3PlatformABI.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vst3 {

using tresult = int32_t;
/// A boolean of one byte: 0 false, anything else true.
using TBool = uint8_t;
/// UTF-16 text unit.
using TChar = char16_t;
/// A zero-terminated UTF-16 text of at most 128 units, the terminator included.
using String128 = TChar[128];
/// An interface or class id as the host passes it: 16 bytes.
using TUID = char[16];
/// A zero-terminated 8-bit id text (platform type, view name) or a pointer to 16 id bytes.
using FIDString = const char*;

inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = kNoInterfaceCode;
inline constexpr tresult kNotImplemented = kNotImplementedCode;
inline constexpr tresult kInvalidArgument = kInvalidArgumentCode;
inline constexpr tresult kInternalError = kInternalErrorCode;
inline constexpr tresult kNotInitialized = kNotInitializedCode;
inline constexpr tresult kOutOfMemory = kOutOfMemoryCode;

/// The 16 bytes of an id, made from its four 32-bit words in the platform's layout.
struct Uid {
    std::array<uint8_t, 16> bytes{};

    static constexpr Uid FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) noexcept {
        Uid id;
        auto put = [&id](int at, uint32_t word, bool bigEndian) {
            for (int i = 0; i < 4; ++i)
                id.bytes[at + i] = static_cast<uint8_t>(word >> (bigEndian ? 24 - 8 * i : 8 * i));
        };
        if constexpr (kComIdLayout) {
            put(0, w1, false);
            // Two little-endian halves, the high half first.
            id.bytes[4] = static_cast<uint8_t>(w2 >> 16);
            id.bytes[5] = static_cast<uint8_t>(w2 >> 24);
            id.bytes[6] = static_cast<uint8_t>(w2);
            id.bytes[7] = static_cast<uint8_t>(w2 >> 8);
        } else {
            put(0, w1, true);
            put(4, w2, true);
        }
        put(8, w3, true);
        put(12, w4, true);
        return id;
    }

    /// Whether the 16 bytes at `other` are this id; false for null.
    bool Matches(const void* other) const noexcept {
        return other != nullptr && std::memcmp(other, bytes.data(), bytes.size()) == 0;
    }
    /// The bytes as an id argument.
    const char* Data() const noexcept { return reinterpret_cast<const char*>(bytes.data()); }
    /// Copies the 16 bytes to `destination`.
    void CopyTo(void* destination) const noexcept { std::memcpy(destination, bytes.data(), bytes.size()); }

    friend constexpr bool operator==(const Uid&, const Uid&) = default;
};

/// The root of every interface: identity and one reference count for the whole object.
class FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

    /// Sets `*object` to the interface `interfaceId` of this object with a reference added, or to null
    /// with `kNoInterface`.
    virtual tresult NT_VST3_CALL queryInterface(const TUID interfaceId, void** object) = 0;
    virtual uint32_t NT_VST3_CALL addRef() = 0;
    virtual uint32_t NT_VST3_CALL release() = 0;

protected:
    ~FUnknown() = default;
};

/// Initialisation with the host's context, and termination.
class IPluginBase : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

    virtual tresult NT_VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult NT_VST3_CALL terminate() = 0;

protected:
    ~IPluginBase() = default;
};

/// A byte stream of the host's: the plug-in's stored state.
class IBStream : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

    enum SeekMode : int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

    /// `bytesRead` may be null.
    virtual tresult NT_VST3_CALL read(void* buffer, int32_t count, int32_t* bytesRead) = 0;
    /// `bytesWritten` may be null.
    virtual tresult NT_VST3_CALL write(void* buffer, int32_t count, int32_t* bytesWritten) = 0;
    virtual tresult NT_VST3_CALL seek(int64_t position, int32_t mode, int64_t* result) = 0;
    virtual tresult NT_VST3_CALL tell(int64_t* position) = 0;

protected:
    ~IBStream() = default;
};

/// The host application, offered through the context of `initialize`.
class IHostApplication : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

    virtual tresult NT_VST3_CALL getName(String128 name) = 0;
    virtual tresult NT_VST3_CALL createInstance(TUID classId, TUID interfaceId, void** object) = 0;

protected:
    ~IHostApplication() = default;
};

} // namespace vst3
