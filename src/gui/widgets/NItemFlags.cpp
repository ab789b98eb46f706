/*
 * Overlays the attributes present on a description element onto an item's feature byte, starting
 * from the caller's flags.
 */
#include "gui/widgets/NItemFlags.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NDescriptionAttributes.h"

namespace {

uint8_t WithBit(uint8_t flags, uint8_t bit, bool on) noexcept {
    return static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
}

} // namespace

uint8_t NReadItemFlagsFromXml(const NXMLItem& element, uint8_t flags, const char* kindName, uint8_t kindBit) {
    int64_t check = 0;
    // Only the two low bits count and the other flags stay: "check" 5 on flags 0x24 gives 5 & 3 =
    // 1, so 0x25.
    if (NReadDescriptionInteger(element, "check", check, INT64_MIN, INT64_MAX))
        flags = static_cast<uint8_t>((flags & ~NItemFlags::kCheckState) | (check & NItemFlags::kCheckState));
    const struct {
        const char* name;
        uint8_t bit;
    } switches[] = {
        {"hascheckbox", NItemFlags::kHasCheckBox}, {"enabled", NItemFlags::kEnabled}, {kindName, kindBit}};
    for (const auto& [name, bit] : switches) {
        bool on = false;
        if (NReadDescriptionBool(element, name, on))
            flags = WithBit(flags, bit, on);
    }
    return flags;
}
