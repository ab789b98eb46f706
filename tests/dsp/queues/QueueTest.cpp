/*
 * Checks the sample queue, the delay line, the linear resampler and the zero-stuffing upsampler
 * against results worked out by hand or by a simple model. Inputs are mostly ramps of whole
 * numbers, so an output value tells which input position it came from. The queue and delay tests
 * feed blocks and compare the order and the amount held. The resampler tests hold a two-buffer and
 * an in-place form against one long double reference.
 */
#include "dsp/filters/NDelay.h"
#include "dsp/filters/NUpsample.h"
#include "dsp/queues/NArrayQueue.h"
#include "dsp/queues/NResampleLinear.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

// Floats hold whole numbers exactly up to 2^24, far above the 5000 reached here, so the tests can
// compare ramps without a tolerance.
std::vector<float> Ramp(int n, float start = 1.0f) {
    std::vector<float> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

TEST(ArrayQueue, ReadsTheOldestValuesInOrderAndRefusesToReadMoreThanItHolds) {
    NArrayQueue<float> queue;
    const std::vector<float> values = Ramp(100);
    queue.Append(values.data(), 100);
    std::vector<float> out(64);
    queue.Read(out.data(), 64);
    EXPECT_EQ(out, std::vector<float>(values.begin(), values.begin() + 64));
    EXPECT_EQ(queue.Count(), 36);
    // Asks for 64 values while 36 are left. The read must throw before it takes anything, because
    // the next read still expects 65 to 100 in order.
    try {
        queue.Read(out.data(), 64);
        FAIL() << "no exception";
    } catch (const NException& e) {
        EXPECT_EQ(e.Message(), NString("Not enough data in the queue."));
    }
    ASSERT_EQ(queue.Count(), 36);
    queue.Read(out.data(), 36);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 36),
              std::vector<float>(values.begin() + 64, values.end()));
}

TEST(ArrayQueue, LeadingZerosDelayWhatFollows) {
    NArrayQueue<float> queue;
    const float zero = 0.0f;
    // The zeros go in first and every round appends and reads 512 values, so the queue holds 2048
    // again after each round. The first four reads return zeros and the fifth starts with the 1 of
    // the first block.
    queue.AppendRepeated(&zero, 2048);
    std::vector<float> out(512);
    std::vector<float> seen;
    for (int block = 0; block < 8; ++block) {
        const std::vector<float> in = Ramp(512, 1.0f + 512.0f * block);
        queue.Append(in.data(), 512);
        queue.Read(out.data(), 512);
        seen.insert(seen.end(), out.begin(), out.end());
    }
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(seen[i], i < 2048 ? 0.0f : static_cast<float>(i - 2048 + 1)) << i;
    EXPECT_EQ(queue.Count(), 2048);
    const int capacity = queue.Capacity();
    for (int block = 0; block < 16; ++block) {
        queue.Append(out.data(), 512);
        queue.Read(out.data(), 512);
    }
    EXPECT_EQ(queue.Capacity(), capacity) << "a settled queue stops growing";
}

TEST(ArrayQueue, DiscardDropsTheOldestValues) {
    NArrayQueue<float> queue;
    const std::vector<float> values = Ramp(300);
    queue.Append(values.data(), 300);
    queue.Discard(200);
    std::vector<float> out(100);
    queue.Read(out.data(), 100);
    EXPECT_EQ(out, std::vector<float>(values.begin() + 200, values.end()));
    queue.Append(values.data(), 10);
    // Discard accepts more than is held, 50 of 10 here, and empties the queue, whereas Read throws
    // in that case.
    queue.Discard(50);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ArrayQueue, AppendingWhileDroppingTheOldestKeepsWhatAppendAndDiscardKeep) {
    // Queue lengths against block lengths that wrap the ring at varying places, equal it and exceed it.
    struct Case {
        int count;
        std::vector<int> blocks;
    };
    // In the third case 12 values go into a queue of 5, so only the last five of that block, 8 to
    // 12, may remain after it.
    const Case cases[] = {
        {8, {3, 3, 3, 5, 1}}, {8, {8, 2, 8}}, {5, {12, 1, 4}}, {1, {1, 3}}, {64, {7, 64, 30}}};
    for (const Case& c : cases) {
        NArrayQueue<float> rolled;
        NArrayQueue<float> model;
        const std::vector<float> start = Ramp(c.count, -100.0f);
        rolled.Append(start.data(), c.count);
        model.Append(start.data(), c.count);
        float next = 1.0f;
        for (const int n : c.blocks) {
            const std::vector<float> block = Ramp(n, next);
            next += static_cast<float>(n);
            const int capacity = rolled.Capacity();
            rolled.AppendDroppingOldest(block.data(), n);
            // The model appends first and discards second. With 5 held and a block of 12,
            // discarding 12 first would empty the queue and then leave all 12 values instead of 5.
            model.Append(block.data(), n);
            model.Discard(n);
            ASSERT_EQ(rolled.Count(), c.count);
            EXPECT_EQ(rolled.Capacity(), capacity) << "nothing grows";
        }
        std::vector<float> got(c.count);
        std::vector<float> expected(c.count);
        rolled.Read(got.data(), c.count);
        model.Read(expected.data(), c.count);
        EXPECT_EQ(got, expected) << "count " << c.count;
    }
}

