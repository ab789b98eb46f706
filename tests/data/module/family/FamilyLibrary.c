/* A library of the family for the module tests to load. It is plain C, so that it shares no code with the
 * test program: its NLibraryDLLInitialize hands the record to the observer the test installed and returns
 * the result the test chose. */

#include <stddef.h>

typedef void (*FamilyObserver)(const void* record);

static FamilyObserver observer = NULL;
static void* result = NULL;

void FamilySetUp(FamilyObserver newObserver, void* newResult) {
    observer = newObserver;
    result = newResult;
}

void* NLibraryDLLInitialize(const void* record) {
    if (observer != NULL)
        observer(record);
    return result;
}
