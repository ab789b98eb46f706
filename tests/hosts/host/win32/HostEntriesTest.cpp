// The real library, driven through its exports by the test host, as hosts drive it.

#include "HostEntries.h"
#include "HostResponse.h"
#include "HostSettings.h"
#include "HostTestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

using nthost::Entry;

using hosttest::FromTestFolder;
using hosttest::LibraryPath;

std::vector<uint8_t> ExampleSettings() {
    return nthost::ReadFile(NT_EXAMPLE_SETTINGS);
}

/// The example with another Quality.
std::vector<uint8_t> ExampleWithQuality(const std::string& quality) {
    std::string text = [] {
        const auto bytes = ExampleSettings();
        return std::string(bytes.begin(), bytes.end());
    }();
    const std::string key = "parameterqualityEnum=\"High\"";
    text.replace(text.find(key), key.size(), "parameterqualityEnum=\"" + quality + "\"");
    const std::string graph =
        text.substr(text.find("<graph"), text.find("</graph>") + 8 - text.find("<graph"));
    text.erase(text.find(graph), graph.size()); // no curve: the flat default
    return std::vector<uint8_t>(text.begin(), text.end());
}

/// Largest difference between the output and the input `delay` samples before it, from `from` on.
double DelayError(const nthost::Audio& input, const nthost::Audio& output, std::size_t delay,
                  std::size_t from) {
    double worst = 0.0;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t n = from; n < input.Frames(); ++n)
            worst = std::max(worst, std::fabs(double(output.channels[c][n + delay]) - input.channels[c][n]));
    return worst;
}

class HostEntries : public testing::Test {
protected:
    static void SetUpTestSuite() { library_ = std::make_unique<nthost::Library>(LibraryPath()); }
    static void TearDownTestSuite() { library_.reset(); }
    static std::unique_ptr<nthost::Library> library_;
};
std::unique_ptr<nthost::Library> HostEntries::library_;

TEST_F(HostEntries, AFlatCurveGivesTheInputDelayedByTheReportedLatency) {
    const nthost::Audio input = nthost::MakeNoise(44100, 40000, 2, 0.25f);
    struct Case {
        Entry entry;
        const char* quality; // null: the instance's defaults
        int block;
        bool inPlace;
    };
    const Case cases[] = {
        {Entry::Vst2, "Low", 1, false},          {Entry::Vst2, "Medium", 37, true},
        {Entry::Vst2, "High", 512, false},       {Entry::Vst2, "Very high", 4096, true},
        {Entry::Vst2, "Extreme", 10000, false},  {Entry::Vst3, "High", 1, true},
        {Entry::Vst3, "Extreme", 333, false},    {Entry::Vst3, "Low", 10000, true},
        {Entry::Interface, nullptr, 512, false}, {Entry::Interface, nullptr, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nthost::EntryName(c.entry)) + " " + (c.quality ? c.quality : "default") +
                     ", blocks of " + std::to_string(c.block) + (c.inPlace ? ", in place" : ""));
        auto effect = nthost::OpenEffect(*library_, c.entry);
        if (c.quality != nullptr) {
            ASSERT_TRUE(effect->SetState(ExampleWithQuality(c.quality)));
        }
        effect->Start(44100.0, c.block);
        const int latency = effect->Latency();
        EXPECT_GE(latency, 1024);
        const nthost::Audio output = nthost::Filter(*effect, input, c.block, std::size_t(latency), c.inPlace);
        // The filter's first block fades in; from the second latency on the input must come out unchanged.
        EXPECT_LT(DelayError(input, output, std::size_t(latency), std::size_t(latency)), 1e-4);
    }
}

