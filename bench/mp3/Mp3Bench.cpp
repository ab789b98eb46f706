// Decoding MPEG-1 Layer III to 16-bit samples: the whole of a five-minute stereo file at 128 kbit/s,
// against the ffmpeg program decoding the same file on one thread ("ffmpeg -threads 1 -i FILE -f null -",
// process start included). The file is made from a synthetic signal at the first run, beside this program.

#include "NBench.h"

#include "audiofiles/mpeg/NMPEGAudioDecoder.h"
#include "audiofiles/mpeg/NStreamBitFile.h"
#include "data/streams/NMemoryStream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path Folder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

/// Makes the file once: five minutes of two chirps with noise bursts, encoded by ffmpeg's Layer III encoder.
std::filesystem::path MakeFile() {
    const std::filesystem::path path = Folder() / "mp3_decode_5min.mp3";
    if (std::filesystem::exists(path))
        return path;
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
        "'aevalsrc=0.3*sin(2*PI*(200+20*t)*t)+0.2*(random(0)-0.5)*lt(mod(t\\,0.5)\\,0.05)|"
        "0.3*sin(2*PI*(300+15*t)*t)+0.1*sin(2*PI*3000*t):s=44100:d=300' "
        "-c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 -f mp3 '" +
        path.string() + ".part' && mv '" + path.string() + ".part' '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mp3_decode: ffmpeg could not make the file\n");
        std::exit(1);
    }
    return path;
}

} // namespace

int main() {
    const std::filesystem::path path = MakeFile();
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NMemoryStream stream;
    stream.AttachBuffer(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    std::vector<uint8_t> block;

    const auto decode = [&] {
        stream.Seek(0, NSeekOrigin::Start);
        NStreamBitFile file(stream);
        NMPEGAudioDecoder decoder;
        decoder.Prepare(file, 16384, 16384, NMPEGAudioDecoder::Options{});
        block.resize(4 * 1152);
        int64_t total = 0;
        while (const int32_t got = decoder.DecodeBlock(block.data()))
            total += got;
        // Five minutes of stereo 16-bit samples at least.
        if (total < int64_t{300} * 44100 * 4) {
            std::fprintf(stderr, "mp3_decode: the file did not decode\n");
            std::exit(1);
        }
        nt::bench::KeepValue(total);
    };
    const std::string reference =
        "ffmpeg -hide_banner -loglevel error -threads 1 -i '" + path.string() + "' -f null -";
    const auto ffmpeg = [&] {
        if (std::system(reference.c_str()) != 0)
            std::exit(1);
    };
    nt::bench::Options options;
    options.repetitions = 3;
    nt::bench::Compare("mp3_decode", 0.3, decode, ffmpeg, options);
}
