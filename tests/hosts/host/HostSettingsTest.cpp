/*
 * Checks the path from stored settings to a gain curve: ParseXml builds the element tree,
 * ReadDrawnCurve takes the graph's points from it, and GainDb evaluates them at a frequency.
 * ReadStateCurve and ReadStatePrefilter start from a plug-in state's bytes instead, which may be
 * zlib-compressed. A point's x is the base-10 logarithm of the frequency and a curve point's y is
 * a fraction of the range in dB, so the expected values can be worked out by hand. Input that
 * cannot be read must raise std::runtime_error.
 */
#include "HostSettings.h"
#include "HostAudio.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(HostSettings, TheExampleDrawsItsThreeBandsOverLogFrequency) {
    const auto bytes = nthost::ReadFile(NT_EXAMPLE_SETTINGS);
    const auto settings =
        nthost::ParseXml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ASSERT_EQ(settings->name, "settings");
    const nthost::DrawnCurve curve = nthost::ReadDrawnCurve(*settings);
    EXPECT_EQ(curve.points.size(), 8u);
    EXPECT_EQ(curve.rangeDb, 24.0);
    EXPECT_NEAR(curve.GainDb(80.0), 6.0, 1e-9);
    EXPECT_NEAR(curve.GainDb(2500.0), -6.0, 1e-9);
    EXPECT_NEAR(curve.GainDb(1000.0), 0.0, 1e-9);
    // The geometric mean, about 141 Hz, is the middle of the two frequencies on a logarithmic
    // axis; their arithmetic mean of 165 Hz would lie past it.
    EXPECT_NEAR(curve.GainDb(std::sqrt(80.0 * 250.0)), 3.0, 1e-9); // halfway in log frequency
    EXPECT_NEAR(curve.GainDb(10.0), 0.0, 1e-9);                    // the end points continue flat
    EXPECT_NEAR(curve.GainDb(22000.0), 6.0, 1e-9);
}

TEST(HostSettings, ReadsItemsAsThePlugInDoes) {
    const auto settings = nthost::ParseXml(
        "<?xml version=\"1.0\"?><!-- c --><settings parameterGain='3'><Graph>"
        "<point x=\"3\" y=\"0.5\"/><Other x=\"2\" y=\"1\"/><Point x=\"2\" y='-0.5'>text &amp; more</Point>"
        "</Graph></settings>");
    const nthost::DrawnCurve curve = nthost::ReadDrawnCurve(*settings);
    ASSERT_EQ(curve.points.size(), 2u); // names of items without regard to case, sorted by x
    EXPECT_EQ(curve.points[0].x, 2.0);
    EXPECT_EQ(curve.points[0].y, -0.5);
    EXPECT_EQ(curve.rangeDb, 24.0); // no range stored: the default
    // x = 2.5 is midway between y -0.5 and 0.5, hence 0 dB.
    EXPECT_NEAR(curve.GainDb(std::pow(10.0, 2.5)), 0.0, 1e-12);
    EXPECT_THROW(nthost::ReadDrawnCurve(*nthost::ParseXml("<settings/>")), std::runtime_error);
}

