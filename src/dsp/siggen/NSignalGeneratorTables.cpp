/*
 * Computes the wave and step tables and looks up the names that belong to them by index. The first
 * call of NInitSignalGeneratorTables runs BuildTables, which fills the standard shapes and then
 * the step shapes; later calls return the same object. Some arrays are derived from ones filled
 * before them, so the order inside the two build functions matters. The noise shapes start from
 * fixed constants, so the tables do not vary from run to run.
 */
#include "dsp/siggen/NSignalGeneratorTables.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// The order is that of the tables BuildShapes fills. One name too few would leave a null pointer
// at the end of the array; one too many does not compile.
constexpr const char* kShapeNames[kStandardShapeCount] = {
    "Exponencial",    "Triangle",     "Sine power 8",     "Sine power 4", "Sine square", "Sine", "Harmonics",
    "More harmonics", "Disharmonics", "Sine square root", "Sine 4-root",  "Rectangle",   "Saw",  "Full saw",
    "Noise",          "Mess",
};

// Index for index the tables of BuildStepShapes. The texts are not unique: "Wobble 1" stands at 21
// and at 25, so a type is identified by its number, not by its name.
constexpr const char* kStepTypeNames[kStepTypeCount] = {
    "Default",         "Linear up",        "Linear down",
    "Sqr up",          "Sqr down",         "4th up",
    "4th down",        "SqrRoot up",       "SqrRoot down",
    "1/4th up",        "1/4th down",       "Sine up",
    "Sine down",       "Step left smooth", "Step right smooth",
    "Step left",       "Step right",       "Saw",
    "Saw down",        "Sine saw",         "Sine saw down",
    "Wobble 1",        "Wobble 2",         "Wobble 3",
    "Wobble 4",        "Wobble 1",         "Wobble 2",
    "Wobble 3",        "Wobble 4",         "Wobble 1 mirror",
    "Wobble 2 mirror", "Wobble 3 mirror",  "Wobble 4 mirror",
    "Wobble 1 mirror", "Wobble 2 mirror",  "Wobble 3 mirror",
    "Wobble 4 mirror",
};

// The order follows the values of NSignalGeneratorMode. SaveToXML stores these texts, so items
// saved under a name that is later changed here would load as mode 0.
constexpr const char* kModeNames[kSignalGeneratorModeCount] = {"Normal", "Harmonics"};

/// The phase step of one sample of a period, pi / 4096.
constexpr double kPhaseStep = 0.0007669903939428206;

// Standard shapes.

/// The period of a shape symmetric about its quarter points and odd about its half: v(i) rises over the
/// first quarter, the second quarter mirrors it, the second half is its negation.
void FillQuarterWave(NSignalTable& s, const std::function<double(int32_t)>& v) {
    constexpr int32_t quarter = kSignalTableSize / 4;
    constexpr int32_t half = kSignalTableSize / 2;
    // Both zero crossings take v(0) without negation, so v(0) has to be 0, as it is for every v
    // passed below.
    s[0] = s[half] = static_cast<float>(v(0));
    // With i = 100, samples 100 and 3996 get v and samples 4196 and 8092 get -v. At i = 2048 the
    // two indices of each pair meet, at 2048 and 6144, so no sample is left out.
    for (int32_t i = 1; i <= quarter; ++i) {
        const float value = static_cast<float>(v(i));
        s[i] = s[half - i] = value;
        s[half + i] = s[kSignalTableSize - i] = -value;
    }
}

// i = 2048 gives sin(pi / 2) = 1. Over that first quarter the result is not negative, which the
// roots taken of it in BuildShapes need.
double SineOf(int32_t i) {
    return std::sin(i * kPhaseStep);
}

// Each pair is an amplitude and a multiple of the period's frequency. A whole multiple closes at
// the period boundary; 1.1 ends a tenth of a cycle off, which is why shape 8 goes through FadeEnds
// afterwards.
void FillPartials(NSignalTable& s, std::initializer_list<std::pair<double, double>> partials) {
    for (int32_t i = 0; i < kSignalTableSize; ++i) {
        double sum = 0.0;
        for (const auto& [amplitude, multiple] : partials)
            sum += amplitude * std::sin(multiple * (i * kPhaseStep));
        s[i] = static_cast<float>(sum);
    }
}

/// Fades both ends over 1024 samples, so that the jump of inharmonic partials at the period boundary goes.
void FadeEnds(NSignalTable& s) {
    for (int32_t k = 0; k < 1024; ++k) {
        // Dividing by 1023 makes the weight exactly 0 at the outermost sample and exactly 1 at the
        // innermost, so the fade joins the untouched middle without a step.
        const float w = static_cast<float>(k / 1023.0);
        s[k] *= w;
        s[kSignalTableSize - 1 - k] *= w;
    }
}

