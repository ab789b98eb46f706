/*
 * Drives an effect in real time from a thread of its own, with a steady test signal or, while a
 * recording is wanted, with fresh noise whose input and output are kept. Each pass of the loop
 * picks the input, processes one block, stores it if a recording is active, updates the timing
 * counters and sleeps until the next block is due. Recordings are handed over through an atomic
 * pointer, so the audio loop takes no lock.
 */
#include "HostRealtime.h"

#include <algorithm>
#include <chrono>

namespace nthost {

namespace {

/// Peak amplitude of the recordings' noise: -12 dBFS leaves room for the curve's boosts.
constexpr float kNoiseAmplitude = 0.25f;

/// Uniform noise in -amplitude..amplitude from a 32-bit xorshift.
void FillNoise(float* samples, int count, uint32_t& state) noexcept {
    // The state is read as unsigned: 4294967295 / 2147483647.5 - 1 gives 1, and small states come
    // out near -1. It must not start at zero, where it would stay.
    for (int n = 0; n < count; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        samples[n] = kNoiseAmplitude * float(double(state) / 2147483647.5 - 1.0);
    }
}

} // namespace

LiveRecording::LiveRecording(std::size_t frames, std::size_t skipped)
    : input_(frames), output_(frames), skipped_(skipped) {}

void LiveRecording::Take(const float* input, const float* output, int frames) noexcept {
    std::size_t from = 0;
    const auto count = std::size_t(frames);
    // The skip may span blocks: with 700 frames to skip and blocks of 512, the first block is
    // dropped whole and the second loses 188 and keeps 324.
    if (skipped_ > 0) {
        from = std::min(skipped_, count);
        skipped_ -= from;
    }
    const std::size_t at = written_.load(std::memory_order_relaxed);
    // Clamped to the room left, so a full recording takes nothing more.
    const std::size_t taken = std::min(count - from, input_.size() - at);
    std::copy(input + from, input + from + taken, input_.begin() + std::ptrdiff_t(at));
    std::copy(output + from, output + from + taken, output_.begin() + std::ptrdiff_t(at));
    // Published after both copies with release order, so a thread that loads this count with
    // acquire also sees the samples it covers.
    written_.store(at + taken, std::memory_order_release);
}

RealtimeFeed::RealtimeFeed(Effect& effect, int block)
    : effect_(effect), block_(block), left_(std::size_t(block)), right_(std::size_t(block)),
      outLeft_(std::size_t(block)), outRight_(std::size_t(block)) {
    // The effect is started before the thread exists, so `Run` never processes with an effect not
    // yet started.
    effect_.Start(kRate, block_);
    thread_ = std::thread([this] { Run(); });
}

RealtimeFeed::~RealtimeFeed() {
    stop_ = true;
    // Joining first ensures that no block is still in progress when the effect is stopped.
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
        // A block counts as late only when it begins more than a whole period after its due time.
        if (start > due + period)
            late_.fetch_add(1);
        LiveRecording* recording = NextInput();
        effect_.Process(inputs, outputs, block_);
        // Only the left channel is recorded, although both sides are fed noise.
        if (recording != nullptr)
            recording->Take(left_.data(), outLeft_.data(), block_);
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
        // Sleeping until an absolute time keeps small oversleeps from adding up from block to
        // block.
        std::this_thread::sleep_until(due);
    }
}

// Returns the recording that the block belongs to, or null when the test signal was played,
// including once the recording is full. The test signal does not advance during a recording and
// resumes where it stopped.
LiveRecording* RealtimeFeed::NextInput() noexcept {
    LiveRecording* recording = recording_.load(std::memory_order_acquire);
    if (recording == nullptr || recording->Full()) {
        signal_.Next(left_.data(), right_.data(), block_);
        return nullptr;
    }
    FillNoise(left_.data(), block_, noise_[0]);
    FillNoise(right_.data(), block_, noise_[1]);
    return recording;
}

// Only the address is stored, so the recording must outlive its use by the audio thread.
void RealtimeFeed::Record(LiveRecording& recording) noexcept {
    recording_.store(&recording, std::memory_order_release);
}

void RealtimeFeed::StopRecording() {
    const long before = blocks_.load();
    recording_.store(nullptr, std::memory_order_release);
    // A block that took the recording before it was let go counts itself once it is done with it.
    while (blocks_.load() == before && !stop_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace nthost
