/*
 * Reserves the address range with one VirtualAlloc call and commits page-rounded stretches of it
 * with later ones.
 */
#include "../ReservedSpan.h"

#include <windows.h>

ReservedSpan::ReservedSpan(size_t bytes) : size_(bytes) {
    data_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
}

ReservedSpan::~ReservedSpan() {
    // MEM_RELEASE demands a size of 0 and gives back the whole reservation, committed pages
    // included.
    if (data_ != nullptr)
        VirtualFree(data_, 0, MEM_RELEASE);
}

bool ReservedSpan::Commit(size_t offset, size_t bytes) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    const size_t begin = offset / page * page;
    const size_t end = (offset + bytes + page - 1) / page * page;
    return VirtualAlloc(data_ + begin, end - begin, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}