std::vector<uint8_t> Compressed(const std::string& text) {
    // compressBound gives the worst-case size, which compress needs as the buffer's capacity;
    // compress then overwrites `size` with the length used, and the resize drops the rest.
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> bytes(size);
    compress(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    bytes.resize(size);
    return bytes;
}

TEST(HostSettings, ReadsTheCurveOfAStateCompressedOrPlain) {
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                 "<settings parameterRange=\"12\" parametergain=\"-3.5\"><graph>"
                                 "<Point x=\"2\" y=\"0.5\"/><Point x=\"3\" y=\"-0.5\"/></graph></settings>";
    const std::vector<uint8_t> plain(document.begin(), document.end());
    for (const std::vector<uint8_t>& state : {Compressed(document), plain}) {
        const nthost::DrawnCurve curve = nthost::ReadStateCurve(state);
        EXPECT_EQ(curve.points.size(), 2u);
        // CurveDb leaves the output gain out: 0.5 * 12 = 6 dB. GainDb adds the stored -3.5, giving
        // 2.5 here and -6 - 3.5 = -9.5 at 1 kHz.
        EXPECT_NEAR(curve.CurveDb(100.0), 6.0, 1e-12);
        EXPECT_NEAR(curve.GainDb(100.0), 2.5, 1e-12); // the output gain moves the whole response
        EXPECT_NEAR(curve.GainDb(1000.0), -9.5, 1e-12);
    }
    std::vector<uint8_t> damaged = Compressed(document);
    damaged.resize(damaged.size() / 2);
    EXPECT_THROW(nthost::ReadStateCurve(damaged), std::runtime_error);
    // Well-formed and intact once unpacked, but its root is not `settings`, so the refusal
    // concerns the content and not the compression.
    const std::string other = "<preset><graph/></preset>";
    EXPECT_THROW(nthost::ReadStateCurve(Compressed(other)), std::runtime_error);
    EXPECT_THROW(nthost::ReadStateCurve(std::vector<uint8_t>{1, 2, 3}), std::runtime_error);
}

TEST(HostSettings, ReadsThePrefilterOfAStateInFrequencyOrder) {
    const std::string document = "<settings><graph/><Analyzer><Prefiltering MinY=\"-90\" MaxY=\"20\">"
                                 "<Point x=\"4.3\"/><Point x=\"1.8\" y=\"20\"/><Point x=\"1.3\"/>"
                                 "<Point x=\"2.5\" y=\"-7.5\"/></Prefiltering></Analyzer></settings>";
    const std::vector<nthost::PrefilterPoint> points = nthost::ReadStatePrefilter(Compressed(document));
    // The points are stored in the order 4.3, 1.8, 1.3, 2.5 and must come back sorted by x. Their
    // y is already in dB: 20 stays 20, unlike a curve point's fraction of the range.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 1.3);
    EXPECT_EQ(points[0].db, 0.0); // no y stored: 0 dB
    EXPECT_EQ(points[1].db, 20.0);
    EXPECT_EQ(points[2].db, -7.5);
    EXPECT_EQ(points[3].x, 4.3);
    // The first document has no Analyzer at all, the second has one without a Prefiltering
    // element.
    for (const char* without : {"<settings><graph/></settings>", "<settings><Analyzer/></settings>"})
        EXPECT_THROW(nthost::ReadStatePrefilter(Compressed(without)), std::runtime_error) << without;
}

// Puts `start` among the attributes of the first point, since a segment takes its shape from the
// point where it begins. The gain runs from 0 dB at 100 Hz to 10 dB at 1 kHz.
std::unique_ptr<nthost::XmlElement> OneSegment(const std::string& start) {
    return nthost::ParseXml("<settings parameterRange=\"10\"><graph><Point x=\"2\" y=\"0\" " + start +
                            "/><Point x=\"3\" y=\"1\"/></graph></settings>");
}

TEST(HostSettings, DrawsEachSegmentShapeAsThePlugInStoresIt) {
    struct Case {
        const char* start;
        double at;   // t over the segment
        double rise; // of the gain, 0..1
    };
    // The Double 1 rows follow from the Mode 2 row with the same curvature: a quarter of the way
    // is the middle of the first half, so the rise is 0.28125 / 2 = 0.140625, and the second half
    // mirrors it to 1 - 0.140625 = 0.859375.
    const Case cases[] = {
        {"", 0.5, 0.5},                               // "Mode 2" without curvature: a straight line
        {"c=\"0.5\"", 0.5, 0.28125},                  // "Mode 2" is the type when none is stored
        {"Type=\"Mode 2\" c=\"-0.5\"", 0.5, 0.71875}, // mirrored through the middle
        {"Type=\"Mode 1\" c=\"0.5\"", 0.5, 0.375},
        {"Type=\"Mode 3\" c=\"0.5\"", 0.5, 0.0101654},
        {"Type=\"Free 1\" c=\"0.5\"", 0.5, 0.625},
        {"Type=\"Double 1\" c=\"0.5\"", 0.25, 0.140625},
        {"Type=\"Double 1\" c=\"0.5\"", 0.75, 0.859375},
    };
    for (const Case& test : cases) {
        const nthost::DrawnCurve curve = nthost::ReadDrawnCurve(*OneSegment(test.start));
        // With `at` 0.25 the frequency is 10^2.25, about 178 Hz, and a rise of 0.140625 means
        // 1.40625 dB. The two checks after it hold the ends in place whatever the shape.
        EXPECT_NEAR(curve.GainDb(std::pow(10.0, 2.0 + test.at)), 10.0 * test.rise, 1e-5) << test.start;
        EXPECT_NEAR(curve.GainDb(100.0), 0.0, 1e-9) << test.start;
        EXPECT_NEAR(curve.GainDb(1000.0), 10.0, 1e-9) << test.start;
    }
    // Points a hair apart make a step: the gain of the first holds to the second.
    const auto step = nthost::ParseXml("<settings parameterRange=\"10\"><graph><Point x=\"2\" y=\"0\"/>"
                                       "<Point x=\"2.0000000001\" y=\"-1\" Type=\"Mode 2\" c=\"-0.8\"/>"
                                       "<Point x=\"3\" y=\"0\"/></graph></settings>");
    // The second segment climbs from -10 dB to 0 dB; its negative curvature puts 0.85 of that
    // climb before the middle, which leaves -1.5 dB.
    EXPECT_NEAR(nthost::ReadDrawnCurve(*step).GainDb(std::pow(10.0, 2.5)), -1.5, 1e-6);
    // Shapes this host does not draw are refused rather than drawn wrong.
    for (const char* start : {"Type=\"Sines\" c=\"0.5\"", "Type=\"Smooth 1\"", "SmoothX1=\"0.1\""})
        EXPECT_THROW(nthost::ReadDrawnCurve(*OneSegment(start)), std::runtime_error) << start;
}

TEST(HostSettings, RefusesMalformedMarkup) {
    // In turn: nothing at all, a tag cut off, crossed end tags, a value without quotes, a quote
    // left open, two roots and a missing end tag.
    for (const char* text : {"", "<settings", "<a><b></a></b>", "<a x=1/>", "<a x=\"1/>", "<a/><b/>", "<a>"})
        EXPECT_THROW(nthost::ParseXml(text), std::runtime_error) << text;
    // None of the 300 nested elements is closed, so the text must be refused like the single "<a>"
    // above, at whatever depth the parser gives up.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    EXPECT_THROW(nthost::ParseXml(deep), std::runtime_error);
}

} // namespace
