#include "../../shellwin/posix/LockedFile.h"
#include "../ShellHeaderFixture.h"
#include "data/module/NConfiguration.h"

namespace {

using namespace shellhead;

TEST_F(ShellHeader, AConfigurationThatCannotBeWrittenStillGetsTheWholeHeader) {
    // The build writes the missing "OnlinePresetExchange"; here that fails, and the exchange stays off.
    const NSharedBytes path = NGetPluginConfigurationPath().ToNarrow(true);
    shellwin::LockedFile locked(reinterpret_cast<const char*>(path.Data()));
    ASSERT_FALSE(shell->SetConfirmationEnabled(false));
    ASSERT_TRUE(shell->RebuildEditor());
    Pump();
    EXPECT_EQ(CaptionButtonIds(Editor()), kCaptionButtons);
    EXPECT_EQ(ChildIds(Bar()), kBarControls);
    EXPECT_TRUE(shell->GetPresetManager().GetExchangeAddress().IsEmpty());
}

} // namespace