TEST_F(HostEntries, TheMeasuredResponseFollowsTheDrawnCurve) {
    const auto example = ExampleSettings();
    const nthost::DrawnCurve curve = nthost::ReadDrawnCurve(
        *nthost::ParseXml(std::string_view(reinterpret_cast<const char*>(example.data()), example.size())));
    // The curve's slope in dB per decade of frequency.
    const auto slope = [&curve](double f) {
        const double h = 1e-4;
        return (curve.GainDb(f * std::pow(10.0, h)) - curve.GainDb(f * std::pow(10.0, -h))) / (2.0 * h);
    };
    const nthost::Audio input = nthost::MakeNoise(44100, 44100 * 8, 2, 0.25f);
    for (const double phase : {0.0, 1.0}) {
        SCOPED_TRACE("Phase " + std::to_string(phase));
        auto effect = nthost::OpenEffect(*library_, Entry::Vst2);
        std::string text(example.begin(), example.end());
        const std::string key = "parameterphase=\"0\"";
        text.replace(text.find(key), key.size(), "parameterphase=\"" + std::to_string(phase) + "\"");
        ASSERT_TRUE(effect->SetState(std::vector<uint8_t>(text.begin(), text.end())));
        effect->Start(44100.0, 512);
        const int latency = effect->Latency();
        const nthost::Audio output = nthost::Filter(*effect, input, 512, std::size_t(latency));
        const nthost::MeasuredResponse response(input.channels[0], output.channels[0], std::size_t(latency),
                                                44100);
        for (double f = 100.0; f < 16000.0; f *= std::exp2(1.0 / 3.0))
            EXPECT_NEAR(response.GainDb(f), curve.GainDb(f), 1.0) << f << " Hz";
        // Behind the reported latency each frequency turns by -0.1 x Phase x the slope: Phase 0 is linear
        // phase. Measured inside the curve's straight pieces (log10 f halfway between two points), where
        // the slope holds over many bins.
        for (const double x : {2.1505, 2.699, 3.199, 3.588, 3.9287, 4.19}) {
            const double f = std::pow(10.0, x);
            const double turn = std::arg(response.At(f) * std::polar(1.0, 0.1 * phase * slope(f)));
            EXPECT_NEAR(turn, 0.0, 0.1) << f << " Hz, slope " << slope(f) << " dB per decade";
        }
    }
}

TEST_F(HostEntries, StateSurvivesARoundTripAndMovesBetweenTheTwoFamilies) {
    auto vst2 = nthost::OpenEffect(*library_, Entry::Vst2);
    auto vst3 = nthost::OpenEffect(*library_, Entry::Vst3);
    ASSERT_TRUE(vst2->SetState(ExampleSettings()));
    vst2->SetParameter(1, 0.75); // Gain to +12 dB
    const std::vector<uint8_t> state = vst2->GetState();
    EXPECT_EQ(vst2->GetState(), state);

    ASSERT_TRUE(vst3->SetState(state));
    EXPECT_EQ(vst3->GetState(), state);
    EXPECT_DOUBLE_EQ(vst3->GetParameter(1), vst2->GetParameter(1));

    const auto fresh = nthost::OpenEffect(*library_, Entry::Vst2);
    ASSERT_TRUE(fresh->SetState(vst3->GetState()));
    EXPECT_EQ(fresh->GetState(), state);

    // A state that cannot be read is refused and changes nothing.
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(fresh->SetState(junk));
    EXPECT_FALSE(vst3->SetState(junk));
    EXPECT_EQ(fresh->GetState(), state);
    EXPECT_EQ(vst3->GetState(), state);
}

TEST_F(HostEntries, BothFamiliesShowTheSameParameters) {
    auto vst2 = nthost::OpenEffect(*library_, Entry::Vst2);
    auto vst3 = nthost::OpenEffect(*library_, Entry::Vst3);
    EXPECT_EQ(vst2->ParameterCount(), 282);
    EXPECT_EQ(vst3->ParameterCount(), 282);
    for (int index : {0, 1, 2, 3, 281})
        EXPECT_DOUBLE_EQ(float(vst3->GetParameter(index)), float(vst2->GetParameter(index))) << index;
}

TEST_F(HostEntries, AQualityChangeReportsTheNewLatencyAndDelaysByIt) {
    const nthost::Audio input = nthost::MakeNoise(44100, 30000, 2, 0.25f);
    for (Entry entry : {Entry::Vst2, Entry::Vst3}) {
        SCOPED_TRACE(nthost::EntryName(entry));
        auto effect = nthost::OpenEffect(*library_, entry);
        ASSERT_TRUE(effect->SetState(ExampleWithQuality("Low")));
        effect->Start(44100.0, 256);
        const int before = effect->Latency();
        const int reports = effect->Record().latencyReports;
        effect->SetParameter(3, 1.0); // Quality: "Extreme"
        // The block that meets the new size marks the latency; the host hears of it off the audio thread.
        for (int wait = 0; wait < 100 && effect->Record().latencyReports == reports; ++wait) {
            nthost::Filter(*effect, nthost::MakeNoise(44100, 256, 2, 0.0f), 256, 0);
            Sleep(50);
        }
        EXPECT_GT(effect->Record().latencyReports, reports);
        const int after = effect->Latency();
        EXPECT_GT(after, before);
        const nthost::Audio output = nthost::Filter(*effect, input, 256, std::size_t(after));
        EXPECT_LT(DelayError(input, output, std::size_t(after), std::size_t(after)), 1e-4);
    }
}

