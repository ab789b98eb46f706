#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <span>

/// The character entities that XML texts are written with, and their decoding and encoding.
///
/// The library knows six: "amp", "lt", "gt", "apos", "quot" and "#10" (the line feed), each written
/// between an ampersand and a semicolon. Every other reference stays as it is written.
class NXMLEntities {
public:
    struct Entity {
        char16_t character;
        /// The name between the ampersand and the semicolon.
        const char* name;
    };

    /// The library's six entities, ampersand first.
    static const std::span<const Entity> kLibraryEntities;

    /// The library's table, without the lookup.
    NXMLEntities() noexcept;
    explicit NXMLEntities(std::span<const Entity> entities) noexcept;
    ~NXMLEntities();

    NXMLEntities(const NXMLEntities&) = delete;
    NXMLEntities& operator=(const NXMLEntities&) = delete;

    /// Replaces every reference to an entity, an ampersand, its name (case and accents ignored) and a
    /// semicolon, by the entity's character, in one pass: what a replacement gives is not looked at again,
    /// so "&amp;lt;" gives "&lt;". An ampersand without a known name and a semicolon stays.
    NString Decode(const NString& text) const;
    /// `Decode`, changing `text` only when it holds an ampersand.
    void DecodeInPlace(NString& text) const {
        if (text.Find(u'&') >= 0)
            text = Decode(text);
    }

    /// Replaces each entity's character by its reference. With the lookup built, in one pass over the
    /// text; without, character by character in table order. Both give the same text.
    NString Encode(const NString& text) const;

    /// Builds the fast table for `Encode`: a flag and a replacement text for each code 0-255. A table built
    /// before is replaced.
    void BuildLookup();
    void ReleaseLookup() noexcept;
    bool HasLookup() const noexcept { return lookup_ != nullptr; }

private:
    struct Lookup;

    std::span<const Entity> entities_;
    std::unique_ptr<Lookup> lookup_;
};