void FillRectangle(NSignalTable& s) {
    constexpr int32_t half = kSignalTableSize / 2;
    for (int32_t i = 0; i < kSignalTableSize; ++i)
        s[i] = i <= half ? 1.0f : -1.0f;
    // Every edge becomes a 16-sample ramp through 0.
    for (int32_t k = 0; k < 16; ++k) {
        const float w = static_cast<float>(k / 15.0);
        s[k] = w;
        s[half - 1 - k] = w;
        // At k = 0 this overwrites sample 4096, which the loop above set to 1, so the negative
        // half starts there.
        s[half + k] = -w;
        s[kSignalTableSize - 1 - k] = -w;
    }
}

void FillNoise(NSignalTable& s) {
    uint32_t x = 0;
    for (int32_t i = 0; i < kSignalTableSize; ++i) {
        // The wrap-around modulo 2^32 is part of the generator. The first step from 0 gives
        // 2531011, whose bits 16 to 30 are 38, so sample 0 is 38 * 2 / 32767 - 1, about -0.9977.
        x = x * 214013u + 2531011u;
        s[i] = static_cast<float>(((x >> 16) & 0x7FFFu) * 6.103701895199438e-05 - 1.0);
    }
}

void FillMess(NSignalTable& s) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSignalTableSize); ++j) {
        // Each value depends on j alone, with no state carried over. The remainder lies in
        // 0..999999, so the sample lies between -1 and 0.999998.
        const uint32_t h = (j * 0x4246859Au) ^ 0xCCDD1122u;
        s[j] = static_cast<float>((h % 1000000u) * 0.000002 - 1.0);
    }
}

void BuildShapes(std::array<NSignalTable, kStandardShapeCount>& shapes) {
    const auto power = [](double exponent) {
        return [exponent](int32_t i) { return std::pow(SineOf(i), exponent); };
    };
    FillQuarterWave(shapes[0], [](int32_t i) { return std::pow(i / 2048.0, 4.0); });
    FillQuarterWave(shapes[1], [](int32_t i) { return i / 2048.0; });
    FillQuarterWave(shapes[2], power(8.0));
    FillQuarterWave(shapes[3], power(4.0));
    FillQuarterWave(shapes[4], power(2.0));
    FillQuarterWave(shapes[5], SineOf);
    FillPartials(shapes[6], {{0.5, 1.0}, {0.3, 2.0}, {0.1, 4.0}});
    // Adds partials 8 and 16 to shape 6, which therefore has to be filled already.
    for (int32_t i = 0; i < kSignalTableSize; ++i) {
        const double theta = i * kPhaseStep;
        shapes[7][i] =
            static_cast<float>(shapes[6][i] + 0.05 * std::sin(8.0 * theta) + 0.02 * std::sin(16.0 * theta));
    }
    FillPartials(shapes[8], {{0.3, 1.0}, {0.2, 1.1}, {0.2, 1.2}, {0.2, 1.3}, {0.1, 1.4}});
    FadeEnds(shapes[8]);
    FillQuarterWave(shapes[9], [](int32_t i) { return std::sqrt(SineOf(i)); });
    FillQuarterWave(shapes[10], power(0.2));
    FillRectangle(shapes[11]);
    for (int32_t i = 0; i < kSignalTableSize; ++i) {
        // Shape 12 falls from 1 to just above 0 and stays positive; shape 13 falls twice as fast,
        // crosses 0 at i = 4096 and ends just above -1.
        shapes[12][i] = static_cast<float>(1.0 - i / 8192.0);
        shapes[13][i] = static_cast<float>(1.0 - i / 4096.0);
    }
    FillNoise(shapes[14]);
    FillMess(shapes[15]);
}

// Step-type shapes.

void FillStep(NStepShape& t, const std::function<double(int32_t k, double u)>& f) {
    for (int32_t k = 0; k < kStepShapeSize; ++k)
        t[k] = static_cast<float>(f(k, k / 1023.0));
}

// The two arrays must be different: in place, the second half would read values already
// overwritten.
void Mirror(NStepShape& mirror, const NStepShape& t) {
    for (int32_t k = 0; k < kStepShapeSize; ++k)
        mirror[kStepShapeSize - 1 - k] = t[k];
}

/// frac(n u), the remainder of n k / 1023 after division by 1.
double Fraction(int32_t n, int32_t k) {
    // The product stays an integer up to the division, so whole multiples give exactly 0: n = 3, k
    // = 341 is 1023 / 1023. The last sample, k = 1023, is thus 0 for every n.
    return std::fmod(static_cast<double>(n * k) / 1023.0, 1.0);
}

