#pragma once

#include "data/streams/NStream.h"

/// A stream layer over another stream, the target, which it does not own: the caller keeps the target
/// alive and closes it. `Seek`, `Flush` and `IsEnd` go to the target unchanged; without a target they
/// fail as not implemented.
class NDispatchStream : public NStream {
public:
    explicit NDispatchStream(NStream* target) noexcept : target_(target) {}

    NStream* GetTarget() const noexcept { return target_; }
    void SetTarget(NStream* target) noexcept { target_ = target; }

    void Seek(int64_t offset, NSeekOrigin origin) override;
    void Flush() override;
    bool IsEnd() override;
    /// True when a target is set.
    bool IsOpen() override;

protected:
    /// The target; throws as not implemented for `operation` when there is none.
    NStream& Target(const char* operation) const;

private:
    NStream* target_;
};
