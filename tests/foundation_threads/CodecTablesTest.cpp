/*
 * Checks that code page codecs and their reverse tables can be looked up and built by many threads
 * at once. A single-threaded pass first records each codec's address and encoded bytes, then the
 * tables are released and eight threads repeat the work from a common start. Any difference is
 * counted in one atomic and judged after the join.
 */
#include "ThreadTestSupport.h"

#include "foundation/text/NCodePages.h"
#include "foundation/text/NCodecRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> BytesOf(const NSharedBytes& bytes) {
    return std::vector<uint8_t>(bytes.Data(), bytes.Data() + bytes.Size());
}

} // namespace

TEST(CodecTables, FirstLookupsAndEncodingsOnManyThreadsAgree) {
    const char* const names[] = {"windows-1252", "koi8-r",      "GREEK", "cp866",
                                 "latin2",       "Apple Roman", "roman8"};
    constexpr int kNames = static_cast<int>(std::size(names));
    // Mixes Latin, Greek, Cyrillic and a block character, so that no single page is likely to hold
    // them all and encoding also meets characters it cannot map.
    const std::u16string units = u"caf\u00E9 \u20AC \u0416\u0436 \u03A9 \u0160 \u2591 \u00FF";
    NString text;
    text.AppendWide(units.data(), static_cast<int32_t>(units.size()));
    std::vector<const NEncoding::Codec*> codecs;
    std::vector<std::vector<uint8_t>> expected;
    for (const char* name : names) {
        codecs.push_back(NEncoding::GetCodec(NString(name)));
        expected.push_back(BytesOf(codecs.back()->Encode(text, false)));
    }

    // Registry and reverse tables empty again: the threads race to fill and build them.
    NEncoding::ReleaseCodecTables();
    Gate start;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            start.Wait();
            for (int i = 0; i < kNames; ++i) {
                // Each thread starts at another name to vary the order of first lookups. With
                // seven names, threads 0 and 7 both start at the first one and compete for it.
                const int page = (i + t) % kNames;
                const NEncoding::Codec* codec = NEncoding::GetCodec(NString(names[page]));
                // The address is compared too: a lookup after the release must give the same codec
                // object as before.
                if (codec != codecs[page] || BytesOf(codec->Encode(text, false)) != expected[page])
                    ++mismatches;
            }
        });
    }
    start.Open();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    for (const NEncoding::Codec* codec : codecs)
        EXPECT_EQ(static_cast<const NEncoding::TableCodec*>(codec)->GetCodePage().GetReverseCount(), 128);
}
