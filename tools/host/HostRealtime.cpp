#include "HostRealtime.h"

#include <algorithm>
#include <chrono>

namespace nthost {

RealtimeFeed::RealtimeFeed(Effect& effect, int block)
    : effect_(effect), block_(block), left_(std::size_t(block)), right_(std::size_t(block)),
      outLeft_(std::size_t(block)), outRight_(std::size_t(block)) {
    effect_.Start(kRate, block_);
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
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(block_ / kRate));
    float* inputs[2] = {left_.data(), right_.data()};
    float* outputs[2] = {outLeft_.data(), outRight_.data()};
    const auto silent = [](const std::vector<float>& channel) {
        return std::all_of(channel.begin(), channel.end(), [](float sample) { return sample == 0.0f; });
    };
    auto due = Clock::now();
    while (!stop_.load()) {
        const auto start = Clock::now();
        if (start > due + period)
            late_.fetch_add(1);
        signal_.Next(left_.data(), right_.data(), block_);
        effect_.Process(inputs, outputs, block_);
        const auto took = Clock::now() - start;
        if (took > period)
            overlong_.fetch_add(1);
        const long micros = long(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        if (micros > longest_.load())
            longest_ = micros;
        if (silent(outLeft_) && silent(outRight_))
            silent_.fetch_add(1);
        blocks_.fetch_add(1);
        due += period;
        // A feed that fell behind starts again from now rather than racing to catch up.
        if (Clock::now() > due + 4 * period)
            due = Clock::now();
        std::this_thread::sleep_until(due);
    }
}

} // namespace nthost
