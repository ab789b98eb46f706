// Reads arbitrary bytes as the XML of the analyser's stored settings: whatever they hold, the analyser must
// load them without crashing, set itself up within bounded sizes, analyse audio into finite, non-negative
// spectra, and store what it loaded so that loading it again gives the same settings.

#include "../XmlSettingsFuzz.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "foundation/NException.h"
#include "values/NStoreContext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

class NullDisplay : public NSpectralAnalyzerDisplay {
public:
    void OnAnalyzerConfigured() override {}
    void InvalidateAnalyzer() override {}
};

std::string Document(NXMLItem& item) {
    // The prefilter is an envelope, whose own fuzz target covers its round trip.
    item.RemoveSubItems("Prefiltering");
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

void CheckApplied(const NSpectralAnalyzerSettings& s) {
    Check(s.AppliedFftSize() >= 1024 && s.AppliedFftSize() <= 262144);
    Check(s.AppliedOverlapPow() >= 0 && s.AppliedOverlapPow() <= 12);
    Check(s.AppliedAverageLength() >= 0.0 && s.AppliedAverageLength() <= 1.0);
    Check(s.AppliedResolutionDb() >= -180 && s.AppliedResolutionDb() <= -30);
    Check(s.BandCount() == 0 || s.BandCount() == 10 || s.BandCount() == 30);
    Check(s.AppliedSmoothness() >= 0.0 && s.AppliedSmoothness() <= 0.2);
    const auto window = static_cast<int32_t>(s.AppliedWindowType());
    Check(window >= 0 && window < kSignalWindowTypeCount);
    for (const float value : s.comparisonSpectrum)
        Check(std::isfinite(value) && value >= 0.0f);
}

/// A tone and some noise from the input's first bytes, in blocks of odd sizes, then silence.
void Analyse(NSpectralAnalyzerAdvanced& analyser, uint32_t seed) {
    std::vector<float> left(3001), right(3001);
    for (size_t i = 0; i < left.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i))) * 0.5f;
        right[i] = static_cast<float>(static_cast<int32_t>(seed) >> 8) * 1e-7f;
    }
    const float* channels[] = {left.data(), right.data()};
    analyser.Feed(channels, 1000, 2);
    analyser.Feed(channels, 2001, 2);
    analyser.FeedSilence(static_cast<int32_t>(seed % 5000u));
    std::vector<float> spectrum(1024);
    for (int32_t chain = 0; chain < NSpectralAnalyzer::kChains; ++chain)
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            analyser.GetSpectrum(chain, spectrum.data(), static_cast<NSpectralProcessorKind>(kind),
                                 analyser.Settings().AppliedDeharmonize());
            analyser.ApplyPrefilter(spectrum.data());
            for (const float value : spectrum)
                Check(std::isfinite(value) && value >= 0.0f);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem item;
    if (!NFuzzReadSettingsXml(data, size, item))
        return 0;
    NullDisplay display;
    NSpectralAnalyzerAdvanced analyser;
    analyser.SetDisplay(&display);
    try {
        NStoreContext load(NStoreContext::Direction::Load, item);
        analyser.Store(load);
    } catch (const NException&) {
        // A load that fails leaves the settings as they were: the initial ones here.
    }
    CheckApplied(analyser.Settings());

    constexpr double kRates[] = {44100.0, 48000.0, 96000.0, 192000.0, 22050.0};
    uint32_t seed = 0;
    std::memcpy(&seed, data, std::min<size_t>(size, 4));
    analyser.Configure(kRates[seed % 5u], true);
    Check(analyser.GetFftSize() == analyser.Settings().AppliedFftSize());
    Check(analyser.GetWindow().length >= 1 && analyser.GetWindow().length <= analyser.GetFftSize());
    Analyse(analyser, seed);

    NXMLItem first("Analyzer");
    NStoreContext store(NStoreContext::Direction::Store, first);
    analyser.Store(store);
    NSpectralAnalyzerAdvanced again;
    NStoreContext reload(NStoreContext::Direction::Load, first);
    again.Store(reload);
    NXMLItem second("Analyzer");
    NStoreContext restore(NStoreContext::Direction::Store, second);
    again.Store(restore);
    Check(Document(first) == Document(second));
    analyser.SetDisplay(nullptr);
    return 0;
}
