#pragma once

#include "foundation/text/NString.h"
#include "foundation/threads/NSynchronizer.h"
#include "plugin/effect/NPlugin.h"

#include <string>

namespace specialtest {

/// A lock that counts its acquisitions and tells whether it is held.
class CountingLock : public NSynchronizer {
public:
    int Lock(int) override {
        ++locks;
        ++held;
        return 0;
    }
    void Unlock() override { --held; }

    int locks = 0;
    int held = 0;
};

/// An effect that counts the changes it is told of, over a counting lock.
class CountingPlugin : public NPlugin {
public:
    CountingPlugin() { SetLockReference(&lock); }
    ~CountingPlugin() override { SetLockReference(nullptr); }

    void OnParameterChanged(int32_t index) override {
        ++changes;
        lastIndex = index;
        heldWhenChanged = lock.held > 0;
    }

    CountingLock lock;
    int changes = 0;
    int lastIndex = 0;
    bool heldWhenChanged = false;
};

inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

} // namespace specialtest
