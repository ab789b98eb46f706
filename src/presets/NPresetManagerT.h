#pragma once

#include "foundation/NObject.h"
#include "presets/NPresetContent.h"
#include "presets/NPresetManager.h"

#include <type_traits>

/// The preset manager of one object of class `X`, which it borrows. `Content` says how a preset item is
/// read into and written from an `X` (NPresetContent.h); by default through X's own `LoadPreset` and
/// `StoreNewPreset`. Without a managed object every load and store declines.
template <class X, class Content = NPresetContent<X>>
class NPresetManagerT final : public NPresetManagerBase {
public:
    NPresetManagerT() = default;

    X* GetManagedObject() const noexcept { return object_; }
    void SetManagedObject(X* object) noexcept { object_ = object; }

private:
    bool LoadManaged(NXMLItem& item, NObject* parent) override {
        return object_ != nullptr && Content::Load(*object_, item, parent);
    }
    void AfterLoadManaged() override {
        if constexpr (requires { Content::Loaded(*object_); })
            if (object_ != nullptr)
                Content::Loaded(*object_);
    }
    void AfterLoadDeclined() override {
        if constexpr (requires { Content::Declined(*object_); })
            if (object_ != nullptr)
                Content::Declined(*object_);
    }
    bool StoreManaged(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) override {
        return object_ != nullptr && Content::Store(*object_, item, presetCount, parent, keepName);
    }
    NObject* GetSender() noexcept override {
        if constexpr (std::is_base_of_v<NObject, X>)
            return object_;
        else
            return this;
    }

    X* object_ = nullptr;
};
