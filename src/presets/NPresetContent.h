#pragma once

#include "presets/NPresetNamePrompt.h"

#include <cstdint>

class NObject;
class NXMLItem;

// How a preset manager moves a preset between an item and its managed object. Each policy has
//   static bool Load(X&, NXMLItem& plainPreset, NObject* parent)   false when the preset was not applied
//   static bool Store(X&, NXMLItem& preset, int32_t presetCount, NObject* parent, bool keepName)
//                                                                    false when nothing was stored
// and, when it has something to do once a load succeeded that must not run under the manager's preset
// lock (telling a host of the new values),
//   static void Loaded(X&)
// and likewise once a load was declined or threw (telling a host of what the attempt restored),
//   static void Declined(X&)
// The item handed to Load is a temporary in plain form: a class must not keep it.

/// Classes with preset operations of their own: `LoadPreset(item, parent)` and
/// `StoreNewPreset(item, presetCount, parent, keepName)`, and `PresetLoaded()` and `PresetDeclined()` where
/// they have them.
template <class X> struct NPresetContent {
    static bool Load(X& object, NXMLItem& item, NObject* parent) { return object.LoadPreset(item, parent); }
    static void Loaded(X& object) {
        if constexpr (requires { object.PresetLoaded(); })
            object.PresetLoaded();
    }
    static void Declined(X& object) {
        if constexpr (requires { object.PresetDeclined(); })
            object.PresetDeclined();
    }
    static bool Store(X& object, NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
        return object.StoreNewPreset(item, presetCount, parent, keepName);
    }
};

/// Classes that keep their settings as XML through `SaveToXML(item)` and `LoadFromXML(item)`, shown by
/// name (the signal generator). A load always counts as applied; the name is asked for unless kept.
template <class X> struct NSettingsPresetContent {
    static bool Load(X& object, NXMLItem& item, NObject*) {
        object.LoadFromXML(item);
        return true;
    }
    static bool Store(X& object, NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
        return NPromptNewPresetName(item, presetCount, parent, keepName) && object.SaveToXML(item);
    }
};

/// Owners of an envelope, shown by picture: the free functions `NLoadEnvelopePreset(owner, item)` and
/// `NStoreEnvelopePreset(owner, item)` of the envelope's layer, found by argument-dependent look-up.
/// Never asks for a name.
template <class X> struct NEnvelopePresetContent {
    static bool Load(X& owner, NXMLItem& item, NObject*) { return NLoadEnvelopePreset(owner, item); }
    static bool Store(X& owner, NXMLItem& item, int32_t, NObject*, bool) {
        return NStoreEnvelopePreset(owner, item);
    }
};

/// Owners of an envelope, shown by name (the analyser's weighting curve): asks for the name unless kept,
/// then stores and loads the curve as `NEnvelopePresetContent` does. The name is one more attribute beside
/// the curve's, so presets stored without one still load.
template <class X> struct NNamedEnvelopePresetContent {
    static bool Load(X& owner, NXMLItem& item, NObject* parent) {
        return NEnvelopePresetContent<X>::Load(owner, item, parent);
    }
    static bool Store(X& owner, NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
        return NPromptNewPresetName(item, presetCount, parent, keepName) &&
               NEnvelopePresetContent<X>::Store(owner, item, presetCount, parent, keepName);
    }
};
