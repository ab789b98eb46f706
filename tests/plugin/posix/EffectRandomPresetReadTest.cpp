// Random settings read the libraries of the effect's own preset-backed objects (its signal generators, its
// parameters with presets of their own) while blocks go on: each library in turn is a pipe here, filled
// only once a few blocks have run while the read waits for it.

#include "../PluginLockProbe.h"
#include "../PluginTestSupport.h"
#include "PipeSupport.h"
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "presets/NPresetManagerT.h"
#include "presets/NPresetNamePrompt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;
using testsupport::Utf8;

/// A band whose presets hold a "level"; its after-load step notes whether the plug-in's locks were free.
struct Band {
    bool LoadPreset(NXMLItem& item, NObject*) {
        level = item.FindAttribute("level") != nullptr;
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
        item.SetAttribute("name", "Wide");
        item.SetAttribute("level", "3");
        return true;
    }
    void PresetLoaded() {
        ++loaded;
        if (plugin != nullptr && testsupport::LocksHeldElsewhere(*plugin))
            ++loadedUnderLock;
    }
    bool level = false;
    int loaded = 0;
    int loadedUnderLock = 0;
    NAudioPlugin* plugin = nullptr;
};

/// Writes the generators' presets: a generator's settings as stored items.
struct GeneratorWriter {
    static bool Load(NSignalGenerator&, NXMLItem&, NObject*) { return false; }
    static bool Store(NSignalGenerator&, NXMLItem& item, int32_t, NObject*, bool) {
        item.SetAttribute("name", "Smooth");
        item.SetAttribute("Mode", "Normal");
        item.SetAttribute("Smoothness", "0.5");
        return true;
    }
};

/// An effect with a gain, a signal generator that always takes a random preset, and a band parameter
/// with presets of its own.
class GeneratorEffect : public NAudioEffectPlugin {
public:
    GeneratorEffect() {
        NDeclareNumberParameter(declarations_[0], "Gain", "Gain", NString(), -24.0, 24.0, 0.0, NString(),
                                nullptr);
        NDeclareNumberParameter(declarations_[1], "Band", "Band", NString(), 0.0, 1.0, 0.5, NString(),
                                nullptr);
        auto manager = std::make_unique<NPresetManagerT<Band>>();
        manager->SetLibraryName("NTestBands");
        manager->SetManagedObject(&band);
        declarations_[1].SetOwnPresetManager(std::move(manager));
        GetInfo().declarations = declarations_.data();
        GetInfo().declarationCount = static_cast<int32_t>(declarations_.size());
        special_.kind = NSpecialParameterKind::SignalGenerator;
        special_.object = &generator;
        GetInfo().specialDeclarations = &special_;
        GetInfo().specialDeclarationCount = 1;
        latest = this;
    }

    int32_t InitProcessing(int32_t, double) override { return 0; }
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i];
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}

    /// A parameter-list rebuild that leaves the generator out.
    void DropGenerator() {
        NPluginLockGuard lock(*this);
        GetInfo().specialDeclarationCount = 0;
    }

    static inline GeneratorEffect* latest = nullptr;
    NSignalGenerator generator;
    Band band;

private:
    std::array<NParameterDeclaration, 2> declarations_;
    NSpecialParameterDeclaration special_;
};

intptr_t GeneratorEffectFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new GeneratorEffect;
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(
            static_cast<NAudioEffectPlugin*>(static_cast<GeneratorEffect*>(plugin)));
    return plugin->Dispatch(command, args);
}

class SilentHost : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t, double) override { ++automation; }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    void ReportLatency() override {}
    std::atomic<int> automation{0};
};

bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

