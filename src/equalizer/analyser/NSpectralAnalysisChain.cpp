/*
 * Keeps the two-way links between chains and listeners: each side holds a list of the other, and
 * whichever is destroyed first removes itself from the other's list.
 */
#include "equalizer/analyser/NSpectralAnalysisChain.h"

#include "foundation/threads/NSynchronizer.h"

#include <algorithm>

NSpectralAnalysisChain::~NSpectralAnalysisChain() {
    for (NSpectralAnalysisListener* listener : listeners)
        std::erase(listener->chains_, this);
}

NSpectralAnalysisListener::~NSpectralAnalysisListener() {
    StopListeningAll();
}

void NSpectralAnalysisListener::StopListeningAll() noexcept {
    for (NSpectralAnalysisChain* chain : chains_) {
        // Frames call `OnFrame` with this lock held, so waiting for it lets a call running on
        // another thread finish before the listener leaves the list.
        chain->lock.Lock(NSynchronizer::kWaitForever);
        std::erase(chain->listeners, this);
        chain->lock.Unlock();
    }
    chains_.clear();
}

void NSpectralAnalysisListener::ListenTo(NSpectralAnalysisChain& chain) {
    if (std::find(chains_.begin(), chains_.end(), &chain) != chains_.end())
        return;
    chains_.push_back(&chain);
    NSynchronizerLocker locker(chain.lock);
    chain.listeners.push_back(this);
}

void NSpectralAnalysisListener::StopListening(NSpectralAnalysisChain& chain) noexcept {
    if (std::erase(chains_, &chain) == 0)
        return;
    chain.lock.Lock(NSynchronizer::kWaitForever);
    std::erase(chain.listeners, this);
    chain.lock.Unlock();
}
