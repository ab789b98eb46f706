#pragma once

#include "foundation/NException.h"

/// Runs `body()` for a step whose caller undoes the work when it fails: an `NException` goes on as it is,
/// and any other exception is reported under `context`, the step's own class and method name, as a boundary
/// reports it (`NReportSystemException`), then goes on as an `NException` whose message is `context`. The
/// caller's boundary then undoes the work quietly, and the failure is reported once, under the name of the
/// step that failed.
template <class Body> void NRunReportingForeign(const char* context, Body&& body) {
    try {
        body();
    } catch (const NException&) {
        throw;
    } catch (...) {
        NReportSystemException(context);
        throw NException(NString(context));
    }
}
