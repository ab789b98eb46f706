#pragma once

// The VST 3 plug-in factory: what the library's factory entry returns, with its information records.

#include "hosts/vst3/NVST3Base.h"

namespace vst3 {

/// The factory's own information. Texts are zero-terminated 8-bit texts.
struct PFactoryInfo {
    /// `flags`: the class texts are also given as UTF-16 (`IPluginFactory3`).
    static constexpr int32_t kUnicode = 1 << 4;

    char vendor[64];
    /// A web address.
    char url[256];
    /// A "mailto:" address.
    char email[128];
    int32_t flags;
};

/// A class's information, first form.
struct PClassInfo {
    /// `cardinality`: any number of instances.
    static constexpr int32_t kManyInstances = 0x7FFFFFFF;

    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
};

/// A class's information, second form: with flags, sub-categories and versions.
struct PClassInfo2 {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
    uint32_t classFlags;
    /// Sub-categories separated by '|'.
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

/// The second form with UTF-16 name, vendor and versions.
struct PClassInfoW {
    TUID cid;
    int32_t cardinality;
    char category[32];
    TChar name[64];
    uint32_t classFlags;
    char subCategories[128];
    TChar vendor[64];
    TChar version[64];
    TChar sdkVersion[64];
};

class IPluginFactory : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

    virtual tresult NT_VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32_t NT_VST3_CALL countClasses() = 0;
    virtual tresult NT_VST3_CALL getClassInfo(int32_t index, PClassInfo* info) = 0;
    /// Makes an instance of the class `classId` (16 bytes) and answers its interface `interfaceId`.
    virtual tresult NT_VST3_CALL createInstance(FIDString classId, FIDString interfaceId, void** object) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    static constexpr Uid iid = Uid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

    virtual tresult NT_VST3_CALL getClassInfo2(int32_t index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    static constexpr Uid iid = Uid::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

    virtual tresult NT_VST3_CALL getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
    virtual tresult NT_VST3_CALL setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

} // namespace vst3
