/*
 * Forwards calls through one null check, which passes the operation's name to the error raised
 * when no target is set.
 */
#include "data/streams/NDispatchStream.h"

NStream& NDispatchStream::Target(const char* operation) const {
    if (target_ == nullptr)
        NThrowNotImplemented(operation);
    return *target_;
}

void NDispatchStream::Seek(int64_t offset, NSeekOrigin origin) {
    Target("seek in a stream").Seek(offset, origin);
}

void NDispatchStream::Flush() {
    Target("flush stream").Flush();
}

bool NDispatchStream::IsEnd() {
    return Target("end of stream test").IsEnd();
}

bool NDispatchStream::IsOpen() {
    return target_ != nullptr;
}
