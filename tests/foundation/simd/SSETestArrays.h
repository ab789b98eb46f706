#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

/// Arrays of random floats for the SSE routine tests, each starting a chosen number of floats past a
/// 16-byte boundary and fenced by guard values on both sides, so that overruns show.
class TestArrays {
public:
    static constexpr int kGuard = 8;
    static constexpr float kGuardValue = 12345.0f;

    TestArrays(int count, int n, const std::vector<int>& offsets, uint32_t seed, float range = 2.0f) : n_(n) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-range, range);
        for (int j = 0; j < count; ++j) {
            Array array;
            array.offset = offsets[static_cast<size_t>(j) % offsets.size()];
            array.storage.assign(static_cast<size_t>(n + 2 * kGuard + 8), kGuardValue);
            float* data = Data(array);
            for (int i = 0; i < n; ++i)
                data[i] = value(random);
            array.original.assign(data, data + n);
            arrays_.push_back(std::move(array));
        }
    }

    float* operator[](int j) { return Data(arrays_[static_cast<size_t>(j)]); }
    /// The values array j held before the routine ran.
    double Original(int j, int i) const {
        return arrays_[static_cast<size_t>(j)].original[static_cast<size_t>(i)];
    }

    /// True when no routine wrote next to array j.
    bool GuardsIntact(int j) {
        const float* data = (*this)[j];
        for (int k = 1; k <= kGuard; ++k) {
            if (data[-k] != kGuardValue || data[n_ + k - 1] != kGuardValue)
                return false;
        }
        return true;
    }

private:
    struct Array {
        std::vector<float> storage;
        std::vector<float> original;
        int offset = 0;
    };

    /// Start of the data: `offset` floats past the first 16-byte boundary behind the front guard.
    float* Data(Array& array) {
        auto address = reinterpret_cast<uintptr_t>(array.storage.data() + kGuard);
        address = (address + 15) & ~uintptr_t{15};
        return reinterpret_cast<float*>(address) + array.offset;
    }

    int n_;
    std::vector<Array> arrays_;
};

/// Lengths that exercise head, body, 4-element steps and tail.
inline const std::vector<int>& TestLengths() {
    static const std::vector<int> lengths = {0, 1, 2, 3, 4, 5, 7, 15, 16, 17, 20, 31, 37, 64, 101};
    return lengths;
}

/// Alignment offsets (in floats) for `count` arrays: every combination for up to three arrays, a spread
/// of them for more.
inline std::vector<std::vector<int>> TestOffsets(int count) {
    std::vector<std::vector<int>> all;
    const int combinations = count <= 3 ? 1 << (2 * count) : 24;
    for (int c = 0; c < combinations; ++c) {
        std::vector<int> offsets;
        for (int j = 0; j < count; ++j)
            offsets.push_back(count <= 3 ? (c >> (2 * j)) & 3 : (c * (j + 1) + j) & 3);
        all.push_back(offsets);
    }
    return all;
}
