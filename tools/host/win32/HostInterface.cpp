#include "HostEntries.h"

#include <stdexcept>

namespace nthost {
namespace {

/// The argument block of the maker's own interface, declared here on its own: four slots of a kind
/// and a pointer-sized value. This host sends plain values only.
struct CallArgs {
    struct Slot {
        int32_t kind;
        intptr_t value;
    };
    Slot slots[4];
};
static_assert(sizeof(CallArgs) == 8 * sizeof(intptr_t));

constexpr int32_t kPlain = 1;

/// The musical position handed to the effect with every block: the transport is stopped and nothing is
/// known of it.
struct Transport {
    double tempo = -1.0;
    double position = -1.0;
    double barStart = -1.0;
    int32_t timeSignatureNumerator = -1;
    int32_t timeSignatureDenominator = -1;
};
static_assert(sizeof(Transport) == 32);

using InterfaceFunction = intptr_t (*)(intptr_t plugin, intptr_t command, CallArgs* args);
using HostCallback = intptr_t (*)(intptr_t userData, intptr_t request, CallArgs* args);

/// Commands of the effect interface.
enum Command : intptr_t {
    kConnect = 0,
    kDelete = 1,
    kDescribe = 2,
    kAttached = 3,
    kInitProcessing = 100,
    kProcess = 101,
    kLatency = 103,
};

CallArgs Plain(intptr_t a0 = 0, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0) noexcept {
    return {{{kPlain, a0}, {kPlain, a1}, {kPlain, a2}, {kPlain, a3}}};
}

/// The effect's requests of its host; this host handles none (every one answers 0, as an effect host
/// without handlers does).
intptr_t Answer(intptr_t, intptr_t request, CallArgs*) {
    return request >= 1 && request <= 7 ? 0 : -1;
}

/// The bare effect, without the plug-in framework around it: no parameters for hosts, no state, no
/// automation. It serves a host of the maker's own, which reads the effect's own records.
class InterfaceEffect final : public Effect {
public:
    explicit InterfaceEffect(const Library& library) : Effect(Entry::Interface) {
        function_ = library.Require<InterfaceFunction>("NPlotShaperAudioEffectPluginInterface",
                                                       "the maker's own interface");
        CallArgs connect = Plain(0, reinterpret_cast<intptr_t>(&Answer));
        handle_ = function_(0, kConnect, &connect);
        if (handle_ == 0 || handle_ == -1)
            throw std::runtime_error(library.Path() + ": the interface function made no effect");
        if (Call(kDescribe) == 0) {
            Call(kDelete);
            throw std::runtime_error(library.Path() + ": the effect describes no parameters");
        }
        Call(kAttached);
    }

    ~InterfaceEffect() override { Call(kDelete); }

    std::string Describe() override { return "the bare equalizer effect through the maker's own interface"; }

    int ParameterCount() override { throw Unavailable("parameters"); }
    double GetParameter(int) override { throw Unavailable("parameters"); }
    void SetParameter(int, double) override { throw Unavailable("parameters"); }
    void SendMidi(const std::array<uint8_t, 3>&) override { throw Unavailable("MIDI"); }
    std::vector<uint8_t> GetState() override { throw Unavailable("state"); }
    bool SetState(std::span<const uint8_t>) override { throw Unavailable("state"); }
    // Its editor goes into containers of the maker's own hosts, not into a host's window.
    bool HasEditor() override { return false; }
    EditorSize GetEditorSize() override { throw Unavailable("a host window editor"); }
    bool OpenEditor(void*) override { throw Unavailable("a host window editor"); }
    void CloseEditor(bool) override { throw Unavailable("a host window editor"); }
    void IdleEditor() override { throw Unavailable("a host window editor"); }
    bool ForwardKey(bool, char16_t, int, bool) override { throw Unavailable("a host window editor"); }
    EditorSize ResizeEditor(EditorSize) override { throw Unavailable("a host window editor"); }

    void Start(double rate, int) override {
        rate_ = rate;
        if (Call(kInitProcessing, 2, reinterpret_cast<intptr_t>(&rate_)) < 0)
            throw std::runtime_error("the effect refused to set up processing");
    }

    int Latency() override { return int(Call(kLatency)); }

    void Process(float* const* inputs, float* const* outputs, int frames) override {
        Call(kProcess, reinterpret_cast<intptr_t>(&transport_), reinterpret_cast<intptr_t>(inputs),
             reinterpret_cast<intptr_t>(outputs), frames);
    }

    void Stop() override {}

private:
    static std::runtime_error Unavailable(const char* what) {
        return std::runtime_error(std::string("the maker's own interface offers this host no ") + what +
                                  ": the effect keeps them in the library's own objects");
    }

    intptr_t Call(intptr_t command, intptr_t a0 = 0, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0) {
        CallArgs args = Plain(a0, a1, a2, a3);
        return function_(handle_, command, &args);
    }

    InterfaceFunction function_ = nullptr;
    intptr_t handle_ = 0;
    double rate_ = 44100.0;
    Transport transport_;
};

} // namespace

std::unique_ptr<Effect> OpenVst2Effect(const Library& library);
std::unique_ptr<Effect> OpenVst3Effect(const Library& library);

std::unique_ptr<Effect> OpenEffect(const Library& library, Entry entry) {
    switch (entry) {
    case Entry::Vst2:
        return OpenVst2Effect(library);
    case Entry::Vst3:
        return OpenVst3Effect(library);
    default:
        return std::make_unique<InterfaceEffect>(library);
    }
}

} // namespace nthost
