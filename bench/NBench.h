#pragma once

/// The benchmark harness: a benchmark times a measured routine and a reference routine in the same run
/// and reports the ratio reference time / measured time (higher is better) together with its target.
///
///     int main() {
///         std::vector<float> a(4096, 1.0f), b(4096, 2.0f);
///         nt::bench::Compare("vkAdd_f32_4096", 2.0, [&] { vkAdd(a.data(), b.data(), a.data(), 4096); },
///                            [&] { for (int i = 0; i < 4096; ++i) a[i] = a[i] + b[i]; });
///     }
///
/// Each result is one line "name ratio target", appended to the file named by NTESSELLA_BENCH_OUT (as
/// `make bench` sets it) and written to standard output.

#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nt::bench {

/// Keeps the compiler from dropping the computation of `value`.
template <class T> inline void KeepValue(const T& value) {
    __asm__ __volatile__("" : : "r,m"(value) : "memory");
}

/// CPU time of the calling thread, seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Makes the compiler assume that all memory has been read and written.
inline void ClobberMemory() {
    __asm__ __volatile__("" : : : "memory");
}

struct Options {
    int repetitions = 9;                ///< each routine's time is the best of this many repetitions
    double secondsPerRepetition = 0.02; ///< a repetition calls the routine at least this long
};

namespace detail {

using Clock = std::chrono::steady_clock;

/// Seconds that `count` calls of `routine` take.
template <class Routine> double Time(Routine& routine, long count) {
    const auto start = Clock::now();
    for (long i = 0; i < count; ++i) {
        routine();
        ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The number of calls that take at least `seconds`; also warms caches and branch predictors.
template <class Routine> long CallsFor(Routine& routine, double seconds) {
    long count = 1;
    while (count < (1L << 40)) {
        const double taken = Time(routine, count);
        if (taken >= seconds) {
            return count;
        }
        const double factor = taken > 0 ? std::min(10.0, 1.2 * seconds / taken) : 10.0;
        count = std::max(count + 1, static_cast<long>(static_cast<double>(count) * factor));
    }
    return count;
}

/// A number as text with three decimals, without the C locale.
inline std::string Fixed3(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
    return std::string(text, end);
}

inline void Report(std::string_view name, double ratio, double target) {
    std::string line(name);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }, '_');
    line += ' ' + Fixed3(ratio) + ' ' + Fixed3(target) + '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    if (const char* path = std::getenv("NTESSELLA_BENCH_OUT"); path != nullptr && *path != '\0') {
        if (std::FILE* file = std::fopen(path, "ab")) {
            std::fputs(line.c_str(), file);
            std::fclose(file);
        }
    }
}

} // namespace detail

/// Reports a ratio that a benchmark measured in its own way (a count, not a time) as "name ratio target".
inline void Report(std::string_view name, double ratio, double target) {
    detail::Report(name, ratio, target);
}

/// Times `measured` and `reference` alternately, best of `options.repetitions` each, reports
/// "name ratio target" and returns the ratio (reference time per call / measured time per call).
/// `name` is one word; spaces become underscores.
template <class Measured, class Reference>
double Compare(std::string_view name, double target, Measured&& measured, Reference&& reference,
               Options options = {}) {
    const long measuredCalls = detail::CallsFor(measured, options.secondsPerRepetition);
    const long referenceCalls = detail::CallsFor(reference, options.secondsPerRepetition);
    double measuredBest = 1e300;
    double referenceBest = 1e300;
    for (int i = 0; i < options.repetitions; ++i) {
        measuredBest = std::min(measuredBest, detail::Time(measured, measuredCalls));
        referenceBest = std::min(referenceBest, detail::Time(reference, referenceCalls));
    }
    const double ratio = (referenceBest / static_cast<double>(referenceCalls)) /
                         (measuredBest / static_cast<double>(measuredCalls));
    detail::Report(name, ratio, target);
    return ratio;
}

} // namespace nt::bench
