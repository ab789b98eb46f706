// The heap that one plug-in instance without an editor holds: made through the VST 2.4 entry, set up for
// stereo at 48 kHz in blocks of 512 and past its first block. The C library's counts take in every block
// in use, whoever allocated it (operator new, the vector kit's aligned blocks, zlib), the large ones that
// it maps on their own included.

#include "EntriesTestSupport.h"

#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "platform/NPlatformLibrary.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace entriestest;
using nt::vst2::EffectOpcode;

constexpr int64_t kMaxInstanceBytes = 12'000'000;

int64_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

/// True when a block of a megabyte shows in the counts.
bool HeapCountsShowAllocations() {
    constexpr size_t kProbe = 1 << 20;
    const int64_t before = HeapInUse();
    // Through a volatile pointer, so that the compiler keeps the unused block.
    void* volatile probe = std::malloc(kProbe);
    const bool shown = probe != nullptr && HeapInUse() - before >= static_cast<int64_t>(kProbe);
    std::free(probe);
    return shown;
}

nt::vst2::Effect* MakeInstance() {
    nt::vst2::Effect* effect = VSTPluginMain(&MinimalHost::Callback);
    if (effect == nullptr)
        return nullptr;
    Dispatch(effect, EffectOpcode::Open);
    Dispatch(effect, EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, EffectOpcode::SetBlockSize, 0, 512);
    Dispatch(effect, EffectOpcode::MainsChanged, 0, 1);
    ProcessSine(effect, 512, 1);
    return effect;
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / 1e6;
}

TEST(InstanceMemory, AnInstanceWithoutAnEditorTakesUnder12MB) {
    // As the system's loader starts the library before the host's first call.
    ASSERT_TRUE(NLibraryProcessAttach(nt::platform::MainModule()));
    if (!HeapCountsShowAllocations())
        GTEST_SKIP() << "the C library does not count this program's heap (a sanitizer's allocator)";
    const int64_t start = HeapInUse();

    // The first instance also makes the module and whatever the process keeps once.
    nt::vst2::Effect* first = MakeInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->flags & nt::vst2::kFlagHasEditor, 0);
    const int64_t afterFirst = HeapInUse();
    nt::vst2::Effect* second = MakeInstance();
    ASSERT_NE(second, nullptr);
    const int64_t afterSecond = HeapInUse();
    EXPECT_LT(afterFirst - start, kMaxInstanceBytes) << Megabytes(afterFirst - start) << " MB";
    EXPECT_LT(afterSecond - afterFirst, kMaxInstanceBytes) << Megabytes(afterSecond - afterFirst) << " MB";
    RecordProperty("FirstInstanceBytes", std::to_string(afterFirst - start));
    RecordProperty("SecondInstanceBytes", std::to_string(afterSecond - afterFirst));

    // Closing gives an instance's memory back.
    Dispatch(second, EffectOpcode::Close);
    EXPECT_LT(HeapInUse() - afterFirst, (afterSecond - afterFirst) / 100) << "at most 1% stays";
    Dispatch(first, EffectOpcode::Close);
}

} // namespace
