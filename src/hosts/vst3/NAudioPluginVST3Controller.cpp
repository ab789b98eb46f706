// The edit controller's side of the VST 3 adapter and the plug-in's callbacks to the host.

#include "hosts/vst3/NAudioPluginVST3Adapter.h"

#include "foundation/NException.h"
#include "hosts/common/NHostText.h"
#include "plugin/audio/NAudioPlugin.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace {

/// Units in the host's text fields.
constexpr int32_t kTextUnits = 128;
/// Controller values as 7-bit MIDI data.
constexpr double kControllerSteps = 127.0;

constexpr uint8_t kNoteOffStatus = 0x80;
constexpr uint8_t kNoteOnStatus = 0x90;

/// The host's zero-terminated text, read within its field.
NString ReadHostText(const vst3::TChar* text) {
    // The buffer is zeroed and one unit longer than the loop can fill, so a text that uses all 128
    // units without a terminator still ends in a zero before it becomes an NString.
    vst3::TChar copy[kTextUnits + 1] = {};
    for (int32_t i = 0; i < kTextUnits && text[i] != 0; ++i)
        copy[i] = text[i];
    return NString(copy);
}

/// The decimal number that `text` starts with (blanks aside), NaN when it starts with none.
double ReadNumber(const NString& text) {
    // The first character decides whether there is a number at all. "abc" or a blank text gives
    // NaN, which the caller answers with `kResultFalse`, so it cannot pass for a real value; " 64
    // Hz" starts with a digit and goes on to the conversion.
    const NString trimmed = text.Trimmed();
    const char16_t first = trimmed.GetLength() > 0 ? trimmed[0] : u'\0';
    const bool number = (first >= u'0' && first <= u'9') || first == u'-' || first == u'+' || first == u'.';
    return number ? trimmed.ToDouble() : std::nan("");
}

} // namespace

// Ids and list positions agree only for the plug-in's own parameters. With 10 of them, the bypass
// stands at position 10 and the controllers at 11 ... 140, 141 entries in all, while their ids are
// 32767 and 10000 ... 10129.
void NAudioPluginVST3Adapter::BuildParameterList() {
    NAudioPlugin& plugin = *plugin_;
    parameters_.Clear();
    pluginParameterCount_ = plugin.GetParameterCount();
    for (int32_t index = 0; index < pluginParameterCount_; ++index) {
        const bool isSwitch = plugin.GetParameterType(index) == static_cast<int32_t>(NParameterType::Switch);
        // In VST 3 a step count of 1 means a two-state switch and 0 a continuous value, so every
        // type other than Switch is listed as continuous.
        parameters_.Add(static_cast<vst3::ParamID>(index), plugin.GetParameterID(index), isSwitch ? 1 : 0,
                        plugin.GetParameterDefaultValue(index), vst3::ParameterInfo::kCanAutomate);
    }
    parameters_.Add(kBypassId, NString("Bypass"), 1, 0.0,
                    vst3::ParameterInfo::kCanAutomate | vst3::ParameterInfo::kIsBypass);
    // Names count from 1 but ids from 0: controller 0 has id 10000 and reads "Controller 1", pitch
    // bend has id 10129 and reads "Controller 130". The flags are 0, so hosts are not offered
    // these for automation.
    for (int32_t controller = 0; controller < kControllerCount; ++controller)
        parameters_.Add(kFirstControllerId + static_cast<vst3::ParamID>(controller),
                        NString::Format("Controller %d", static_cast<int>(controller + 1)), 0, 0.0, 0);
    // Sized after the last `Add`, because entries are looked up by list position. Changes still
    // waiting from an earlier list are dropped with it.
    pending_.assign(static_cast<size_t>(parameters_.GetCount()), PendingChange{});
    anyPending_ = false;
}

// Both limits must hold: the count from when the list was built and the plug-in's count now.
// Before the first list the stored count is 0, so no id passes.
bool NAudioPluginVST3Adapter::IsPluginParameter(vst3::ParamID id) const noexcept {
    return id < static_cast<vst3::ParamID>(pluginParameterCount_) &&
           id < static_cast<vst3::ParamID>(plugin_->GetParameterCount());
}

