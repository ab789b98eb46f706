#include "graphics/raster/NPolygonEdge.h"

#include "foundation/containers/NListStorage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

/// Three-way order by current row, then current column.
int CompareStarts(const NPolygonEdge& a, const NPolygonEdge& b) noexcept {
    if (a.currentY != b.currentY)
        return a.currentY < b.currentY ? -1 : 1;
    return a.currentX < b.currentX ? -1 : a.currentX > b.currentX ? 1 : 0;
}

/// Ranges of this many records or more are partitioned, shorter ones finished by selection. The filler's
/// spans follow the order in which records of equal start come out, so this edge list keeps its own
/// threshold: the library's other sorted lists partition only ranges longer than 8.
constexpr int32_t kPartitionedRange = 8;

/// The library's list sort over edge records[first..last]: while the range is long enough, the first,
/// middle and last records are put in order, the range is partitioned around the middle one (two indices
/// moving inwards, the left stopping at a greater record, the right at one not greater, the partition
/// record followed when it is itself swapped), the lower part loses the run of records equal to the
/// partition record at its top, and the smaller part is sorted by recursion, the larger by the loop; then
/// selection moves the first greatest record to the end, one position at a time.
void SortStarts(NPolygonEdge* records, int32_t first, int32_t last) noexcept {
    using std::swap;
    const auto greater = [](const NPolygonEdge& a, const NPolygonEdge& b) { return CompareStarts(a, b) > 0; };
    while (last - first + 1 >= kPartitionedRange) {
        int32_t middle = first + (last - first) / 2;
        if (greater(records[first], records[last]))
            swap(records[first], records[last]);
        if (greater(records[first], records[middle]))
            swap(records[first], records[middle]);
        if (greater(records[middle], records[last]))
            swap(records[middle], records[last]);

        // records[first] <= partition <= records[last]: both scans stop inside the range.
        int32_t low = first;
        int32_t high = last;
        for (;;) {
            if (low < middle) {
                do
                    ++low;
                while (low < middle && !greater(records[low], records[middle]));
            }
            if (low >= middle) {
                do
                    ++low;
                while (low <= last && !greater(records[low], records[middle]));
            }
            do
                --high;
            while (high > middle && greater(records[high], records[middle]));
            if (high < low)
                break;
            swap(records[low], records[high]);
            if (middle == high)
                middle = low;
        }

        ++high;
        if (middle < high) {
            do
                --high;
            while (high > middle && CompareStarts(records[high], records[middle]) == 0);
        }
        if (middle >= high) {
            do
                --high;
            while (high > first && CompareStarts(records[high], records[middle]) == 0);
        }

        if (high - first < last - low) {
            SortStarts(records, first, high);
            first = low;
        } else {
            SortStarts(records, low, last);
            last = high;
        }
    }

    for (; last > first; --last) {
        int32_t greatest = first;
        for (int32_t index = first + 1; index <= last; ++index) {
            if (greater(records[index], records[greatest]))
                greatest = index;
        }
        swap(records[greatest], records[last]);
    }
}

} // namespace

NPolygonEdgeList::~NPolygonEdgeList() {
    Clear();
}

void NPolygonEdgeList::Append(const NPolygonEdge& edge) {
    const int32_t count = NListGrownCount(count_, 1);
    if (capacity_ < count) {
        const int32_t capacity = NListWantedCapacity(count);
        edges_ = static_cast<NPolygonEdge*>(NListReallocate(edges_, capacity, sizeof(NPolygonEdge)));
        capacity_ = capacity;
    }
    edges_[count_] = edge;
    count_ = count;
}

void NPolygonEdgeList::RemoveAt(int32_t index) {
    if (index < 0 || index >= count_)
        NThrowIndexOutOfRange();
    std::memmove(edges_ + index, edges_ + index + 1,
                 sizeof(NPolygonEdge) * static_cast<size_t>(count_ - index - 1));
    --count_;
    const int32_t capacity = NListWantedCapacity(count_);
    if (capacity != capacity_) {
        if (capacity == 0) {
            Clear();
            return;
        }
        // A refused shrink only keeps the larger block.
        if (void* block = NListTryReallocate(edges_, capacity, sizeof(NPolygonEdge))) {
            edges_ = static_cast<NPolygonEdge*>(block);
            capacity_ = capacity;
        }
    }
}

void NPolygonEdgeList::Clear() noexcept {
    NListFree(edges_);
    edges_ = nullptr;
    capacity_ = 0;
    count_ = 0;
}

void NPolygonEdgeList::SortByStart(int32_t first, int32_t last) noexcept {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (last <= first)
        return;
    SortStarts(edges_, first, last);
}

void NPolygonEdgeList::Sort() noexcept {
    if (count_ <= 1)
        return;
    const auto pass = [this](int32_t from, int32_t to, int32_t step) {
        bool swapped = false;
        for (int32_t i = from; i != to; i += step) {
            if (edges_[i - 1].currentX > edges_[i].currentX) {
                std::swap(edges_[i - 1], edges_[i]);
                swapped = true;
            }
        }
        return swapped;
    };
    while (pass(1, count_, 1) && pass(count_ - 1, 0, -1)) {
    }
}
