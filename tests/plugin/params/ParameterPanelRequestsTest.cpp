/*
 * Checks the marks that tell a parameter panel which declarations changed: `MarkChanged` and
 * `MarkLoaded` set them, `Take` hands them over and empties the store, and `Clear` discards them.
 * A mark stays a single change when its index lies below the declaration count, and otherwise
 * turns into "all". The tests cover exact indices without allocation, the count a host sets from
 * its plug-in's info, and marking on one thread while another takes.
 */
#include "AllocationCounter.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "plugin/params/NParameterPanelRequests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

/// Every declaration index below `count` that `pending` holds as a single change.
std::vector<int32_t> SingleChanges(const NParameterPanelRequests::Pending& pending, int32_t count) {
    // The scan runs from -1 to `count` inclusive, one step beyond each end, so a stray mark just
    // outside the range shows up in the result and breaks the comparison.
    std::vector<int32_t> found;
    for (int32_t index = -1; index <= count; ++index)
        if (pending.IsSingleChange(index))
            found.push_back(index);
    return found;
}

} // namespace

TEST(ParameterPanelRequests, SingleChangesAreKeptExactlyAtAnyIndexAndOncePerKind) {
    NParameterPanelRequests marks;
    marks.SetDeclarationCount(150);
    EXPECT_FALSE(marks.HasPending());

    // The indices sit on both sides of 64 and 128 and at the two ends of the range, where marks
    // packed into 64-bit words would be most easily misplaced.
    const std::vector<int32_t> changed{0, 63, 64, 65, 127, 128, 149};
    {
        // Covers the marking calls alone, since taking and collecting below may allocate. Three
        // rounds over the same indices must still yield each index once.
        ffttest::AllocationCounter counter;
        for (int round = 0; round < 3; ++round)
            for (const int32_t index : changed)
                marks.MarkChanged(index);
        marks.MarkLoaded();
        EXPECT_EQ(counter.Count(), 0) << "the audio thread marks";
    }
    EXPECT_TRUE(marks.HasPending());
    NParameterPanelRequests::Pending pending = marks.Take();
    EXPECT_TRUE(pending.loaded);
    EXPECT_FALSE(pending.all) << "no single change counts as all";
    EXPECT_EQ(SingleChanges(pending, 150), changed);
    EXPECT_FALSE(marks.HasPending());
    EXPECT_FALSE(marks.Take().HasChanges());

    // "All changed" stays apart from the single changes that came with it.
    marks.MarkChanged(100);
    marks.MarkChanged(-1);
    pending = marks.Take();
    EXPECT_TRUE(pending.all);
    EXPECT_EQ(SingleChanges(pending, 150), std::vector<int32_t>{100});

    // An index the effect does not declare can only mean everything.
    for (const int32_t beyond : {150, 1000}) {
        marks.MarkChanged(beyond);
        pending = marks.Take();
        EXPECT_TRUE(pending.all) << beyond;
        EXPECT_TRUE(SingleChanges(pending, 1000).empty()) << beyond;
    }

    marks.MarkChanged(5);
    marks.Clear();
    EXPECT_FALSE(marks.HasPending());
}

TEST(ParameterPanelRequests, AHostMakesAMarkForEveryDeclarationOfItsPlugin) {
    std::vector<NParameterDeclaration> declarations(200);
    NPluginInfo info;
    info.declarations = declarations.data();
    info.declarationCount = 200;
    NAudioEffectPluginHost host;
    host.SetPluginInfo(&info);
    NParameterPanelRequests& marks = host.GetPanelRequests();
    EXPECT_EQ(marks.GetDeclarationCount(), 200);
    // 199 is the last declared index. Had the host set a smaller count, this mark would come back
    // as "all" instead of a single change.
    marks.MarkChanged(199);
    const NParameterPanelRequests::Pending pending = marks.Take();
    EXPECT_FALSE(pending.all);
    EXPECT_EQ(SingleChanges(pending, 200), std::vector<int32_t>{199});
}

TEST(ParameterPanelRequests, NoMarkIsLostWhileAnotherThreadTakesThem) {
    constexpr int32_t kDeclarations = 130;
    NParameterPanelRequests marks;
    marks.SetDeclarationCount(kDeclarations);
    std::atomic<bool> done{false};
    // Touched by the taker alone until `join`, so it needs no lock; the marks object is what the
    // two threads share.
    std::vector<bool> seen(kDeclarations, false);
    std::thread taker([&] {
        const auto collect = [&] {
            const NParameterPanelRequests::Pending pending = marks.Take();
            for (int32_t index = 0; index < kDeclarations; ++index)
                if (pending.IsSingleChange(index))
                    seen[static_cast<size_t>(index)] = true;
        };
        while (!done.load())
            collect();
        // One more take after the loop: marks may arrive between the last take and the moment
        // `done` is seen. The flag is stored after the final mark, so this take finds whatever was
        // left.
        collect();
    });
    for (int32_t index = 0; index < kDeclarations; ++index)
        marks.MarkChanged(index);
    done.store(true);
    taker.join();
    EXPECT_EQ(seen, std::vector<bool>(kDeclarations, true));
}