TEST(ArrayQueue, AppendingToARolledQueueKeepsTheOrder) {
    NArrayQueue<float> queue;
    const std::vector<float> values = Ramp(10);
    queue.Append(values.data(), 6);
    // Drops 1 to 4 and leaves 5 to 10. The plain append that follows must put its values after the
    // 10, wherever in the storage that now lies.
    queue.AppendDroppingOldest(values.data() + 6, 4);
    queue.Append(values.data(), 2);
    std::vector<float> out(8);
    queue.Read(out.data(), 8);
    EXPECT_EQ(out, (std::vector<float>{5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST(DelayLine, DelaysByItsLengthForAnyBlockSizeAlsoInPlace) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> blockSize(1, 300);
    for (int length : {1, 5, 100, 129, 1000}) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << length << (inPlace ? " in place" : ""));
            NAudioFilters::Delay<float> delay;
            EXPECT_TRUE(delay.SetLength(length));
            const std::vector<float> x = Ramp(5000);
            std::vector<float> y(x.size());
            for (int at = 0; at < 5000;) {
                const int n = std::min(blockSize(random), 5000 - at);
                if (inPlace) {
                    // Input and output share memory in this branch, so Process must take each
                    // input value before it stores an output over it.
                    std::copy(x.begin() + at, x.begin() + at + n, y.begin() + at);
                    delay.Process(y.data() + at, y.data() + at, n);
                } else {
                    delay.Process(y.data() + at, x.data() + at, n);
                }
                at += n;
            }
            for (int i = 0; i < 5000; ++i)
                ASSERT_EQ(y[i], i < length ? 0.0f : x[i - length]) << i;
        }
    }
}

TEST(DelayLine, ReadThenWriteOneAtATimeDelaysByTheLength) {
    NAudioFilters::Delay<float> delay;
    delay.SetLength(5);
    std::vector<float> out;
    for (int i = 1; i <= 12; ++i) {
        float v;
        // Read doesn't move the position; Write does. Reading first returns the oldest value just
        // before the write replaces it. With the write first, the delay would be 4 samples instead
        // of 5.
        delay.Read(&v, 1);
        out.push_back(v);
        const float in = static_cast<float>(i);
        delay.Write(&in, 1);
    }
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(DelayLine, LinearizePutsTheRingInAgeOrder) {
    NAudioFilters::Delay<float> delay;
    delay.SetLength(8);
    const std::vector<float> x = Ramp(11); // 1 .. 11: the ring holds 4 .. 11, the oldest at position 3
    delay.Write(x.data(), 11);
    ASSERT_EQ(delay.Position(), 3);
    // Before this call positions 0 to 2 hold 9, 10, 11 and positions 3 to 7 hold 4 to 8.
    delay.Linearize();
    EXPECT_EQ(delay.Position(), 0);
    std::vector<float> ring(8);
    delay.Read(ring.data(), 8);
    EXPECT_EQ(ring, Ramp(8, 4.0f));
}

TEST(DelayLine, ChangingTheLengthStretchesTheBufferedAudio) {
    NAudioFilters::Delay<float> delay;
    std::vector<float> through = {1, 2, 3};
    delay.Process(through.data(), through.data(), 3);
    EXPECT_EQ(through, (std::vector<float>{1, 2, 3})) << "a line without a length passes the signal";
    EXPECT_TRUE(delay.SetLength(0)) << "0 means one sample";
    EXPECT_EQ(delay.Length(), 1);
    // The result tells whether the length changed: the 0 above already became 1, so asking for 1
    // returns false.
    EXPECT_FALSE(delay.SetLength(1));
    delay.SetLength(5);
    const std::vector<float> x = {9, 9, 0, 1, 2, 3, 4}; // the ring ends up 0 .. 4 from position 2
    delay.Write(x.data(), 7);
    // Spreads the 5 buffered values over 9 places by age, not by position in the ring: 4 intervals
    // over 8 steps give 0.5 a step. The oldest stays 0 and the newest 4.
    EXPECT_TRUE(delay.SetLength(9));
    std::vector<float> ring(9);
    delay.Read(ring.data(), 9);
    EXPECT_EQ(ring, (std::vector<float>{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}));
    EXPECT_TRUE(delay.SetLength(3));
    delay.Read(ring.data(), 3);
    EXPECT_EQ(std::vector<float>(ring.begin(), ring.begin() + 3), (std::vector<float>{0, 2, 4}));
    // Growing again reaches slots the longer line used; they must not leak back.
    EXPECT_TRUE(delay.SetLength(6));
    delay.Read(ring.data(), 6);
    EXPECT_EQ(std::vector<float>(ring.begin(), ring.begin() + 6),
              (std::vector<float>{0, 0.8f, 1.6f, 2.4f, 3.2f, 4}));
}

/// Exact linear interpolation of `src` at m evenly spread positions, in long double.
std::vector<float> Oracle(const std::vector<float>& src, int m) {
    const int n = static_cast<int>(src.size());
    std::vector<float> out(m);
    for (int i = 0; i < m; ++i) {
        // Puts the first and last outputs exactly on the first and last inputs. For 5 values to 3,
        // i = 1 gives 1 * 4 / 2 = 2, so src[2]. A single output has no interval to divide by and
        // takes position 0.
        const long double p = m == 1 ? 0 : static_cast<long double>(i) * (n - 1) / (m - 1);
        const int j = std::min(static_cast<int>(p), n - 1);
        const long double t = p - j;
        out[i] = static_cast<float>(j + 1 < n ? (1 - t) * src[j] + t * src[j + 1] : src[j]);
    }
    return out;
}

TEST(ResampleLinear, BothFormsInterpolateLinearlyKeepingTheEnds) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    const int sizes[][2] = {{2, 5}, {5, 3}, {2, 2}, {7, 2}, {100, 37}, {37, 100}, {1000, 999}, {3, 1000}};
    for (const auto& size : sizes) {
        const int n = size[0], m = size[1];
        SCOPED_TRACE(testing::Message() << n << " to " << m);
        std::vector<float> src(n);
        for (float& v : src)
            v = value(random);
        const std::vector<float> expected = Oracle(src, m);
        std::vector<float> dst(m);
        // The target count m comes first here, but the source count n comes first in the in-place
        // form, whose buffer needs room for the larger of the two.
        NResampleLinear(dst.data(), m, src.data(), n);
        std::vector<float> inPlace(std::max(n, m));
        std::copy(src.begin(), src.end(), inPlace.begin());
        NResampleLinearInPlace(inPlace.data(), n, m);
        for (int i = 0; i < m; ++i) {
            ASSERT_NEAR(dst[i], expected[i], 1e-6f) << i;
            ASSERT_NEAR(inPlace[i], expected[i], 1e-6f) << i;
        }
        EXPECT_EQ(dst.front(), src.front());
        EXPECT_EQ(dst.back(), src.back());
        EXPECT_EQ(inPlace[m - 1], src.back());
    }
}

