/*
 * Reserves the range as an inaccessible private mapping and opens stretches of it by changing
 * their protection, so a page takes memory only once it is touched; the destructor unmaps the
 * whole range at once.
 */
#include "../ReservedSpan.h"

#include <sys/mman.h>
#include <unistd.h>

ReservedSpan::ReservedSpan(size_t bytes) : size_(bytes) {
    void* range = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    data_ = range == MAP_FAILED ? nullptr : static_cast<unsigned char*>(range);
}

ReservedSpan::~ReservedSpan() {
    if (data_ != nullptr)
        munmap(data_, size_);
}

bool ReservedSpan::Commit(size_t offset, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t begin = offset / page * page;
    // Rounds up to whole pages: with 4096-byte pages, offset 5000 and 100 bytes give begin 4096
    // and end 8192.
    const size_t end = (offset + bytes + page - 1) / page * page;
    return mprotect(data_ + begin, end - begin, PROT_READ | PROT_WRITE) == 0;
}
