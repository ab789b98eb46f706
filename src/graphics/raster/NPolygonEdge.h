#pragma once

#include <cstdint>

/// One non-horizontal side of a polygon as the scan-line filler walks it. Rows grow downwards; the top end is
/// the one with the smaller row.
struct NPolygonEdge {
    /// The edge's column on the current row.
    int32_t currentX = 0;
    /// The row being filled; the top row until the filler steps the edge.
    int32_t currentY = 0;
    int32_t topX = 0;
    int32_t topY = 0;
    int32_t bottomX = 0;
    /// Greater than `topY`.
    int32_t bottomY = 0;
    /// +1 when the polygon's point order runs down the edge, from its top end to its bottom end; -1 when up.
    int32_t direction = 0;

    friend bool operator==(const NPolygonEdge&, const NPolygonEdge&) = default;
};

/// A growable array of edge records. Its capacity follows the count: the count itself up to 2, otherwise the
/// next power of two; a removal gives back what the smaller count no longer needs.
class NPolygonEdgeList {
public:
    NPolygonEdgeList() noexcept = default;
    NPolygonEdgeList(const NPolygonEdgeList&) = delete;
    NPolygonEdgeList& operator=(const NPolygonEdgeList&) = delete;
    ~NPolygonEdgeList();

    int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    /// Records the block holds.
    int32_t Capacity() const noexcept { return capacity_; }

    /// `index` must be in 0 .. count - 1.
    NPolygonEdge& operator[](int32_t index) noexcept { return edges_[index]; }
    const NPolygonEdge& operator[](int32_t index) const noexcept { return edges_[index]; }

    /// Adds a record at the end, growing the block when it is full; "Out of memory." leaves the list as it
    /// was.
    void Append(const NPolygonEdge& edge);
    /// Removes the record at `index`, moving the later ones down. An index outside 0 .. count - 1 throws
    /// `NException` "Index out of range." and changes nothing.
    void RemoveAt(int32_t index);
    /// Removes every record and frees the block.
    void Clear() noexcept;

    /// Sorts the records first .. last (both included, clamped into the list) ascending by current row, then
    /// by current column. Not stable: the library's list sort (a median-of-three quicksort, selection for the
    /// short ranges), here partitioning every range of 8 records or more. The filler's spans depend on the
    /// order in which records of equal start come out.
    void SortByStart(int32_t first, int32_t last) noexcept;
    /// Sorts all records ascending by current column, stable: forward and backward passes of neighbour
    /// swaps, each swapping a record only with a strictly greater one before it, until a pass swaps nothing.
    /// Cheap on a list that is nearly in order, as the filler's active edges are from one row to the next.
    void Sort() noexcept;

private:
    NPolygonEdge* edges_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
};
