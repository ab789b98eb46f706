// GoogleTest hands every skipped or failed check to OutputDebugStringA as well, which raises an exception
// for a debugger to catch. The emulated 32-bit Wine that runs these tests on kernels without 32-bit support
// cannot dispatch that exception and ends the program instead. The 32-bit test programs therefore bind the
// import to a function of their own, which passes the text on to the system unless tools/win32-run says the
// program runs emulated (NTESSELLA_QUIET_DEBUG_OUTPUT=1). The test results go to the console in either case.
#include <windows.h>

namespace {
using OutputDebugStringAFunction = void(WINAPI*)(LPCSTR);

OutputDebugStringAFunction SystemOutputDebugStringA() {
    char value[2] = {};
    if (GetEnvironmentVariableA("NTESSELLA_QUIET_DEBUG_OUTPUT", value, sizeof value) == 1 &&
        value[0] == '1') {
        return nullptr;
    }
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "OutputDebugStringA") : nullptr;
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<OutputDebugStringAFunction>(reinterpret_cast<void (*)()>(found));
}

void WINAPI ForwardDebugOutput(LPCSTR text) {
    static const OutputDebugStringAFunction system = SystemOutputDebugStringA();
    if (system) {
        system(text);
    }
}
} // namespace

extern "C" OutputDebugStringAFunction gOutputDebugStringAImport asm("__imp__OutputDebugStringA@4");
OutputDebugStringAFunction gOutputDebugStringAImport = ForwardDebugOutput;
