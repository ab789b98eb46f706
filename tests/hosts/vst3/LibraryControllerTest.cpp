// The library itself, loaded from its file and made through its `GetPluginFactory` export as a VST 3 host
// makes it: what a host reads back after setting values, storing and loading states, and after the
// plug-in changed values itself. The library has globals of its own, apart from this program's.

#ifdef NT_LIBRARY_FROM_TESTS

#include "VST3TestHost.h"

#include "hosts/vst3/NAudioPluginVST3Factory.h"
#include "platform/NPlatformLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vst3test;

/// One instance made by the library's factory, as component and controller, initialised.
class Instance {
public:
    explicit Instance(vst3::IPluginFactory& factory) {
        void* object = nullptr;
        if (factory.createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object) !=
                vst3::kResultOk ||
            object == nullptr)
            return;
        component_ = static_cast<vst3::IComponent*>(object);
        object = nullptr;
        if (component_->queryInterface(vst3::IEditController::iid.Data(), &object) == vst3::kResultOk)
            controller_ = static_cast<vst3::IEditController*>(object);
        object = nullptr;
        if (component_->queryInterface(vst3::IAudioProcessor::iid.Data(), &object) == vst3::kResultOk)
            processor_ = static_cast<vst3::IAudioProcessor*>(object);
        if (controller_ != nullptr && processor_ != nullptr)
            component_->initialize(&application_);
    }
    ~Instance() {
        if (component_ == nullptr)
            return;
        component_->terminate();
        for (vst3::FUnknown* part :
             {static_cast<vst3::FUnknown*>(processor_), static_cast<vst3::FUnknown*>(controller_)})
            if (part != nullptr)
                part->release();
        component_->release();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool IsMade() const noexcept { return controller_ != nullptr && processor_ != nullptr; }
    vst3::IComponent& Component() const noexcept { return *component_; }
    vst3::IEditController& Controller() const noexcept { return *controller_; }
    vst3::IAudioProcessor& Processor() const noexcept { return *processor_; }

    /// The ids of every listed parameter, in list order.
    std::vector<vst3::ParamID> Ids() const {
        std::vector<vst3::ParamID> ids;
        vst3::ParameterInfo info{};
        for (int32_t i = 0; controller_->getParameterInfo(i, info) == vst3::kResultTrue; ++i)
            ids.push_back(info.id);
        return ids;
    }
    /// The ids of the plug-in's own parameters (below the bypass and the controllers).
    std::vector<vst3::ParamID> PluginIds() const {
        std::vector<vst3::ParamID> ids = Ids();
        std::erase_if(ids,
                      [](vst3::ParamID id) { return id >= NAudioPluginVST3Adapter::kFirstControllerId; });
        return ids;
    }
    std::u16string Title(vst3::ParamID id) const {
        vst3::ParameterInfo info{};
        for (int32_t i = 0; controller_->getParameterInfo(i, info) == vst3::kResultTrue; ++i)
            if (info.id == id)
                return info.title;
        return {};
    }
    std::vector<uint8_t> State() const {
        MemoryStream stream;
        EXPECT_EQ(component_->getState(&stream), vst3::kResultOk);
        return stream.bytes;
    }
    void Load(const std::vector<uint8_t>& state) const {
        MemoryStream stream;
        stream.bytes = state;
        EXPECT_EQ(component_->setState(&stream), vst3::kResultOk);
    }
    /// Every value the controller answers for `ids`.
    std::vector<double> Read(const std::vector<vst3::ParamID>& ids) const {
        std::vector<double> values;
        for (vst3::ParamID id : ids)
            values.push_back(controller_->getParamNormalized(id));
        return values;
    }
    /// A block of `frames` of silence, with the parameter changes and events given.
    void ProcessBlock(ParameterChanges* changes = nullptr, EventList* events = nullptr,
                      int32_t frames = 256) const {
        StereoBlock block(frames);
        block.data.inputParameterChanges = changes;
        block.data.inputEvents = events;
        processor_->process(block.data);
    }

private:
    HostApplication application_;
    vst3::IComponent* component_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
};

/// A value in 0 ... 1 for each parameter, different from parameter to parameter, that the plug-in can
/// hold as it is: the value of the display text of a spread value (a stepped parameter's step, a number
/// as shown).
double HeldValue(const Instance& instance, vst3::ParamID id, int spread) {
    const double wanted = (spread * 37 % 101) / 100.0;
    vst3::String128 text = {};
    double value = wanted;
    if (instance.Controller().getParamStringByValue(id, wanted, text) != vst3::kResultOk ||
        instance.Controller().getParamValueByString(id, text, value) != vst3::kResultOk)
        return wanted;
    return value;
}

class TheLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string path = NT_LIBRARY_FROM_TESTS;
        const auto program = nt::platform::ModulePath(nt::platform::MainModule());
        ASSERT_TRUE(program) << "no path of the test program";
        const std::u16string& own = program.Value();
        std::u16string folder = own.substr(0, own.find_last_of(u"\\/") + 1);
        library_ = new nt::platform::Library;
        ASSERT_TRUE(library_->Load(folder + std::u16string(path.begin(), path.end())))
            << "cannot load " << path;
        using Start = bool (*)();
        if (auto start = library_->FindFunction<Start>("InitDll")) {
            ASSERT_TRUE(start());
        }
        using GetFactory = vst3::IPluginFactory*(NT_VST3_CALL*)();
        const auto getFactory = library_->FindFunction<GetFactory>("GetPluginFactory");
        ASSERT_NE(getFactory, nullptr);
        factory_ = getFactory();
        ASSERT_NE(factory_, nullptr);
    }
    static void TearDownTestSuite() {
        if (factory_ != nullptr)
            factory_->release();
        factory_ = nullptr;
        using Exit = bool (*)();
        if (library_ != nullptr) {
            if (auto exit = library_->FindFunction<Exit>("ExitDll"))
                exit();
        }
        delete library_;
        library_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(factory_, nullptr);
        made_[0] = std::make_unique<Instance>(*factory_);
        made_[1] = std::make_unique<Instance>(*factory_);
        ASSERT_TRUE(made_[0]->IsMade() && made_[1]->IsMade());
        ids = first().PluginIds();
        ASSERT_GT(ids.size(), 100u);
    }
    void TearDown() override {
        made_[0].reset();
        made_[1].reset();
    }

    Instance& first() { return *made_[0]; }
    Instance& second() { return *made_[1]; }

    static nt::platform::Library* library_;
    static vst3::IPluginFactory* factory_;

    std::unique_ptr<Instance> made_[2];
    std::vector<vst3::ParamID> ids;
};
nt::platform::Library* TheLibrary::library_ = nullptr;
vst3::IPluginFactory* TheLibrary::factory_ = nullptr;

TEST_F(TheLibrary, AHostThatNeverProcessesReadsBackWhatItSet) {
    int spread = 1;
    for (vst3::ParamID id : first().Ids()) {
        const double value = (spread++ * 37 % 101) / 100.0;
        ASSERT_EQ(first().Controller().setParamNormalized(id, value), vst3::kResultTrue) << id;
        const double expected =
            id >= NAudioPluginVST3Adapter::kFirstControllerId && id != NAudioPluginVST3Adapter::kBypassId
                ? 0.0
                : value;
        EXPECT_EQ(first().Controller().getParamNormalized(id), expected) << id;
    }
    for (const double bypass : {1.0, 0.0}) {
        first().Controller().setParamNormalized(NAudioPluginVST3Adapter::kBypassId, bypass);
        EXPECT_EQ(first().Controller().getParamNormalized(NAudioPluginVST3Adapter::kBypassId), bypass);
    }
}

