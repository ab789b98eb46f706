/*
 * Decodes encoded fixtures through NAudioSample::ReadMPEG and compares them with stored reference
 * samples. One parameterized test checks the format first, then lines both signals up and limits
 * the largest difference and the length left uncompared. The cases cover Layers II and III, mono
 * and stereo, at rates from 8000 to 48000 Hz.
 */
#include "MPEGTestSupport.h"

using namespace audiotest;
using namespace mpegtest;

namespace {

struct EncodedCase {
    const char* name;
    int32_t channels;
    double rate;
};

class MPEGDecoderMatchesReference : public testing::TestWithParam<EncodedCase> {};

TEST_P(MPEGDecoderMatchesReference, WithinTwoSteps) {
    const EncodedCase& c = GetParam();
    ByteStream stream(Fixture(c.name));
    NAudioSample sample;
    sample.ReadMPEG(stream);
    // Stops here on a wrong channel count, because the alignment below takes the samples as
    // interleaved by that count.
    ASSERT_EQ(sample.GetChannelCount(), c.channels);
    EXPECT_EQ(sample.GetSampleRate(), c.rate);
    EXPECT_EQ(sample.GetBitsPerSample(), 16);
    const std::vector<int16_t> reference = Reference(c.name);
    const Alignment alignment = Align(Interleaved(sample), reference, c.channels);
    EXPECT_LE(alignment.worst, 2) << "offset " << alignment.offset;
    // At most 1152 samples per channel may stay uncompared, so a good match over a short stretch
    // is not enough.
    EXPECT_GE(alignment.compared, static_cast<int64_t>(reference.size()) / c.channels - 1152);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MPEGDecoderMatchesReference,
    testing::Values(EncodedCase{"l3_joint_44k.mp3", 2, 44100}, EncodedCase{"l3_mono_48k.mp3", 1, 48000},
                    EncodedCase{"l3_stereo_vbr_32k.mp3", 2, 32000}, EncodedCase{"l3_lsf_22k.mp3", 2, 22050},
                    EncodedCase{"l3_lsf_24k_mono.mp3", 1, 24000}, EncodedCase{"l3_lsf_16k.mp3", 2, 16000},
                    EncodedCase{"l3_25_11k.mp3", 2, 11025}, EncodedCase{"l3_25_12k_mono.mp3", 1, 12000},
                    EncodedCase{"l3_25_8k.mp3", 2, 8000}, EncodedCase{"l2_stereo_44k.mp2", 2, 44100},
                    EncodedCase{"l2_mono_48k.mp2", 1, 48000}, EncodedCase{"l2_stereo_44k_low.mp2", 2, 44100},
                    EncodedCase{"l2_mono_32k.mp2", 1, 32000}, EncodedCase{"l2_joint_48k.mp2", 2, 48000},
                    EncodedCase{"l2_lsf_24k.mp2", 2, 24000}),
    [](const testing::TestParamInfo<EncodedCase>& info) {
        // Test names may hold only letters, digits and underscores, so l3_joint_44k.mp3 becomes
        // l3_joint_44k_mp3.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

} // namespace
