#include "gui/widgets/NModelListItems.h"

#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/params/NParameterBase.h"

namespace {

bool IsEntry(int32_t index) noexcept {
    return index >= 0 && index < NMIDIControllerSet::kEntries;
}

} // namespace

template <NControllerTable Table>
NParameterDeclaration* NControllerListBoxItemT<Table>::FindEnabled() const noexcept {
    if (!IsEntry(index))
        return nullptr;
    NMIDIControllerSet& set = adapter->GetControllers();
    if constexpr (Table == NControllerTable::Controllers)
        return &set.controllers[static_cast<size_t>(index)].enabled;
    else
        return &set.noteControllers[static_cast<size_t>(index)].enabled;
}

template <NControllerTable Table> uint8_t NControllerListBoxItemT<Table>::GetCheckState() const {
    const NParameterDeclaration* enabled = FindEnabled();
    if (enabled == nullptr)
        return 0;
    // A host thread sets the parameter, and a state load exchanges the tables, under this lock.
    NSynchronizerLocker lock(adapter->GetPluginLock());
    return enabled->toggle.value ? 1 : 0;
}

template <NControllerTable Table> void NControllerListBoxItemT<Table>::SetCheckState(uint8_t state) const {
    NParameterDeclaration* enabled = FindEnabled();
    if (enabled == nullptr)
        return;
    const bool on = state != 0;
    if ((GetCheckState() != 0) == on)
        return;
    ParameterBaseCustom* parameter = enabled->customParameter;
    if (parameter == nullptr) {
        // An adapter without parameters yet (before `Initialize`) has nobody to tell.
        NSynchronizerLocker lock(adapter->GetPluginLock());
        enabled->toggle.value = on;
        return;
    }
    // The parameter set takes the plug-in lock; the host then hears of the change without it held.
    adapter->SetParameter(parameter->GetFirstIndex(), on ? 1.0 : 0.0, false);
    parameter->SendAutomation(0);
}

template <NControllerTable Table> NString NControllerListBoxItemT<Table>::GetText() const {
    if (!IsEntry(index))
        return NString();
    NString parameter;
    {
        // A state load exchanges the names under this lock.
        NSynchronizerLocker lock(adapter->GetPluginLock());
        NMIDIControllerSet& set = adapter->GetControllers();
        parameter = Table == NControllerTable::Controllers
                        ? set.controllers[static_cast<size_t>(index)].parameterName
                        : set.noteControllers[static_cast<size_t>(index)].parameterName;
    }
    if (!parameter.IsEmpty())
        return NIntToString(index + 1) + ". " + parameter;
    if constexpr (Table == NControllerTable::Controllers)
        return NMIDIControllerSet::GetControllerName(index);
    else
        return NMIDIControllerSet::GetNoteControllerName(index);
}

template <NControllerTable Table> NContentRef NControllerListBoxItemT<Table>::GetContent() const {
    return NMakeTextContent(GetText());
}

template struct NControllerListBoxItemT<NControllerTable::Controllers>;
template struct NControllerListBoxItemT<NControllerTable::NoteControllers>;
