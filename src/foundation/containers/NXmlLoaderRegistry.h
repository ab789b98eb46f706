#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NHashTable.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <utility>

/// An object that the GUI description loader registers under a name: the creators of controls and
/// layouts, keyed by element name, and the creators of values, keyed by their "type" attribute. The loader
/// derives its creator classes from this one.
class NNamedCreator : public NObject {
public:
    explicit NNamedCreator(NString name) noexcept : name_(std::move(name)) {}

    const NString& GetName() const noexcept { return name_; }

private:
    NString name_;
};

/// The GUI description loader's registry, one static object: the element creators in 32 buckets and the
/// value creators in 8, both hashed and sorted by name without regard to case or accents. The registry
/// owns its creators. It is built empty and constant-initialised, so it exists before any static
/// constructor runs; its destruction deletes the value creators first, then the element creators.
class NXmlLoaderRegistry {
public:
    using Creators = NHashTable<NList<NNamedCreator, NOwnership::Owned>, 32>;
    using ValueCreators = NHashTable<NList<NNamedCreator, NOwnership::Owned>, 8>;

    constexpr NXmlLoaderRegistry() noexcept = default;
    ~NXmlLoaderRegistry();

    NXmlLoaderRegistry(const NXmlLoaderRegistry&) = delete;
    NXmlLoaderRegistry& operator=(const NXmlLoaderRegistry&) = delete;

    Creators& GetCreators() noexcept { return creators_; }
    ValueCreators& GetValueCreators() noexcept { return valueCreators_; }

    /// Set by the loader once it has registered its creators.
    bool IsFilled() const noexcept { return filled_; }
    void SetFilled(bool filled) noexcept { filled_ = filled; }

private:
    Creators creators_;
    ValueCreators valueCreators_;
    bool filled_ = false;
};

extern NXmlLoaderRegistry gXmlLoaderRegistry;
