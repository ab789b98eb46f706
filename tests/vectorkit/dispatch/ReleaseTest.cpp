// The release entry points, which need only the object header of a state or specification.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Stands in for a state or specification: the header is what the release functions look at, and
// the payload only gives it some size.
struct Object {
    VkObjectHeader header;
    int32_t payload[6];
};

/// A kit block holding an object of `kind`, marked owned.
Object* OwnedObject(VkObjectKind kind) {
    // The 1 in the header marks the block as owned by the kit, so a matching release also gives
    // the memory back. It must come from vkMemAlloc for that reason.
    auto* object = new (vkMemAlloc(sizeof(Object))) Object{{kind, 1}, {}};
    return object;
}

VkIirState* State(Object* object) {
    return reinterpret_cast<VkIirState*>(object);
}

// Runs each release function against each kind, for each index this processor supports. An
// accepted kind must be released and report vkOk; another kind must be refused with its header
// unchanged, and the test then frees the block itself.
TEST(Release, EachFreeAcceptsOnlyItsKindsAndReleasesOwnedBlocks) {
    using Free = VkStatus (*)(VkIirState*) noexcept;
    struct Case {
        Free free;
        std::vector<VkObjectKind> accepted;
    };
    const std::vector<VkObjectKind> kinds{IirKindDirect,   IirKindBiquad,   IirKindBiquadDf1, IirKindDirect64,
                                          IirKindBiquad64, IirKindOther64A, IirKindOther64B,  vkKindFftSpec};
    const std::vector<Case> cases{
        {&vkIirFree, {IirKindDirect, IirKindBiquad, IirKindBiquadDf1}},
        {&vkIirFree64, {IirKindDirect64, IirKindBiquad64}},
        {&vkIirFree64Alt, {IirKindOther64A, IirKindOther64B}},
    };
    // Stops at the supported index, since a higher one could select code that this processor
    // cannot run.
    for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
        const VkForcedCpuIndex forced(index);
        for (const Case& c : cases) {
            EXPECT_EQ(c.free(nullptr), vkErrNullPointer);
            for (const VkObjectKind kind : kinds) {
                // A new block for each combination, because an accepted one is gone after the
                // call.
                Object* object = OwnedObject(kind);
                const bool accepted =
                    std::find(c.accepted.begin(), c.accepted.end(), kind) != c.accepted.end();
                // A refused release leaves the block alive; the sanitizers see a leak or a double release.
                EXPECT_EQ(c.free(State(object)), accepted ? vkOk : vkErrContextMismatch) << kind;
                if (!accepted) {
                    EXPECT_EQ(object->header.kind, kind);
                    vkMemFree(object);
                }
            }
        }
    }
}

TEST(Release, StatesTheKitDidNotAllocateAreLeftAlone) {
    // The object lies on the stack with the owned mark at 0, so passing it to the allocator would
    // be an error. The call still reports vkOk and leaves the kind alone, which is why a second
    // call succeeds as well.
    Object object{{IirKindBiquad64, 0}, {1, 2}};
    EXPECT_EQ(vkIirFree64(State(&object)), vkOk);
    EXPECT_EQ(object.header.kind, IirKindBiquad64);
    EXPECT_EQ(vkIirFree64(State(&object)), vkOk);
}

TEST(Release, FreedSpecificationLosesItsKind) {
    // Unlike the IIR state above, a specification has its kind set to vkKindNone even when it is
    // not owned, so a second release of the same memory is refused.
    Object local{{vkKindFftSpec, 0}, {}};
    auto* spec = reinterpret_cast<VkFftSpec*>(&local);
    EXPECT_EQ(vkFftFree(nullptr), vkErrNullPointer);
    EXPECT_EQ(vkFftFree(spec), vkOk);
    EXPECT_EQ(local.header.kind, vkKindNone);
    EXPECT_EQ(vkFftFree(spec), vkErrContextMismatch);

    Object* owned = OwnedObject(vkKindFftSpec);
    EXPECT_EQ(vkFftFree(reinterpret_cast<VkFftSpec*>(owned)), vkOk);
    // The refused FFT release must leave this block whole, since vkIirFree releases it just after.
    Object* iir = OwnedObject(IirKindBiquad);
    EXPECT_EQ(vkFftFree(reinterpret_cast<VkFftSpec*>(iir)), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree(State(iir)), vkOk);
}

} // namespace