TEST(ResampleLinear, SmallCountsTable) {
    std::vector<float> v = {0, 1, 0, 0, 0};
    NResampleLinearInPlace(v.data(), 2, 5);
    EXPECT_EQ(v, (std::vector<float>{0, 0.25, 0.5, 0.75, 1}));
    v = {0, 1, 2, 3, 4};
    NResampleLinearInPlace(v.data(), 5, 3);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 3), (std::vector<float>{0, 2, 4}));
    v = {6, 7, 8, 9, 10};
    // A single value is repeated over the 4 places asked for. The 10 in the fifth place must
    // survive, which shows that nothing is written past the new count.
    NResampleLinearInPlace(v.data(), 1, 4);
    EXPECT_EQ(v, (std::vector<float>{6, 6, 6, 6, 10}));
    NResampleLinearInPlace(v.data(), 4, 1);
    EXPECT_EQ(v, (std::vector<float>{6, 6, 6, 6, 10})) << "fewer than two values asked: nothing";

    const float one[] = {3};
    std::vector<float> dst(4, -1);
    NResampleLinear(dst.data(), 4, one, 1);
    EXPECT_EQ(dst, (std::vector<float>{3, 3, 3, 3}));
    const float two[] = {1, 5};
    NResampleLinear(dst.data(), 1, two, 2);
    EXPECT_EQ(dst[0], 1.0f);
    NResampleLinear(dst.data(), 4, nullptr, 0);
    EXPECT_EQ(dst, (std::vector<float>{0, 0, 0, 0})) << "no source: silence";
}

TEST(UpsampleZeroStuff, ScalesEachSampleAndFillsTheGapsWithTheDenormalGuard) {
    const float x[] = {1.0f, -0.5f};
    for (int factor : {1, 2, 3, 4, 7}) {
        std::vector<float> y(2 * factor, 99.0f);
        NUpsampleZeroStuff(x, 2, y.data(), factor);
        for (int i = 0; i < 2 * factor; ++i) {
            // Samples land on multiples of the factor and are multiplied by it, which keeps the
            // mean level although the slots between are almost zero. With factor 3 the input 1,
            // -0.5 becomes 3, two guards, -1.5, two guards. Factor 1 has no gaps.
            const float expected = i % factor ? 1e-15f : (x[i / factor] + 1e-15f) * factor;
            ASSERT_EQ(y[i], expected) << factor << " " << i;
        }
    }
}

} // namespace
