/*
 * Turns entity references in text into characters and back, driven by one table of characters and
 * names. Decoding stops at each ampersand and tries the table there; encoding replaces one
 * character after another or, once the lookup has been built, walks the text once and puts in
 * prepared references. The table is only referred to through a span, so it must outlive the
 * object.
 */
#include "data/xml/NXMLEntities.h"

#include "data/xml/NXMLTextUnits.h"
#include "foundation/text/NBaseLetter.h"

#include <array>
#include <cstring>

namespace {

// The ampersand must come first: Encode without the lookup works in table order, and a later
// ampersand step would turn the "&lt;" already written for "<" into "&amp;lt;".
constexpr std::array<NXMLEntities::Entity, 6> kEntityTable{{
    {u'&', "amp"},
    {u'<', "lt"},
    {u'>', "gt"},
    {u'\'', "apos"},
    {u'"', "quot"},
    {u'\n', "#10"},
}};

/// The written form of an entity: ampersand, name, semicolon.
NString Reference(const NXMLEntities::Entity& entity) {
    NString text("&");
    text += entity.name;
    text += ";";
    return text;
}

} // namespace

const std::span<const NXMLEntities::Entity> NXMLEntities::kLibraryEntities(kEntityTable);

struct NXMLEntities::Lookup {
    bool flags[256] = {};
    NString replacements[256];
};

NXMLEntities::NXMLEntities() noexcept : entities_(kLibraryEntities) {}

NXMLEntities::NXMLEntities(std::span<const Entity> entities) noexcept : entities_(entities) {}

NXMLEntities::~NXMLEntities() = default;

NString NXMLEntities::Decode(const NString& text) const {
    if (text.Find(u'&') < 0)
        return text;
    return text.VisitText([this, &text](const auto* units, int32_t length) {
        NString out;
        out.ReserveUnique(length + 1);
        // Units from here on are not yet copied to the output; they are appended in one piece when
        // a reference is found and once more at the end.
        int32_t pending = 0;
        for (int32_t index = 0; index < length; ++index) {
            if (NCodeUnit(units[index]) != u'&')
                continue;
            for (const Entity& entity : entities_) {
                const int32_t nameLength = static_cast<int32_t>(std::strlen(entity.name));
                // For "&lt;" at index 0 the name has 2 units, so the semicolon must stand at 3.
                // Checking it first also ensures that the whole name lies inside the text before
                // it is compared.
                const int32_t semicolon = index + 1 + nameLength;
                if (semicolon >= length || NCodeUnit(units[semicolon]) != u';' ||
                    NCompareNoCase(text, index + 1, NString(entity.name), 0, nameLength) != 0)
                    continue;
                NAppendUnits(out, units + pending, index - pending);
                out.AppendRepeated(entity.character, 1);
                pending = semicolon + 1;
                index = semicolon;
                break;
            }
        }
        NAppendUnits(out, units + pending, length - pending);
        return out;
    });
}

NString NXMLEntities::Encode(const NString& text) const {
    if (lookup_ == nullptr) {
        NString out = text;
        for (const Entity& entity : entities_)
            out.ReplaceCharacter(entity.character, Reference(entity));
        return out;
    }
    return text.VisitText([this, &text](const auto* units, int32_t length) {
        int32_t index = 0;
        // The range test must come before the array access, as the table has slots for codes 0-255
        // only.
        auto flagged = [this](char16_t unit) { return unit < 256 && lookup_->flags[unit]; };
        while (index < length && !flagged(NCodeUnit(units[index])))
            ++index;
        if (index == length)
            return text;
        NString out;
        out.ReserveUnique(length + 16);
        NAppendUnits(out, units, index);
        int32_t pending = index;
        for (; index < length; ++index) {
            const char16_t unit = NCodeUnit(units[index]);
            if (!flagged(unit))
                continue;
            NAppendUnits(out, units + pending, index - pending);
            out += lookup_->replacements[unit];
            pending = index + 1;
        }
        NAppendUnits(out, units + pending, length - pending);
        return out;
    });
}

void NXMLEntities::BuildLookup() {
    auto lookup = std::make_unique<Lookup>();
    for (const Entity& entity : entities_) {
        if (entity.character < 256) {
            lookup->flags[entity.character] = true;
            lookup->replacements[entity.character] = Reference(entity);
        }
    }
    // The new table is complete before it takes the place of the old one, so a failed allocation
    // leaves the old one in use.
    lookup_ = std::move(lookup);
}

void NXMLEntities::ReleaseLookup() noexcept {
    lookup_.reset();
}