// IEditController.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setComponentState(vst3::IBStream* state) {
    if (state == nullptr)
        return vst3::kInvalidArgument;
    // The component is this object and has loaded the state already: the controller only stops answering
    // what the host set before.
    RefreshControllerValues();
    return vst3::kResultOk;
}

int32_t NT_VST3_CALL NAudioPluginVST3Adapter::getParameterCount() {
    return parameters_.GetCount();
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getParameterInfo(int32_t index,
                                                                     vst3::ParameterInfo& info) {
    return parameters_.GetInfo(index, info) ? vst3::kResultTrue : vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getParamStringByValue(vst3::ParamID id,
                                                                          vst3::ParamValue valueNormalized,
                                                                          vst3::String128 text) {
    const auto value = NHostNormalizedValue(valueNormalized);
    if (text == nullptr || !value || parameters_.Find(id) < 0)
        return vst3::kInvalidArgument;
    return NCatchAllResult("NAudioPluginVST3Adapter::getParamStringByValue", vst3::kInternalError, [&] {
        // Stays empty for a listed id that no branch below handles, such as a plug-in parameter
        // beyond the plug-in's present count; the host then gets an empty text and `kResultOk`.
        NString shown;
        // The bypass must be tested first: its id, 32767, also lies above `kFirstControllerId` and
        // would otherwise be shown as a controller. Exactly 0.5 counts as "Off". For a controller,
        // 0.5 gives 63.5 and is shown as 64.
        if (id == kBypassId)
            shown = NString(*value > 0.5 ? "On" : "Off");
        else if (id >= kFirstControllerId)
            shown = NString::Format("%d", static_cast<int>(std::lround(*value * kControllerSteps)));
        else if (IsPluginParameter(id))
            shown = plugin_->GetParameterValueNameFrom01(static_cast<int32_t>(id), *value);
        NCopyHostText(text, kTextUnits, shown);
        return vst3::kResultOk;
    });
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getParamValueByString(vst3::ParamID id, vst3::TChar* text,
                                                                          vst3::ParamValue& valueNormalized) {
    if (text == nullptr || parameters_.Find(id) < 0)
        return vst3::kInvalidArgument;
    return NCatchAllResult("NAudioPluginVST3Adapter::getParamValueByString", vst3::kInternalError, [&] {
        const NString given = ReadHostText(text);
        // NaN stands for "no value yet": an id that no branch handles ends as `kResultFalse`, like
        // a text without a number.
        double value = std::nan("");
        if (id == kBypassId) {
            const NString word = given.Trimmed().ToLower();
            // The words match in any case and with blanks around them. A number is taken too and
            // is not rounded to a state, so "0.7" gives 0.7.
            value = word == NString("on") ? 1.0 : word == NString("off") ? 0.0 : ReadNumber(given);
        } else if (id >= kFirstControllerId) {
            // "64" gives 64 / 127, about 0.504, which is shown as 64 again; "200" gives about 1.57
            // and is limited to 1 below. NaN passes through the division unchanged.
            value = ReadNumber(given) / kControllerSteps;
        } else if (IsPluginParameter(id)) {
            value = plugin_->ParseParameterValueName(static_cast<int32_t>(id), given);
        }
        const auto normalized = NHostNormalizedValue(value);
        if (!normalized)
            return vst3::kResultFalse;
        // Written only on success, so the host's variable keeps its old content whenever the call
        // fails.
        valueNormalized = *normalized;
        return vst3::kResultOk;
    });
}

vst3::ParamValue NT_VST3_CALL
NAudioPluginVST3Adapter::normalizedParamToPlain(vst3::ParamID, vst3::ParamValue valueNormalized) {
    return valueNormalized;
}

vst3::ParamValue NT_VST3_CALL NAudioPluginVST3Adapter::plainParamToNormalized(vst3::ParamID,
                                                                              vst3::ParamValue plainValue) {
    return plainValue;
}

vst3::ParamValue NT_VST3_CALL NAudioPluginVST3Adapter::getParamNormalized(vst3::ParamID id) {
    return NCatchAllResult("NAudioPluginVST3Adapter::getParamNormalized", 0.0, [&] {
        const bool bypass = id == kBypassId;
        // Controllers leave here, before the kept values are looked up, so they read 0 even after
        // the host has set one.
        if (!bypass && !IsPluginParameter(id))
            return 0.0;
        if (const std::optional<double> kept = parameters_.GetKept(id))
            return *kept;
        if (bypass)
            return plugin_->IsBypassed() ? 1.0 : 0.0;
        return plugin_->GetParameter(static_cast<int32_t>(id));
    });
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setParamNormalized(vst3::ParamID id,
                                                                       vst3::ParamValue value) {
    return parameters_.SetNormalized(id, value) ? vst3::kResultTrue : vst3::kResultFalse;
}

void NAudioPluginVST3Adapter::RefreshControllerValues() noexcept {
    parameters_.ForgetAll();
}

// The order of the two passes matters: comparing before delivering would forget values merely
// because the plug-in had not received them yet.
void NAudioPluginVST3Adapter::DeliverControllerValues() {
    NAudioPlugin& plugin = *plugin_;
    // Controller ids match neither branch, so a value waiting for one is taken from the list
    // without reaching the plug-in.
    parameters_.TakeUndelivered([&](vst3::ParamID id, double value) {
        if (id == kBypassId)
            plugin.SetBypass(value > 0.5);
        else if (IsPluginParameter(id))
            plugin.SetParameterIfChanged(static_cast<int32_t>(id), value, false);
    });
    // The state holds what the plug-in holds, so the controller answers that wherever the two differ.
    parameters_.ForgetIf([&](vst3::ParamID id, double kept) {
        // For a bypass set to 0.7 the plug-in is switched on and holds 1.0; the difference of 0.3
        // is then measured against the threshold, and if it is larger the controller answers 1.0
        // from now on.
        double held = 0.0;
        if (id == kBypassId)
            held = plugin.IsBypassed() ? 1.0 : 0.0;
        else if (IsPluginParameter(id))
            held = plugin.GetParameter(static_cast<int32_t>(id));
        else
            return false;
        return std::fabs(kept - held) > NAudioPlugin::kParameterChangeThreshold;
    });
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setComponentHandler(vst3::IComponentHandler* handler) {
    vst3::IComponentHandler* previous = nullptr;
    {
        NSynchronizerLocker guard(handlerLock_);
        // Setting the same handler again must change nothing: the one reference held stays the
        // only one.
        if (handler == handler_)
            return vst3::kResultTrue;
        // Counted before the pointer is stored and under the lock, so `AcquireHandler` on another
        // thread never finds a handler that the adapter holds no reference to.
        if (handler != nullptr)
            handler->addRef();
        previous = std::exchange(handler_, handler);
    }
    // Released outside the lock: the host's release may call back.
    if (previous != nullptr)
        previous->release();
    return vst3::kResultTrue;
}

// IEditController2.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setKnobMode(int32_t mode) {
    constexpr int32_t kKnobModes = 3;
    return mode >= 0 && mode < kKnobModes ? vst3::kResultTrue : vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::openHelp(vst3::TBool) {
    return vst3::kResultFalse;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::openAboutBox(vst3::TBool) {
    return vst3::kResultFalse;
}

// IMidiMapping.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getMidiControllerAssignment(int32_t, int16_t,
                                                                                vst3::CtrlNumber controller,
                                                                                vst3::ParamID& id) {
    // Tested while still signed, since a negative number would turn into a huge id in the cast.
    // 129 gives 10129; 130 is refused and `id` is left alone.
    if (controller < 0 || controller >= kControllerCount)
        return vst3::kResultFalse;
    id = kFirstControllerId + static_cast<vst3::ParamID>(controller);
    return vst3::kResultTrue;
}

// The plug-in's callbacks.

vst3::IComponentHandler* NAudioPluginVST3Adapter::AcquireHandler() const noexcept {
    // Reading the pointer and adding the reference form one step under the lock; otherwise
    // `setComponentHandler` could release the handler in between. The caller must release what it
    // gets.
    NSynchronizerLocker guard(handlerLock_);
    if (handler_ != nullptr)
        handler_->addRef();
    return handler_;
}

void NAudioPluginVST3Adapter::PerformEdit(vst3::ParamID id, double value) {
    // The host is called with a reference but without the lock, so it may replace the handler from
    // within `performEdit` while this one stays alive.
    vst3::IComponentHandler* handler = AcquireHandler();
    if (handler == nullptr)
        return;
    // Releases the handler on every way out, also when an exception passes through.
    struct Release {
        vst3::IComponentHandler* handler;
        ~Release() { handler->release(); }
    } release{handler};
    // Declared after `release`, so it ends first: the report spans the whole `performEdit` call
    // and is over before the reference is given back.
    NAutomationEchoGuard::Report report(echoGuard_, static_cast<int32_t>(id));
    handler->performEdit(id, value);
}

void NAudioPluginVST3Adapter::SendAutomation(int32_t index, double value) {
    NCatchAll("NAudioPluginVST3Adapter::SendAutomation", [&] {
        if (index < 0 || !IsPluginParameter(static_cast<vst3::ParamID>(index)))
            return;
        // The plug-in has changed the value itself: from now on the controller answers the plug-in's.
        parameters_.Forget(static_cast<vst3::ParamID>(index));
        // Comes after `Forget`, so a value the host sets from within `performEdit` is kept rather
        // than wiped. 1.2 is sent as 1.0; for NaN nothing is sent, though the host's value is
        // already forgotten.
        if (const auto normalized = NHostNormalizedValue(value))
            PerformEdit(static_cast<vst3::ParamID>(index), *normalized);
    });
}

void NAudioPluginVST3Adapter::SendBypassAutomation(bool bypass) {
    NCatchAll("NAudioPluginVST3Adapter::SendBypassAutomation", [&] {
        // Forgotten before the edit for the same reason as in `SendAutomation`.
        parameters_.Forget(kBypassId);
        PerformEdit(kBypassId, bypass ? 1.0 : 0.0);
    });
}

void NAudioPluginVST3Adapter::GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) {
    NCatchAll("NAudioPluginVST3Adapter::GenerateMIDIEvent", [&] {
        // The upper four bits are the message kind, the lower four the channel: 0x93 0x3C 0x40 is
        // a note-on for channel 3, pitch 60, with velocity 64 / 127, about 0.504.
        const uint8_t kind = message[0] & 0xF0;
        if (kind != kNoteOnStatus && kind != kNoteOffStatus)
            return;
        const int16_t channel = message[0] & 0x0F;
        const int16_t pitch = message[1] & 0x7F;
        const float velocity = static_cast<float>((message[2] & 0x7F) / kControllerSteps);
        // Zeroed first, so the fields not set below, such as the bus index, are 0.
        vst3::Event event{};
        event.sampleOffset = offset;
        if (kind == kNoteOnStatus && velocity > 0.0f) {
            event.type = vst3::Event::kNoteOnEvent;
            // The last field, -1, says that the note has no id, as does the -1 in the note-off;
            // the two are matched by channel and pitch.
            event.noteOn = vst3::NoteOnEvent{channel, pitch, 0.0f, velocity, 0, -1};
        } else {
            event.type = vst3::Event::kNoteOffEvent;
            event.noteOff = vst3::NoteOffEvent{channel, pitch, velocity, -1, 0.0f};
        }
        // Also on the audio thread: the queue never grows, and what finds it full is dropped.
        events_.AppendWithin(event);
    });
}

void NAudioPluginVST3Adapter::ReportLatency() {
    NCatchAll("NAudioPluginVST3Adapter::ReportLatency", [&] {
        if (activating_)
            return;
        vst3::IComponentHandler* handler = AcquireHandler();
        if (handler == nullptr)
            return;
        // Called without the handler lock, since the host may call back into the adapter from
        // here; the reference taken above keeps the handler alive meanwhile.
        handler->restartComponent(vst3::IComponentHandler::kLatencyChanged);
        handler->release();
    });
}
