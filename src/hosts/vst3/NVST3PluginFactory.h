#pragma once

#include "hosts/vst3/NVST3FactoryInterfaces.h"

#include <atomic>

/// A VST 3 plug-in factory that offers one class.
///
/// It answers its information records in all three forms and makes instances of its class through a
/// creation function. It is meant to live for the rest of the process: its reference count is kept for the
/// host's sake, but releasing the last reference does not delete it.
class NVST3PluginFactory final : public vst3::IPluginFactory3 {
public:
    /// Makes one instance and answers it with one reference, or null when it cannot be made; lets no
    /// exception out.
    using CreateFunction = vst3::FUnknown* (*)(void* context);

    /// The class's texts, 8-bit; `vendor` may be null (the factory's vendor applies).
    struct ClassDescription {
        vst3::Uid classId;
        const char* category;
        const char* name;
        uint32_t classFlags;
        const char* subCategories;
        const char* vendor;
        const char* version;
        const char* sdkVersion;
    };

    /// `url` and `email` as given (the caller writes the "mailto:"); texts longer than their fields are
    /// cut. The factory starts without references: whoever hands it out adds one.
    NVST3PluginFactory(const char* vendor, const char* url, const char* email, int32_t flags,
                       const ClassDescription& description, CreateFunction create, void* context) noexcept;

    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID interfaceId, void** object) override;
    uint32_t NT_VST3_CALL addRef() override;
    uint32_t NT_VST3_CALL release() override;

    vst3::tresult NT_VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
    int32_t NT_VST3_CALL countClasses() override;
    vst3::tresult NT_VST3_CALL getClassInfo(int32_t index, vst3::PClassInfo* info) override;
    /// `kNoInterface` for another class id or an interface the instance lacks; `kInternalError` when the
    /// instance cannot be made. `*object` is null after any failure.
    vst3::tresult NT_VST3_CALL createInstance(vst3::FIDString classId, vst3::FIDString interfaceId,
                                              void** object) override;
    vst3::tresult NT_VST3_CALL getClassInfo2(int32_t index, vst3::PClassInfo2* info) override;
    vst3::tresult NT_VST3_CALL getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) override;
    /// Not implemented: the class needs no context of the host's at creation.
    vst3::tresult NT_VST3_CALL setHostContext(vst3::FUnknown* context) override;

private:
    vst3::PFactoryInfo factoryInfo_{};
    vst3::Uid classId_;
    vst3::PClassInfo2 classInfo_{};
    CreateFunction create_;
    void* context_;
    std::atomic<uint32_t> references_{0};
};
