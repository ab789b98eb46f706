#pragma once

#include "foundation/text/NString.h"

#include <cstddef>
#include <cstdint>

/// The library's one exception type: thrown by value, caught by reference.
///
/// The message says what went wrong and is what a caller shows to the user; it is usually built with
/// `NFormatter` and translated with `NTranslate`. The code is 0 unless the thrower documents another.
class NException {
public:
    NException(const NString& firstText, const NString& message, int32_t code) noexcept
        : firstText_(firstText), message_(message), code_(code) {}
    /// The common case: an empty first text.
    explicit NException(const NString& message, int32_t code = 0) noexcept : message_(message), code_(code) {}
    NException(const NException& other) noexcept = default;
    NException& operator=(const NException& other) noexcept = default;
    virtual ~NException();

    /// An extra text; empty in most throws.
    const NString& FirstText() const noexcept { return firstText_; }
    const NString& Message() const noexcept { return message_; }
    int32_t Code() const noexcept { return code_; }

private:
    NString firstText_;
    NString message_;
    int32_t code_;
};

/// Throws `NException` with the translated "Out of memory.", an empty first text and code 0.
[[noreturn]] void NThrowOutOfMemory();

// Error reports.

/// The report of a failure that nobody can handle: a boundary's report of a foreign exception. Keeps and
/// shows nothing unless a report hook is installed.
void NReportError(const NString& text) noexcept;

/// Receives every `NReportError` text. None is installed by default; a debugging or test tool may install
/// one before other threads run.
using NErrorReportHook = void (*)(const NString& text);
void NSetErrorReportHook(NErrorReportHook hook) noexcept;

/// The system's description of the calling thread's last error, or "No error description available." when
/// the system has none.
NString NGetSystemErrorText();

// The boundary convention. Every method that a host, the window system, a thread or a C library calls, and
// every destructor, runs its body through one of these, so that no exception leaves it:
// - an `NException` goes to `onException` (none: dropped quietly), which must not throw (what it throws is
//   dropped);
// - any other exception is reported to `NReportError` as "SYSTEM EXCEPTION! " followed by `context`, the
//   name of the class and method, e.g. "NAudioPlugin::SetParameter".
// In both cases the method then returns its neutral result.

using NExceptionHandler = void (*)(const NException& exception);

/// Reports a foreign exception at a boundary: `NReportError`("SYSTEM EXCEPTION! " + context).
void NReportSystemException(const char* context) noexcept;
/// Hands an `NException` to a boundary's handler, if any, catching what the handler throws.
void NHandleBoundaryException(const NException& exception, NExceptionHandler onException) noexcept;

/// Runs `body()` (returning nothing) under the boundary convention.
template <class Body>
void NCatchAll(const char* context, Body&& body, NExceptionHandler onException = nullptr) noexcept {
    try {
        body();
    } catch (const NException& exception) {
        NHandleBoundaryException(exception, onException);
    } catch (...) {
        NReportSystemException(context);
    }
}

/// Runs `body()` under the boundary convention and returns its result, or `neutral` after an exception.
template <class Result, class Body>
Result NCatchAllResult(const char* context, Result neutral, Body&& body,
                       NExceptionHandler onException = nullptr) noexcept {
    try {
        return body();
    } catch (const NException& exception) {
        NHandleBoundaryException(exception, onException);
    } catch (...) {
        NReportSystemException(context);
    }
    return neutral;
}

// The memory functions table: five entries that a host of the family may replace as a whole (the host
// hands its own table at library initialisation, and the module hands this table's address on to the
// libraries it loads). The library's own strings, lists and objects do not use it. Written once, before
// other threads run; only read afterwards.

struct NMemoryFunctionTable {
    void* (*allocate)(size_t size);
    void (*release)(void* block);
    void* (*reallocate)(void* block, size_t size);
    /// Not called by this library; only handed on.
    void (*fourth)();
    void (*fifth)();
};

/// The table; its default entries are `NAllocate`, `NRelease`, `NReallocate` and two empty operations.
extern NMemoryFunctionTable NMemoryFunctions;

/// A block of at least `size` bytes from the C heap. Throws the translated "Out of memory.".
void* NAllocate(size_t size);
/// Frees a block. Throws `NException` "NULL cannot be released." (not translated) for a null block.
void NRelease(void* block);
/// Size 0 releases a non-null block through the table's release entry and returns null; a null block is
/// allocated through the table's allocate entry; otherwise the C heap's realloc. Throws the translated
/// "Out of memory.", and then the block stays valid and unchanged.
void* NReallocate(void* block, size_t size);
