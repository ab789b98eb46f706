#include "graphics/raster/NPolygonEdge.h"

#include "foundation/containers/NListAlgorithms.h"
#include "foundation/containers/NListStorage.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    NSortRange(edges_, first, last, [](const NPolygonEdge& a, const NPolygonEdge& b) {
        if (a.currentY != b.currentY)
            return a.currentY < b.currentY ? -1 : 1;
        return a.currentX < b.currentX ? -1 : a.currentX > b.currentX ? 1 : 0;
    });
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
