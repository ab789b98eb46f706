/*
 * Writes files under chosen names to a temporary folder and checks which reader
 * NAudioSample::LoadFile gives them to. The fixture's Load turns each outcome into one string, the
 * channel count or the exception text, so success and failure are compared alike. A known
 * extension commits to its reader and reports that reader's error; other names go through a trial
 * of the readers that ends in an unknown-format error.
 */
#include "AudioTestSupport.h"

using namespace audiotest;

namespace {

/// A 60-byte NAF header and two samples.
Bytes NafFile() {
    Builder b;
    b.Text("NAF1").Zeros(32).LE32(8000).LE32(1).LE32(2).LE32(0x3F800000).Zeros(8);
    return b.LE32(0x7FFFFFFF).LE32(0);
}

/// A WAVE file whose format tag says MPEG audio.
Bytes MpegInWav() {
    Builder b;
    // The format chunk is well formed, 16 bytes long, so only the tag 0x55 can be the reason for a
    // refusal.
    b.Text("RIFF").LE32(0).Text("WAVE").Text("fmt ").LE32(16).LE16(0x55).LE16(2).LE32(44100).LE32(0).LE16(1);
    return b.LE16(0).Text("data").LE32(4).LE32(0xFFFB9064);
}

class AudioFileLoader : public ::testing::Test {
protected:
    /// Loads `bytes` from a file of that name and gives the channel count, or the message it throws.
    std::string Load(const std::string& name, const Bytes& bytes) {
        // A new sample for each call, so no channel count is left over from an earlier load.
        // Exceptions of other types are not caught and fail the test.
        NAudioSample sample;
        try {
            sample.LoadFile(folder_.Write(name, bytes));
        } catch (const NException& exception) {
            return Utf8(exception.Message());
        }
        return std::to_string(sample.GetChannelCount()) + " channels";
    }

    TempFolder folder_;
};

} // namespace

TEST_F(AudioFileLoader, TheExtensionPicksTheReaderInAnyCase) {
    const Bytes aiff = Fixture("s16_stereo.aiff");
    for (const char* name : {"a.aif", "b.AIFF", "c.Aif", "d.aifc"})
        EXPECT_EQ(Load(name, aiff), "2 channels") << name;
    EXPECT_EQ(Load("e.WAV", Fixture("s24_3ch.wav")), "3 channels");
    EXPECT_EQ(Load("f.Flac", Fixture("s16_stereo.flac")), "2 channels");
    EXPECT_EQ(Load("g.naf", NafFile()), "1 channels");

    // The named reader's failure is the answer: no other reader is tried.
    EXPECT_EQ(Load("h.wav", aiff), InvalidContents("The stream is not a RIFF standard file."));
    EXPECT_EQ(Load("i.wav", MpegInWav()), InvalidContents("Invalid WAVe file format tag contents."));
    EXPECT_EQ(Load("j.flac", aiff), "Could not load flac file.");
    // Only the last extension counts.
    EXPECT_EQ(Load("k.aiff.wav", aiff), InvalidContents("The stream is not a RIFF standard file."));
}

TEST_F(AudioFileLoader, OtherExtensionsTryEveryReaderInTurn) {
    EXPECT_EQ(Load("a.dat", Fixture("s16_stereo.wav")), "2 channels");
    EXPECT_EQ(Load("b.wave", Fixture("s16_stereo.aiff")), "2 channels");
    EXPECT_EQ(Load("c", NafFile()), "1 channels");
    EXPECT_EQ(Load("d.snd", Fixture("s24_mono.flac")), "1 channels");

    // No reader accepts 100 bytes of 0x11. The path is kept because the message quotes it in full.
    const NString path = folder_.Write("e.dat", Bytes(100, 0x11));
    NAudioSample sample;
    const NException thrown = Thrown([&] { sample.LoadFile(path); });
    EXPECT_EQ(Utf8(thrown.Message()), "Unknown audio format " + Utf8(path) + ".");
    EXPECT_EQ(thrown.Code(), 0);
}

TEST_F(AudioFileLoader, MissingFilesFailAsTheirNameSays) {
    // In the trial a file that cannot be opened looks like one that no reader knows; only a known
    // extension brings out the open error.
    const NString unknown = folder_.Path("missing.dat");
    NAudioSample sample;
    EXPECT_EQ(MessageOf([&] { sample.LoadFile(unknown); }), "Unknown audio format " + Utf8(unknown) + ".");
    const NString wav = folder_.Path("missing.wav");
    EXPECT_EQ(MessageOf([&] { sample.LoadFile(wav); }),
              "File \"" + Utf8(wav) + "\" could not be open. Make sure it exists.");
}

TEST_F(AudioFileLoader, AFileWithoutSamplesIsEmpty) {
    // Two 16-bit channels make a 4-byte frame, so 3 bytes of data hold no whole frame. The trial
    // reports this too as an empty file, not as an unknown format.
    Builder b;
    b.Text("RIFF").LE32(0).Text("WAVE").Text("fmt ").LE32(16).LE16(1).LE16(2).LE32(8000).LE32(0).LE16(4);
    b.LE16(16).Text("data").LE32(3).Zeros(3);
    EXPECT_EQ(Load("a.wav", b), "Empty audio file.");
    EXPECT_EQ(Load("b.dat", b), "Empty audio file.");
}

TEST_F(AudioFileLoader, MPEGFilesGoToTheMPEGReader) {
    EXPECT_EQ(Load("b.MP3", Fixture("l3_mono_48k.mp3")), "1 channels");
    // Last in the trial order: after the four others have refused the file.
    EXPECT_EQ(Load("c.dat", Fixture("l2_stereo_44k.mp2")), "2 channels");
    // The WAVE file is still accepted in the trial, while the .mp3 name below sends the same bytes
    // to the MPEG reader alone, which refuses them.
    EXPECT_EQ(Load("d.dat", Fixture("s16_stereo.wav")), "2 channels");
    EXPECT_EQ(Load("e.dat", Fixture("l3_in_riff.wav")), "1 channels");
    EXPECT_EQ(Load("f.mp3", Fixture("s16_stereo.wav")),
              "Invalid file contents. Error initializing MPEG decoder.");
}
