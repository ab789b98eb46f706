/*
 * Pins down the arithmetic of the sixteen pixel operations at three levels: worked-out examples
 * and edge cases, a bulk comparison with a separate plain reading of the rules, and row functions
 * compared with the single-pixel step. Most tests go through one helper that runs the source form
 * and the colour form on the same input, since both must give the same bytes. The row test rests
 * on the single-pixel step being right, which the earlier tests establish.
 */
#include "graphics/NPixelBlend.h"
#include "graphics/NPixelBlendRows.h"

#include "PixelRuleReference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

NColor Bgra(int blue, int green, int red, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

/// Both forms of an operation on one pixel: the source form with `scale` as the opacity, and the colour form
/// with `scale` as the coverage, which weigh alike.
struct Applied {
    NColor source;
    NColor color;
};

// Apply works in place, so each form gets its own copy of the target. The forms take their inputs
// at opposite ends: the source form is built with the scale and applied to a pixel, the colour
// form is built with the colour and applied with the scale. Both reduce to the weight (scale x
// (alpha + 1)) >> 8.
Applied ApplyBoth(NColorOp op, NColor target, NColor source, uint8_t scale) {
    Applied result{target, target};
    NWithColorOp(op, [&](auto o) {
        NPixelBlendSource<o.value>{scale}.Apply(result.source, source);
        NPixelBlendColor<o.value>{source}.Apply(result.color, scale);
    });
    return result;
}

std::string Describe(NColor c) {
    return std::to_string(c.blue) + "," + std::to_string(c.green) + "," + std::to_string(c.red) + "," +
           std::to_string(c.alpha);
}

} // namespace

TEST(PixelBlend, WeightScalesTheAlphaWithTheOpacityOrCoverage) {
    // The + 1 on one factor makes 255 neutral on either side: 255 x 129 >> 8 and 128 x 256 >> 8
    // are both 128. The result is rounded down, as in 100 x 201 = 20100, which is 78.5 x 256 and
    // gives 78.
    EXPECT_EQ(NEffectiveAlpha(255, 128), 128);
    EXPECT_EQ(NEffectiveAlpha(128, 255), 128);
    EXPECT_EQ(NEffectiveAlpha(255, 200), 200);
    EXPECT_EQ(NEffectiveAlpha(0, 255), 0);
    EXPECT_EQ(NEffectiveAlpha(100, 200), 78);
}

