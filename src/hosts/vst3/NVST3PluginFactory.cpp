/*
 * Offers a host one plug-in class through all three generations of the factory interface. The
 * constructor fills the two information records once, and the query methods copy from them,
 * narrowing or widening to the form asked for. createInstance calls the supplied function and
 * passes on the interface the host wants. The reference count is kept for the host's sake only:
 * reaching 0 destroys nothing.
 */
#include "hosts/vst3/NVST3PluginFactory.h"

#include <algorithm>
#include <iterator>

namespace {

/// Copies an ASCII text (null: empty) into a fixed field, cut to the field and zero-terminated.
template <class Unit, size_t Size> void CopyToField(Unit (&field)[Size], const char* text) noexcept {
    // Stops one short of the field to leave room for the terminator, so a 64-unit field takes at
    // most 63 characters. The step through unsigned char keeps a byte such as 0xE9 at 0x00E9 in a
    // UTF-16 field, where a signed char would give 0xFFE9.
    size_t count = 0;
    if (text != nullptr)
        for (; count + 1 < Size && text[count] != 0; ++count)
            field[count] = static_cast<Unit>(static_cast<unsigned char>(text[count]));
    field[count] = 0;
}

} // namespace

// The texts are copied into the records, so the pointers need only last for this call. The create
// function and its context are kept and must stay usable as long as a host can call
// createInstance.
NVST3PluginFactory::NVST3PluginFactory(const char* vendor, const char* url, const char* email, int32_t flags,
                                       const ClassDescription& description, CreateFunction create,
                                       void* context) noexcept
    : classId_(description.classId), create_(create), context_(context) {
    CopyToField(factoryInfo_.vendor, vendor);
    CopyToField(factoryInfo_.url, url);
    CopyToField(factoryInfo_.email, email);
    factoryInfo_.flags = flags;

    description.classId.CopyTo(classInfo_.cid);
    classInfo_.cardinality = vst3::PClassInfo::kManyInstances;
    CopyToField(classInfo_.category, description.category);
    CopyToField(classInfo_.name, description.name);
    classInfo_.classFlags = description.classFlags;
    CopyToField(classInfo_.subCategories, description.subCategories);
    CopyToField(classInfo_.vendor, description.vendor);
    CopyToField(classInfo_.version, description.version);
    CopyToField(classInfo_.sdkVersion, description.sdkVersion);
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::queryInterface(const vst3::TUID interfaceId, void** object) {
    if (object == nullptr)
        return vst3::kInvalidArgument;
    // One pointer serves all four ids, because the interfaces form a single chain of inheritance
    // and each table begins with the one before it.
    if (vst3::FUnknown::iid.Matches(interfaceId) || vst3::IPluginFactory::iid.Matches(interfaceId) ||
        vst3::IPluginFactory2::iid.Matches(interfaceId) || vst3::IPluginFactory3::iid.Matches(interfaceId)) {
        addRef();
        *object = static_cast<vst3::IPluginFactory3*>(this);
        return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
}

uint32_t NT_VST3_CALL NVST3PluginFactory::addRef() {
    return ++references_;
}

uint32_t NT_VST3_CALL NVST3PluginFactory::release() {
    // A failed exchange reloads count, so the loop retries with the current number. On success
    // count still holds the number before the decrement: from 1 the result is 0, and a surplus
    // call at 0 leaves it there.
    uint32_t count = references_.load();
    // Never below 0: the factory outlives every reference.
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::getFactoryInfo(vst3::PFactoryInfo* info) {
    if (info == nullptr)
        return vst3::kInvalidArgument;
    *info = factoryInfo_;
    return vst3::kResultOk;
}

int32_t NT_VST3_CALL NVST3PluginFactory::countClasses() {
    // Matches the information methods, which accept index 0 alone.
    return 1;
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::getClassInfo(int32_t index, vst3::PClassInfo* info) {
    if (info == nullptr || index != 0)
        return vst3::kInvalidArgument;
    // Copied field by field, as the first form is a shorter record than the stored one. Whole
    // arrays are copied, terminators included.
    std::copy(std::begin(classInfo_.cid), std::end(classInfo_.cid), info->cid);
    info->cardinality = classInfo_.cardinality;
    std::copy(std::begin(classInfo_.category), std::end(classInfo_.category), info->category);
    std::copy(std::begin(classInfo_.name), std::end(classInfo_.name), info->name);
    return vst3::kResultOk;
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::getClassInfo2(int32_t index, vst3::PClassInfo2* info) {
    if (info == nullptr || index != 0)
        return vst3::kInvalidArgument;
    *info = classInfo_;
    return vst3::kResultOk;
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) {
    if (info == nullptr || index != 0)
        return vst3::kInvalidArgument;
    std::copy(std::begin(classInfo_.cid), std::end(classInfo_.cid), info->cid);
    info->cardinality = classInfo_.cardinality;
    std::copy(std::begin(classInfo_.category), std::end(classInfo_.category), info->category);
    // Name, vendor and versions widen from one byte to one UTF-16 unit each; category and
    // sub-categories stay 8-bit in this form too.
    CopyToField(info->name, classInfo_.name);
    info->classFlags = classInfo_.classFlags;
    std::copy(std::begin(classInfo_.subCategories), std::end(classInfo_.subCategories), info->subCategories);
    CopyToField(info->vendor, classInfo_.vendor);
    CopyToField(info->version, classInfo_.version);
    CopyToField(info->sdkVersion, classInfo_.sdkVersion);
    return vst3::kResultOk;
}

vst3::tresult NT_VST3_CALL NVST3PluginFactory::createInstance(vst3::FIDString classId,
                                                              vst3::FIDString interfaceId, void** object) {
    if (object == nullptr)
        return vst3::kInvalidArgument;
    *object = nullptr;
    // Checked before anything is created, so a wrong class id or a missing interface id costs no
    // instance.
    if (!classId_.Matches(classId) || interfaceId == nullptr)
        return vst3::kNoInterface;
    // The new instance must arrive with one reference, which this method gives up below.
    vst3::FUnknown* instance = create_(context_);
    if (instance == nullptr)
        return vst3::kInternalError;
    // A successful query raises the count from 1 to 2 and the release brings it back to 1, the
    // host's. After a failed query the release drops the last reference.
    vst3::tresult result = instance->queryInterface(interfaceId, object);
    // The creation's own reference: the host keeps the one of its interface, if any.
    instance->release();
    // Whatever code the query failed with, the host sees kNoInterface and a null object.
    if (result != vst3::kResultOk) {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    return vst3::kResultOk;
}

// The context is neither stored nor referenced, and the result tells the host so.
vst3::tresult NT_VST3_CALL NVST3PluginFactory::setHostContext(vst3::FUnknown*) {
    return vst3::kNotImplemented;
}
