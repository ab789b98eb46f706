#include "foundation/NException.h"

#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "platform/NPlatformError.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

NException::~NException() = default;

void NThrowOutOfMemory() {
    throw NException(NTranslate("Out of memory."));
}

// Error reports.

namespace {

NErrorReportHook gErrorReportHook = nullptr;

void NoOperation() {}

} // namespace

void NReportError(const NString& text) noexcept {
    if (gErrorReportHook)
        gErrorReportHook(text);
}

void NSetErrorReportHook(NErrorReportHook hook) noexcept {
    gErrorReportHook = hook;
}

NString NGetSystemErrorText() {
    std::optional<std::u16string> text;
    try {
        text = nt::platform::LastErrorText();
    } catch (const std::bad_alloc&) {
        NThrowOutOfMemory();
    }
    if (!text || text->empty())
        return "No error description available.";
    NString result;
    result.AppendWide(text->data(),
                      static_cast<int32_t>(std::min<size_t>(text->size(), NString::kMaxCount - 1)));
    return result;
}

// The boundary convention.

void NReportSystemException(const char* context) noexcept {
    try {
        NReportError(NFormatter("SYSTEM EXCEPTION! {0}").Arg(context ? context : "").GetText());
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

void NHandleBoundaryException(const NException& exception, NExceptionHandler onException) noexcept {
    if (!onException)
        return;
    try {
        onException(exception);
    } catch (...) {
        // A handler that fails cannot be helped at a boundary.
    }
}

// The memory functions table.

NMemoryFunctionTable NMemoryFunctions = {NAllocate, NRelease, NReallocate, NoOperation, NoOperation};

void* NAllocate(size_t size) {
    // malloc may answer a zero size with null; a block is still wanted.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        NThrowOutOfMemory();
    return block;
}

void NRelease(void* block) {
    if (!block)
        throw NException("NULL cannot be released.");
    std::free(block);
}

void* NReallocate(void* block, size_t size) {
    if (size == 0) {
        if (block)
            NMemoryFunctions.release(block);
        return nullptr;
    }
    if (!block)
        return NMemoryFunctions.allocate(size);
    void* resized = std::realloc(block, size);
    if (!resized)
        NThrowOutOfMemory();
    return resized;
}