TEST(PixelBlend, EachOperationFollowsItsRuleInBothForms) {
    // Destination B 200, G 100, R 30, A 77; source B 50, G 150, R 250, A 200. Weights: 200 at scale 255,
    // (100 x 201) >> 8 = 78 at scale 100. Expected pixels worked out from the rules apart from this code.
    const NColor target = Bgra(200, 100, 30, 77);
    const NColor source = Bgra(50, 150, 250, 200);
    struct Case {
        NColorOp op;
        NColor full;    // scale 255
        NColor partial; // scale 100
    };
    // Alphablend's blue is (50 x 200 + 200 x 55) >> 8 = 82 at full scale and (50 x 78 + 200 x 177)
    // >> 8 = 153 at the partial one. Overlay also adds the weight to the alpha: 77 + 200 is capped
    // at 255, 77 + 78 = 155. Lighten has equal columns because the largest channel, 200, reaches
    // the cap of 255 with either strength, 196 or 76. AddAndOverflow has equal columns because it
    // ignores the weight.
    const Case cases[] = {
        {NColorOp::Alphablend, Bgra(82, 138, 201, 77), Bgra(153, 114, 96, 77)},
        {NColorOp::Modulate, Bgra(73, 67, 29, 77), Bgra(150, 87, 29, 77)},
        {NColorOp::Copy, Bgra(50, 150, 250, 200), Bgra(50, 150, 250, 78)},
        {NColorOp::Overlay, Bgra(82, 138, 201, 255), Bgra(153, 114, 96, 155)},
        {NColorOp::Color, Bgra(66, 110, 162, 77), Bgra(147, 103, 81, 77)},
        {NColorOp::Invert, Bgra(85, 142, 182, 77), Bgra(155, 116, 89, 77)},
        {NColorOp::Add, Bgra(239, 217, 226, 77), Bgra(215, 146, 106, 77)},
        {NColorOp::Subtract, Bgra(161, 0, 0, 77), Bgra(185, 54, 0, 77)},
        {NColorOp::Lighten, Bgra(255, 127, 38, 77), Bgra(255, 127, 38, 77)},
        {NColorOp::Darken, Bgra(196, 98, 29, 77), Bgra(199, 99, 29, 77)},
        {NColorOp::Difference, Bgra(42, 60, 178, 77), Bgra(138, 84, 87, 77)},
        {NColorOp::IncContrast, Bgra(242, 21, 6, 77), Bgra(215, 69, 20, 77)},
        {NColorOp::DecContrast, Bgra(153, 108, 31, 77), Bgra(181, 103, 30, 77)},
        {NColorOp::LightenByContrast, Bgra(236, 184, 129, 77), Bgra(212, 122, 42, 77)},
        {NColorOp::DarkenByContrast, Bgra(107, 26, 26, 77), Bgra(182, 77, 29, 77)},
        {NColorOp::AddAndOverflow, Bgra(250, 250, 24, 77), Bgra(250, 250, 24, 77)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("op " + std::to_string(static_cast<int>(test.op)));
        const Applied full = ApplyBoth(test.op, target, source, 255);
        EXPECT_EQ(full.source, test.full) << Describe(full.source);
        EXPECT_EQ(full.color, test.full) << Describe(full.color);
        const Applied partial = ApplyBoth(test.op, target, source, 100);
        EXPECT_EQ(partial.source, test.partial) << Describe(partial.source);
        EXPECT_EQ(partial.color, test.partial) << Describe(partial.color);
    }
}

TEST(PixelBlend, EveryOperationMatchesAPlainReadingOfItsRuleInBothForms) {
    // Random pixels and weights, each byte half of the time from the values where rules turn: 0, 1, 127, 128,
    // 254, 255.
    namespace Ref = PixelRuleReference;
    std::mt19937 random(3);
    const int edges[] = {0, 1, 127, 128, 254, 255};
    // One random word serves both choices: bit 0 picks the pool, then either the bits above it
    // pick an edge value or bits 8 to 15 give the byte. Word 5, for example, gives edges[2] = 127.
    const auto byte = [&] {
        const uint32_t word = random();
        return (word & 1) != 0 ? edges[(word >> 1) % 6] : static_cast<int>((word >> 8) & 255);
    };
    const auto toColor = [](const Ref::Pixel& p) { return Bgra(p[0], p[1], p[2], p[3]); };
    for (int value = 1; value <= 16; ++value) {
        const auto op = static_cast<NColorOp>(value);
        for (int i = 0; i < 40000; ++i) {
            // Draws inside braces are evaluated left to right, and the generator's sequence is
            // fixed by the standard, so the seed yields the same pixels on every platform.
            const Ref::Pixel d{byte(), byte(), byte(), byte()};
            const Ref::Pixel s{byte(), byte(), byte(), byte()};
            const int scale = byte();
            // The reference computes the weight too, so a wrong weight shows up here as well as a
            // wrong blend.
            const NColor expected = toColor(Ref::Apply(value, d, s, Ref::Weight(scale, s[Ref::A])));
            const Applied applied = ApplyBoth(op, toColor(d), toColor(s), static_cast<uint8_t>(scale));
            // An assertion that stops at the first mismatch keeps a broken rule from printing
            // thousands of failures; the message holds the whole input needed to repeat the case.
            ASSERT_EQ(applied.source, expected)
                << "op " << value << ": " << Describe(toColor(s)) << " onto " << Describe(toColor(d))
                << " at " << scale << " gives " << Describe(applied.source);
            ASSERT_EQ(applied.color, expected)
                << "op " << value << ": " << Describe(toColor(s)) << " onto " << Describe(toColor(d))
                << " at " << scale << " gives " << Describe(applied.color);
        }
    }
}

// A mix is (s x a + d x (255 - a)) >> 8, and its two weights add up to 255, not 256. White at
// weight 255 therefore gives 65025 >> 8 = 254, and at weight 0 a channel of 200 falls to 199 and a
// 1 to 0. Optimising weight 0 into "no change" would break these cases.
TEST(PixelBlend, EdgesOfTheRules) {
    struct Case {
        const char* what;
        NColorOp op;
        NColor target;
        NColor source;
        uint8_t scale;
        NColor expected;
    };
    const NColor white = Bgra(255, 255, 255, 255);
    const NColor black = Bgra(0, 0, 0, 255);
    // Some rules need a special case or bypass the mix. Lighten has no proportions to keep on
    // black, so all channels take the new maximum, (100 x 255) >> 8 = 99. Darken by white has
    // strength (1 x 255) >> 8 = 0 and never mixes, so the pixel stays exact. Strength 255 in the
    // two contrast rules would divide by 255 - 255 = 0, so the result is fixed at 255 or 0.
    // DecContrast by black yields 127, which the mix lowers to 126.
    const Case cases[] = {
        {"opaque white lands one lower", NColorOp::Alphablend, Bgra(0, 77, 255, 9), white, 255,
         Bgra(254, 254, 254, 9)},
        {"weight 0 lowers every non-zero channel", NColorOp::Alphablend, Bgra(0, 1, 200, 9), Bgra(9, 9, 9, 0),
         255, Bgra(0, 0, 199, 9)},
        {"coverage 0 too", NColorOp::Alphablend, Bgra(0, 1, 200, 9), white, 0, Bgra(0, 0, 199, 9)},
        {"overlay replaces a transparent pixel", NColorOp::Overlay, Bgra(1, 2, 3, 0), Bgra(10, 20, 30, 99),
         255, Bgra(10, 20, 30, 99)},
        {"overlay raises alpha to at most 255", NColorOp::Overlay, Bgra(0, 0, 0, 200), Bgra(0, 0, 0, 100),
         255, Bgra(0, 0, 0, 255)},
        {"add saturates", NColorOp::Add, Bgra(250, 0, 128, 9), Bgra(100, 0, 127, 255), 255,
         Bgra(255, 0, 255, 9)},
        {"add-and-overflow wraps and reads no weight", NColorOp::AddAndOverflow, Bgra(200, 1, 0, 9),
         Bgra(100, 255, 7, 0), 0, Bgra(44, 0, 7, 9)},
        {"subtract stops at 0", NColorOp::Subtract, Bgra(5, 0, 255, 9), Bgra(100, 9, 9, 255), 255,
         Bgra(0, 0, 246, 9)},
        {"difference of a darker source blends towards 0", NColorOp::Difference, Bgra(200, 200, 200, 9),
         Bgra(10, 10, 10, 255), 255, Bgra(0, 0, 0, 9)},
        {"lighten turns black grey", NColorOp::Lighten, Bgra(0, 0, 0, 9), Bgra(0, 99, 0, 255), 255,
         Bgra(99, 99, 99, 9)},
        {"darken keeps black", NColorOp::Darken, Bgra(0, 0, 0, 9), black, 255, Bgra(0, 0, 0, 9)},
        {"darken by white changes nothing", NColorOp::Darken, Bgra(10, 20, 30, 9), white, 255,
         Bgra(10, 20, 30, 9)},
        {"increased contrast by white: the mix alone", NColorOp::IncContrast, Bgra(100, 0, 255, 9), white,
         255, Bgra(99, 0, 254, 9)},
        {"decreased contrast by black: 127, then the mix", NColorOp::DecContrast, Bgra(0, 100, 255, 9), black,
         255, Bgra(126, 126, 126, 9)},
        {"lighten by contrast at strength 255", NColorOp::LightenByContrast, Bgra(0, 1, 100, 9), white, 255,
         Bgra(255, 255, 255, 9)},
        {"darken by contrast at strength 255", NColorOp::DarkenByContrast, Bgra(255, 254, 100, 9), black, 255,
         Bgra(0, 0, 0, 9)},
        {"a grey source gives hue 0", NColorOp::Color, Bgra(0, 0, 200, 9), Bgra(80, 80, 80, 255), 255,
         Bgra(0, 0, 199, 9)},
        {"a grey source recolours a blue to red", NColorOp::Color, Bgra(200, 0, 0, 9), Bgra(80, 80, 80, 255),
         255, Bgra(0, 0, 199, 9)},
        {"invert reads only the weight", NColorOp::Invert, Bgra(0, 255, 100, 9), Bgra(1, 2, 3, 255), 255,
         Bgra(254, 0, 154, 9)},
    };
    for (const Case& test : cases) {
        const Applied applied = ApplyBoth(test.op, test.target, test.source, test.scale);
        EXPECT_EQ(applied.source, test.expected) << test.what << ": " << Describe(applied.source);
        EXPECT_EQ(applied.color, test.expected) << test.what << ": " << Describe(applied.color);
    }
}

TEST(PixelBlend, OnlyCopyAndOverlayWriteTheAlpha) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // The order in which function arguments are evaluated is unspecified, so the channels may be
    // drawn in another order elsewhere. The checks here hold for any draw and do not depend on
    // particular pixels.
    const auto any = [&] { return Bgra(byte(random), byte(random), byte(random), byte(random)); };
    for (int value = 1; value <= 16; ++value) {
        const auto op = static_cast<NColorOp>(value);
        const bool writesAlpha = op == NColorOp::Copy || op == NColorOp::Overlay;
        int changed = 0;
        for (int i = 0; i < 500; ++i) {
            const NColor target = any();
            const Applied applied = ApplyBoth(op, target, any(), static_cast<uint8_t>(byte(random)));
            // Counts a pixel once if either form altered its alpha; the comparison adds 0 or 1.
            changed += applied.source.alpha != target.alpha || applied.color.alpha != target.alpha;
        }
        // For the two writers only "at least once" can be asked: Copy may store a weight equal to
        // the old alpha, and Overlay leaves an alpha of 255 where it is.
        if (writesAlpha)
            EXPECT_GT(changed, 0) << value;
        else
            EXPECT_EQ(changed, 0) << value;
    }
}

