#include "HostRealtime.h"

#include <algorithm>
#include <chrono>

namespace nthost {

RealtimeFeed::RealtimeFeed(Effect& effect)
    : effect_(effect), left_(kBlock), right_(kBlock), outLeft_(kBlock), outRight_(kBlock) {
    effect_.Start(kRate, kBlock);
    thread_ = std::thread([this] { Run(); });
}

RealtimeFeed::~RealtimeFeed() {
    stop_ = true;
    thread_.join();
    effect_.Stop();
}

void RealtimeFeed::Run() {
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlock / kRate));
    float* inputs[2] = {left_.data(), right_.data()};
    float* outputs[2] = {outLeft_.data(), outRight_.data()};
    auto due = Clock::now();
    while (!stop_.load()) {
        if (Clock::now() > due + period)
            late_.fetch_add(1);
        signal_.Next(left_.data(), right_.data(), kBlock);
        effect_.Process(inputs, outputs, kBlock);
        const auto zero = [](float sample) { return sample == 0.0f; };
        if (std::all_of(outLeft_.begin(), outLeft_.end(), zero) &&
            std::all_of(outRight_.begin(), outRight_.end(), zero))
            silent_.fetch_add(1);
        blocks_.fetch_add(1);
        due += period;
        std::this_thread::sleep_until(due);
    }
}

} // namespace nthost