TEST_F(TheLibrary, TheStateOfAHostThatNeverProcessesHoldsWhatItSetAsABlockWouldDeliverIt) {
    // The plug-in's own parameters, but for the preset triggers: a step would change every other value,
    // as the plug-in's own change.
    ParameterChanges delivered;
    std::vector<vst3::ParamID> set;
    std::vector<double> values;
    int spread = 1;
    for (vst3::ParamID id : ids) {
        if (first().Title(id).starts_with(u"Preset trigger"))
            continue;
        set.push_back(id);
        values.push_back(HeldValue(first(), id, spread++));
        ASSERT_EQ(first().Controller().setParamNormalized(id, values.back()), vst3::kResultTrue);
        delivered.Add(id, {values.back()});
    }
    ASSERT_EQ(set.size(), ids.size() - 2);
    first().Controller().setParamNormalized(NAudioPluginVST3Adapter::kBypassId, 1.0);
    delivered.Add(NAudioPluginVST3Adapter::kBypassId, {1.0});
    EXPECT_EQ(first().Read(set), values);

    const std::vector<uint8_t> state = first().State();
    const std::vector<double> stored = first().Read(set);
    EXPECT_EQ(first().State(), state);

    // The same values delivered by a host that processes (in a block of no samples, which hands them over
    // and does nothing else) make the same state. Some take no effect in the plug-in (points beyond the
    // curve's, settings of a controller that is off), so the values loaded are the plug-in's, not all of
    // those set.
    second().ProcessBlock(&delivered, nullptr, 0);
    const std::vector<uint8_t> processed = second().State();
    EXPECT_EQ(processed, state);
    Instance fresh(*factory_);
    fresh.Load(processed);
    const std::vector<double> plugins = fresh.Read(set);
    Instance other(*factory_);
    other.Load(state);
    const std::vector<double> read = other.Read(set);
    for (size_t i = 0; i < set.size(); ++i)
        EXPECT_NEAR(read[i], plugins[i], 1e-9) << "id " << set[i];

    // Once stored, the instance reads back what its state holds: exactly the value set where the plug-in
    // takes it, the plug-in's own value where it holds another. The settings of a MIDI controller or note
    // controller that is off are the exception: the plug-in keeps and reads them as set, but its state
    // leaves them out, so a load brings their defaults.
    size_t untaken = 0;
    size_t leftOut = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "id " << set[i]);
        if (std::fabs(read[i] - values[i]) <= 1e-9) {
            EXPECT_EQ(stored[i], values[i]);
        } else if (first().Title(set[i]).starts_with(u"MIDI ")) {
            EXPECT_EQ(stored[i], values[i]);
            ++leftOut;
        } else {
            EXPECT_NEAR(stored[i], read[i], 1e-9);
            ++untaken;
        }
    }
    EXPECT_GT(untaken, 0u) << "no value set that the plug-in holds otherwise";
    EXPECT_GT(leftOut, 0u) << "no controller that is off";

    // Loaded back, the settings that the plug-in takes read as set.
    constexpr vst3::ParamID kRange = 0;
    constexpr vst3::ParamID kQuality = 3;
    for (const Instance* loaded : {&other, &first()}) {
        if (loaded == &first())
            first().Load(state);
        for (vst3::ParamID id = kRange; id <= kQuality; ++id)
            EXPECT_NEAR(loaded->Controller().getParamNormalized(id), values[id], 1e-9) << id;
        EXPECT_EQ(loaded->Controller().getParamNormalized(NAudioPluginVST3Adapter::kBypassId), 1.0);
    }
}

TEST_F(TheLibrary, AStateLoadRefreshesEveryValueTheHostSet) {
    const std::vector<double> defaults = second().Read(ids);
    const std::vector<uint8_t> state = second().State();
    int spread = 3;
    for (vst3::ParamID id : ids)
        first().Controller().setParamNormalized(id, (spread++ * 37 % 101) / 100.0);
    first().Controller().setParamNormalized(NAudioPluginVST3Adapter::kBypassId, 1.0);
    first().Load(state);
    const std::vector<double> read = first().Read(ids);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_NEAR(read[i], defaults[i], 1e-6) << "id " << ids[i];
    EXPECT_EQ(first().Controller().getParamNormalized(NAudioPluginVST3Adapter::kBypassId), 0.0);
}

TEST_F(TheLibrary, AProgramChangeOfThePluginsOwnRefreshesTheValuesTheHostSet) {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 256, 44100.0};
    ASSERT_EQ(first().Processor().setupProcessing(setup), vst3::kResultOk);
    ASSERT_EQ(first().Component().setActive(true), vst3::kResultOk);
    constexpr vst3::ParamID kGain = 1;
    const double initial = first().Controller().getParamNormalized(kGain);
    ParameterChanges gain; // Gain +12 dB in slot A, delivered
    gain.Add(kGain, {0.75});
    first().ProcessBlock(&gain);
    first().Controller().setParamNormalized(kGain, 0.6); // set on the controller only
    EXPECT_EQ(first().Controller().getParamNormalized(kGain), 0.6);

    // Program 10 selects slot C, which is still as the instance began. The block only carries the change:
    // the plug-in's worker switches after it, off the audio thread, so the host keeps processing blocks, as
    // it would, until the switch shows (two seconds at most).
    const uint8_t program[3] = {0xC0, 10, 0};
    EventList events;
    vst3::Event event{};
    event.type = vst3::Event::kDataEvent;
    event.data = {sizeof program, vst3::DataEvent::kMidiSysEx, program};
    events.events.push_back(event);
    first().ProcessBlock(nullptr, &events);
    for (int wait = 0; wait < 200 && first().Controller().getParamNormalized(kGain) != initial; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        first().ProcessBlock();
    }
    EXPECT_DOUBLE_EQ(first().Controller().getParamNormalized(kGain), initial);
    EXPECT_NE(initial, 0.6);
    ASSERT_EQ(first().Component().setActive(false), vst3::kResultOk);
}

} // namespace

#endif