TEST(PixelBlend, CheckerAlternatesItsColoursOnTheDiagonal) {
    const NPixelBlendChecker checker{Bgra(255, 255, 255, 255), Bgra(0, 0, 0, 128)};
    const NColor start = Bgra(100, 100, 100, 33);
    // Indexed [y][x], while Apply takes x before y. The colour depends on whether x + y is even,
    // so the two diagonals must come out alike.
    NColor pixels[2][2] = {{start, start}, {start, start}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            checker.Apply(pixels[y][x], x, y);
    const NColor even = Bgra(254, 254, 254, 33); // colour 0 at its own alpha 255
    const NColor odd = Bgra(49, 49, 49, 33);     // colour 1 at 128: 100 x 127 >> 8
    EXPECT_EQ(pixels[0][0], even);
    EXPECT_EQ(pixels[1][1], even);
    EXPECT_EQ(pixels[0][1], odd);
    EXPECT_EQ(pixels[1][0], odd);
    NColor far = start;
    checker.Apply(far, INT32_MAX, INT32_MAX); // an even sum that overflows a signed int
    EXPECT_EQ(far, even);
}

TEST(PixelBlendRows, RunsGiveTheBytesOfTheScalarStepForEveryOperation) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto any = [&] { return Bgra(byte(random), byte(random), byte(random), byte(random)); };
    // `o.value` stays a constant inside the lambda, which lets the blend types below be named with
    // it. A failed ASSERT returns from the lambda only, so the remaining operations still run.
    for (int value = 1; value <= 16; ++value)
        NWithColorOp(static_cast<NColorOp>(value), [&](auto o) {
            constexpr NColorOp op = o.value;
            for (int trial = 0; trial < 200; ++trial) {
                // Lengths 0 to 40 each occur at least four times, which covers the empty run and
                // every tail left over by a vector step of up to 32 pixels.
                const int count = trial % 41;
                std::vector<NColor> target(count), source(count);
                for (int i = 0; i < count; ++i) {
                    target[i] = any();
                    source[i] = any();
                }
                // Runs of one alpha, which a translucent blit weighs alike, then alpha 0 and 255, where a
                // lane error shows first.
                if (trial % 6 == 1)
                    for (NColor& pixel : source)
                        pixel.alpha = static_cast<uint8_t>(trial % 4 == 1 ? 254 : 255);
                // Set after the uniform alphas above, so in longer runs the single alpha holds
                // from pixel 2 on. The length check leaves at least one pixel with its drawn
                // alpha.
                if (count > 2) {
                    source[0].alpha = 0;
                    source[1].alpha = 255;
                }
                // At opacity 255 the weight equals the source's alpha, as 255 x (alpha + 1) >> 8
                // gives back each alpha from 0 to 255. Every third trial takes that case.
                const auto opacity = static_cast<uint8_t>(trial % 3 == 0 ? 255 : byte(random));
                std::vector<NColor> blended = target;
                NPixelBlendRows::Blend(blended.data(), source.data(), count, NPixelBlendSource<op>{opacity});
                NColor color = any();
                // Trials divisible by 8 get a colour of alpha 0 and the other multiples of 4 one
                // of alpha 255; the rest keep the drawn alpha.
                if (trial % 4 == 0)
                    color.alpha = static_cast<uint8_t>(trial % 8 == 0 ? 0 : 255);
                std::vector<NColor> filled = target;
                NPixelBlendRows::Fill(filled.data(), count, NPixelBlendColor<op>{color});
                std::vector<uint8_t> coverage(count);
                // Every fifth trial holds only coverages 0 and 255, the values for which a row
                // function might take a short cut; the others are mixed.
                for (uint8_t& c : coverage)
                    c = static_cast<uint8_t>(trial % 5 == 0 ? 255 * (byte(random) & 1) : byte(random));
                std::vector<NColor> covered = target;
                NPixelBlendRows::Cover(covered.data(), coverage.data(), count, NPixelBlendColor<op>{color});
                // The three row results started from copies of `target`, which is itself never
                // written, so each expected pixel can restart from it.
                for (int i = 0; i < count; ++i) {
                    NColor expected = target[i];
                    NPixelBlendSource<op>{opacity}.Apply(expected, source[i]);
                    ASSERT_EQ(blended[i], expected)
                        << "blend, op " << value << " trial " << trial << " pixel " << i;
                    expected = target[i];
                    // Fill takes no coverage of its own, so its counterpart is the colour step at
                    // 255.
                    NPixelBlendColor<op>{color}.Apply(expected, 255);
                    ASSERT_EQ(filled[i], expected)
                        << "fill, op " << value << " trial " << trial << " pixel " << i;
                    expected = target[i];
                    NPixelBlendColor<op>{color}.Apply(expected, coverage[i]);
                    ASSERT_EQ(covered[i], expected)
                        << "cover, op " << value << " trial " << trial << " pixel " << i;
                }
            }
        });
}