/// A library of two presets of `manager`'s object, written afresh.
void WriteTwoPresets(NPresetManagerBase& manager) {
    const NString path = manager.GetPresetFilePath();
    if (NPathExists(path))
        NDeleteFile(path);
    ASSERT_TRUE(manager.AddPreset());
    ASSERT_TRUE(manager.AddPreset());
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The effect's adapter, processing at 48 kHz with a host, and libraries of two presets each for the
/// adapter, the generator and the band.
struct GeneratorPlugin {
    GeneratorPlugin() : effect(Make(adapter)) {
        effect.band.plugin = &adapter;
        adapter.SetHostAdapter(&host);
        adapter.SetSampleRate(48000.0);
        adapter.SetChannelCounts(2, 2);
        adapter.InitProcessing();
        generators.SetLibraryName("NSignalGenerator");
        generators.SetManagedObject(&effect.generator);
        bands.SetLibraryName("NTestBands");
        bands.SetManagedObject(&effect.band);
        NSetPresetNameDialog(NameEveryPreset);
        WriteTwoPresets(adapter.GetPresetManager());
        WriteTwoPresets(generators);
        WriteTwoPresets(bands);
        NSetPresetNameDialog(nullptr);
    }
    ~GeneratorPlugin() { adapter.SetHostAdapter(nullptr); }

    static GeneratorEffect& Make(Adapter& adapter) {
        adapter.SetSpecialParameterFactory(nullptr);
        adapter.Initialize("Generator Read", "Maker", &GeneratorEffectFunction, {550, 400});
        return *GeneratorEffect::latest;
    }

    SilentHost host;
    Adapter adapter;
    GeneratorEffect& effect;
    NPresetManagerT<NSignalGenerator, GeneratorWriter> generators;
    NPresetManagerT<Band> bands;
};

TEST(EffectRandomPresetRead, BlocksGoOnWhileTheEffectsOwnLibrariesAreRead) {
    enum class Library { Generator, Band };
    for (const Library piped : {Library::Generator, Library::Band}) {
        const char* name = piped == Library::Generator ? "generator" : "band";
        GeneratorPlugin plugin;
        Adapter& adapter = plugin.adapter;
        GeneratorEffect& effect = plugin.effect;

        const std::string path = Utf8(piped == Library::Generator ? plugin.generators.GetPresetFilePath()
                                                                  : plugin.bands.GetPresetFilePath());
        const std::string library = ReadFile(path);
        ASSERT_FALSE(library.empty()) << name;
        ASSERT_EQ(unlink(path.c_str()), 0) << name;
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << name;

        plugin.host.automation = 0;
        std::future<int32_t> mixed =
            std::async(std::launch::async, [&] { return adapter.GenerateRandomSettingsSmart(); });
        int pipe = testsupport::OpenWhenRead(path);
        EXPECT_GE(pipe, 0) << name << ": the library was not read";
        // Even so the text goes in, so that a read that comes late does not wait for ever.
        if (pipe < 0)
            pipe = open(path.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(pipe, 0) << name;
        // The read now waits for the library's text.
        const std::vector<float> in(64, 0.5f);
        std::vector<float> out(64);
        const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {out.data(), out.data()};
        const int64_t busyBefore = adapter.GetBusyBlockCount();
        for (int block = 0; block < 8; ++block)
            adapter.ProcessAudio(inputs, outputs, 64, true);
        const int64_t busy = adapter.GetBusyBlockCount() - busyBefore;
        EXPECT_TRUE(testsupport::WriteAndClose(pipe, library)) << name;
        EXPECT_EQ(mixed.get(), 2) << name;
        unlink(path.c_str());
        EXPECT_EQ(busy, 0) << name;
        // Both objects took their presets in, and the host heard of the values once.
        EXPECT_EQ(effect.generator.smoothness, 0.5) << name;
        EXPECT_TRUE(effect.band.level) << name;
        EXPECT_EQ(effect.band.loaded, 1) << name;
        EXPECT_EQ(effect.band.loadedUnderLock, 0) << name;
        EXPECT_EQ(plugin.host.automation.load(), adapter.GetParameterCount()) << name;
    }
}

// An object whose library holds only damaged compressed presets keeps its settings; the other object and
// the mixture of the plug-in's own presets are taken in all the same.
TEST(EffectRandomPresetRead, AnUnreadableLibrarySkipsOnlyItsObject) {
    enum class Library { Generator, Band };
    for (const Library damaged : {Library::Generator, Library::Band}) {
        const char* name = damaged == Library::Generator ? "generator" : "band";
        GeneratorPlugin plugin;
        Adapter& adapter = plugin.adapter;
        GeneratorEffect& effect = plugin.effect;

        const bool generatorDamaged = damaged == Library::Generator;
        const char* root = generatorDamaged ? "NSignalGenerator" : "NTestBands";
        const std::string path =
            Utf8(generatorDamaged ? plugin.generators.GetPresetFilePath() : plugin.bands.GetPresetFilePath());
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << "<" << root << R"(><preset name="A" compressed="1">0011</preset>)"
                 << R"(<preset name="B" compressed="1">ZZZZ</preset></)" << root << ">";
        }
        const double smoothnessBefore = effect.generator.smoothness;
        EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 2) << name;
        if (generatorDamaged) {
            EXPECT_EQ(effect.generator.smoothness, smoothnessBefore) << name;
            EXPECT_TRUE(effect.band.level) << name;
            EXPECT_EQ(effect.band.loaded, 1) << name;
        } else {
            EXPECT_EQ(effect.generator.smoothness, 0.5) << name;
            EXPECT_FALSE(effect.band.level) << name;
            EXPECT_EQ(effect.band.loaded, 0) << name;
        }
        EXPECT_EQ(plugin.host.automation.load(), adapter.GetParameterCount()) << name;
        unlink(path.c_str());
    }
}

// A parameter-list rebuild while the libraries are read takes the drawn objects away: the draws are
// dropped, each object keeps its settings, and the mixture of the plug-in's own presets stays loaded.
TEST(EffectRandomPresetRead, ARebuildWhileTheLibrariesAreReadDropsTheDraws) {
    GeneratorPlugin plugin;
    Adapter& adapter = plugin.adapter;
    GeneratorEffect& effect = plugin.effect;

    const std::string path = Utf8(plugin.generators.GetPresetFilePath());
    const std::string library = ReadFile(path);
    ASSERT_FALSE(library.empty());
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::future<int32_t> mixed =
        std::async(std::launch::async, [&] { return adapter.GenerateRandomSettingsSmart(); });
    int pipe = testsupport::OpenWhenRead(path);
    EXPECT_GE(pipe, 0) << "the library was not read";
    if (pipe < 0)
        pipe = open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    // The generator's library is being read: the rebuild comes now, before the take.
    effect.DropGenerator();
    EXPECT_TRUE(testsupport::WriteAndClose(pipe, library));
    EXPECT_EQ(mixed.get(), 2);
    unlink(path.c_str());
    EXPECT_EQ(effect.generator.smoothness, 0.0);
    EXPECT_FALSE(effect.band.level);
    EXPECT_EQ(effect.band.loaded, 0);
    EXPECT_EQ(plugin.host.automation.load(), adapter.GetParameterCount());
}

} // namespace
