// GoogleTest hands every skipped or failed check to OutputDebugStringA as well, which raises an exception
// for a debugger to catch. The emulated 32-bit Wine that runs these tests here cannot dispatch that exception
// and ends the program instead, so the 32-bit test programs bind the import to a function that does nothing.
// The test results themselves still go to the console as usual.
#include <windows.h>

namespace {
void WINAPI IgnoreDebugOutput(LPCSTR) {}
} // namespace

extern "C" void(WINAPI* gOutputDebugStringAImport)(LPCSTR) asm("__imp__OutputDebugStringA@4");
void(WINAPI* gOutputDebugStringAImport)(LPCSTR) = IgnoreDebugOutput;
