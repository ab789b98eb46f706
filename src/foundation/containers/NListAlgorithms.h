#pragma once

#include <cstdint>
#include <utility>

// The sort and the binary search that every sorted array of the library uses. `compare(a, b)` is a
// three-way comparison: negative when a sorts before b, 0 when they are equal, positive when after.

/// Sorts items[first..last] (both included) in place. Not stable.
///
/// Ranges of more than 8 elements are partitioned around the median of their first, middle and last
/// elements; the run of elements equal to the partition element is kept out of the lower part. Ranges of
/// 8 or fewer are finished by selection: the greatest element (the first of several equal ones) goes to
/// the end, then the range shrinks by one. The smaller part of a partition is sorted by recursion and the
/// larger one by the loop, so the depth stays logarithmic; the result does not depend on that order.
template <class T, class Compare> void NSortRange(T* items, int32_t first, int32_t last, Compare compare) {
    using std::swap;
    while (last - first + 1 > 8) {
        int32_t middle = first + (last - first) / 2;
        if (compare(items[first], items[last]) > 0)
            swap(items[first], items[last]);
        if (compare(items[first], items[middle]) > 0)
            swap(items[first], items[middle]);
        if (compare(items[middle], items[last]) > 0)
            swap(items[middle], items[last]);

        // After the median step items[first] <= partition <= items[last]: both scans stop in the range.
        int32_t low = first;
        int32_t high = last;
        for (;;) {
            if (low < middle) {
                do
                    ++low;
                while (low < middle && compare(items[low], items[middle]) <= 0);
            }
            if (low >= middle) {
                do
                    ++low;
                while (low <= last && compare(items[low], items[middle]) <= 0);
            }
            do
                --high;
            while (high > middle && compare(items[high], items[middle]) > 0);
            if (high < low)
                break;
            swap(items[low], items[high]);
            if (middle == high)
                middle = low;
        }

        // The lower part ends before the run of elements equal to the partition element.
        ++high;
        if (middle < high) {
            do
                --high;
            while (high > middle && compare(items[high], items[middle]) == 0);
        }
        if (middle >= high) {
            do
                --high;
            while (high > first && compare(items[high], items[middle]) == 0);
        }

        if (high - first < last - low) {
            NSortRange(items, first, high, compare);
            first = low;
        } else {
            NSortRange(items, low, last, compare);
            last = high;
        }
    }

    for (; last > first; --last) {
        int32_t greatest = first;
        for (int32_t index = first + 1; index <= last; ++index) {
            if (compare(items[index], items[greatest]) > 0)
                greatest = index;
        }
        swap(items[greatest], items[last]);
    }
}

/// Binary search of `key` among items[first..last], sorted by `compare(item, key)`: the index of an equal
/// item, or -1 (also for an empty range). The probe is the middle element, the lower of the two middle
/// ones for an even count.
template <class T, class Key, class Compare>
int32_t NBisect(const T* items, int32_t first, int32_t last, const Key& key, Compare compare) {
    while (first <= last) {
        int32_t count = last - first + 1;
        int32_t probe = first + count / 2 - (count % 2 == 0 ? 1 : 0);
        int result = compare(items[probe], key);
        if (result == 0)
            return probe;
        if (result < 0)
            first = probe + 1;
        else
            last = probe - 1;
    }
    return -1;
}