TEST_F(HostEntries, AProgramChangeSwitchesThePresetSlotAndTellsTheHost) {
    for (Entry entry : {Entry::Vst2, Entry::Vst3}) {
        SCOPED_TRACE(nthost::EntryName(entry));
        auto effect = nthost::OpenEffect(*library_, entry);
        effect->Start(44100.0, 256);
        const double initial = effect->GetParameter(1);
        effect->SetParameter(1, 0.75); // Gain +12 dB in slot A
        const nthost::Audio silence = nthost::MakeNoise(44100, 256, 2, 0.0f);
        nthost::Filter(*effect, silence, 256, 0);

        // The switch is made off the audio thread, soon after the block that carried the change; the
        // worker then tells the host, which the test reads once it has had the time.
        const auto switchTo = [&](uint8_t program, double gain) {
            const std::size_t reported = effect->Record().automation.size();
            effect->SendMidi({0xC0, program, 0});
            for (int wait = 0; wait < 100 && std::fabs(effect->GetParameter(1) - gain) > 1e-6; ++wait) {
                nthost::Filter(*effect, silence, 256, 0);
                Sleep(20);
            }
            Sleep(200);
            EXPECT_NEAR(effect->GetParameter(1), gain, 1e-6);
            EXPECT_GE(effect->Record().automation.size(), reported + 282) << "every parameter's new value";
        };
        switchTo(10, initial); // program 10: slot C, still as the instance began
        switchTo(0, 0.75);     // back to A
    }
}

TEST(HostLibrary, ABundleFolderOpensTheLibraryOfThisArchitecture) {
#if defined(_WIN64)
    const std::string architecture = "x86_64-win";
#else
    const std::string architecture = "x86-win";
#endif
    const std::string bundle = FromTestFolder(NT_BUNDLE_FROM_TESTS);
    for (const std::string& path : {bundle, bundle + "\\"}) {
        SCOPED_TRACE(path);
        const nthost::Library library(path);
        EXPECT_EQ(library.Path(), bundle + "\\Contents\\" + architecture + "\\NTessella.vst3");
        for (Entry entry : {Entry::Vst3, Entry::Vst2}) {
            auto effect = nthost::OpenEffect(library, entry);
            EXPECT_EQ(effect->ParameterCount(), 282);
            effect->Start(44100.0, 256);
            const nthost::Audio output =
                nthost::Filter(*effect, nthost::MakeNoise(44100, 2048, 2, 0.25f), 256, 0);
            EXPECT_EQ(output.Frames(), 2048u);
        }
    }

    // A bundle without a library for this architecture names the one it looked for.
    const std::string empty = FromTestFolder("Empty.vst3");
    CreateDirectoryA(empty.c_str(), nullptr);
    try {
        const nthost::Library library(empty);
        ADD_FAILURE() << "an empty bundle loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Contents\\" + architecture + "\\Empty.vst3"),
                  std::string::npos)
            << error.what();
    }
    RemoveDirectoryA(empty.c_str());
}

// After the suite above has let its library go, so that every round loads and unloads it for real.
TEST(HostLibrary, LoadCreateDestroyAndUnload200TimesWithBothFamiliesMixed) {
    const nthost::Audio input = nthost::MakeNoise(44100, 64, 2, 0.25f);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const nthost::Library library(LibraryPath());
        auto first = nthost::OpenEffect(library, round % 2 ? Entry::Vst3 : Entry::Vst2);
        auto second = nthost::OpenEffect(library, round % 2 ? Entry::Vst2 : Entry::Vst3);
        // The family made first goes first: the other one's instance must keep working after it.
        first.reset();
        second->Start(44100.0, 64);
        const nthost::Audio output = nthost::Filter(*second, input, 64, 0);
        EXPECT_EQ(output.Frames(), 64u);
        second->Stop();
        if (round % 10 == 0) {
            auto bare = nthost::OpenEffect(library, Entry::Interface);
        }
    }
}

} // namespace
