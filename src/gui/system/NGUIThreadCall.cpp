#include "gui/system/NGUIThreadCall.h"

#include "foundation/NException.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"

#include <utility>

namespace {

struct NGUIThreadCallParams {
    NEventProcessor* processor = nullptr;
    std::function<void()> call;
};

/// The one event of the posted calls, with its own handler; made on first use and kept for the process.
class PostedCalls final : public NEventTarget {
public:
    PostedCalls() { event_.AddHandler(this, &PostedCalls::Run); }

    void Post(std::function<void()> call) { event_.Post(&gEventProcessor, {nullptr, std::move(call)}); }

private:
    void Run(NGUIThreadCallParams& record) {
        NCatchAll("NPostToGUIThread", [&record] { record.call(); });
    }

    NEvent<NGUIThreadCallParams> event_;
};

} // namespace

void NPostToGUIThread(std::function<void()> call) {
    static PostedCalls* calls = new PostedCalls();
    calls->Post(std::move(call));
}