void BuildStepShapes(std::array<NStepShape, kStepTypeCount>& t) {
    constexpr double pi = std::numbers::pi;
    FillStep(t[0], [](int32_t, double) { return 1.0; });
    FillStep(t[1], [](int32_t, double u) { return u; });
    FillStep(t[3], [](int32_t, double u) { return u * u; });
    FillStep(t[5], [](int32_t, double u) { return std::pow(u, 4.0); });
    FillStep(t[7], [](int32_t, double u) { return std::sqrt(u); });
    FillStep(t[9], [](int32_t, double u) { return std::pow(u, 0.25); });
    FillStep(t[11], [](int32_t, double u) { return 0.5 + 0.5 * std::sin(pi * u - pi / 2); });
    FillStep(t[13], [](int32_t, double u) { return std::pow(0.5 + 0.5 * std::cos(pi * u - pi / 2), 8.0); });
    FillStep(t[15], [](int32_t k, double) { return k < 512 ? 0.0 : 1.0; });
    // Each falling type is its rising neighbour read backwards, so this runs after the odd types
    // are filled.
    for (const int32_t up : {1, 3, 5, 7, 9, 11, 13, 15})
        Mirror(t[up + 1], t[up]);
    FillStep(t[17], [](int32_t, double u) { return 1.0 - std::fabs(2.0 * u - 1.0); });
    for (int32_t k = 0; k < kStepShapeSize; ++k)
        t[18][k] = 1.0f - t[17][k];
    FillStep(t[19], [](int32_t, double u) { return 0.5 + 0.5 * std::sin(2 * pi * u - pi / 2); });
    FillStep(t[20], [](int32_t, double u) { return 1.0 - (0.5 + 0.5 * std::sin(2 * pi * u - pi / 2)); });
    // The wobbles: 21-24 with the exponent 1.6, 25-28 with 0.625, and their mirrors 29-36.
    for (const auto& [first, exponent] : {std::pair{21, 1.6}, std::pair{25, 0.625}}) {
        const double e = exponent;
        FillStep(t[first], [e](int32_t, double u) { return std::pow(u, e); });
        // Type first + n - 1 repeats the curve n times, and the factor 0.8 + 0.2 u lifts each
        // repeat above the last: for n = 2 the first peaks near 0.9, the second near 1.
        for (int32_t n = 2; n <= 4; ++n)
            FillStep(t[first + n - 1],
                     [e, n](int32_t k, double u) { return (0.8 + 0.2 * u) * std::pow(Fraction(n, k), e); });
        for (int32_t w = 0; w < 4; ++w)
            Mirror(t[first + 8 + w], t[first + w]);
    }
}

std::unique_ptr<NSignalGeneratorTables> BuildTables() {
    // The tables take 660 KiB, too much to build comfortably in a stack frame, so they are filled
    // in place on the heap.
    auto tables = std::make_unique<NSignalGeneratorTables>();
    BuildShapes(tables->shapes);
    BuildStepShapes(tables->stepShapes);
    return tables;
}

template <size_t N> NString NameAt(const char* const (&names)[N], int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(N))
        return NString();
    return NString(names[index]);
}

} // namespace

const NSignalGeneratorTables& NInitSignalGeneratorTables() {
    // A local static is initialised exactly once, and every other first caller waits for it.
    static const std::unique_ptr<NSignalGeneratorTables> tables = BuildTables();
    return *tables;
}

NString NStandardShapeName(int32_t index) {
    return NameAt(kShapeNames, index);
}

std::span<const char* const, kStandardShapeCount> NStandardShapeNames() noexcept {
    return kShapeNames;
}

NString NStepTypeName(int32_t type) {
    return NameAt(kStepTypeNames, type);
}

NShapeSplit NSplitShapePosition(double x) noexcept {
    // The index stops at 14 so that index + 1 is still a shape: 15 gives {14, 1.0}, while 4.25
    // gives {4, 0.25}.
    if (x >= kStandardShapeCount - 1)
        return {kStandardShapeCount - 2, 1.0};
    // Written as a negation because every comparison with NaN is false: x <= 0 would let a NaN
    // through to the integer cast, which is undefined for it.
    if (!(x > 0.0))
        return {0, 0.0};
    const int32_t index = static_cast<int32_t>(x);
    return {index, x - index};
}

NString NSignalGeneratorModeToText(int32_t mode) {
    return NameAt(kModeNames, mode);
}

int32_t NSignalGeneratorModeFromText(const NString& text) {
    for (int32_t mode = 0; mode < kSignalGeneratorModeCount; ++mode)
        if (text == NString(kModeNames[mode]))
            return mode;
    return 0;
}
