#include "data/module/NLibraryEntry.h"
#include "gui/help/NDocumentationFiles.h"
#include "hosts/entries/NEnglishTexts.h"

#include <windows.h>

/// The system's entry point: process attach starts the library, process detach takes it down. A failed
/// start shows the fatal start-up warning and refuses the load.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        NAddDocumentationModuleHook();
        NAddEnglishTextsModuleHook();
        if (!NLibraryProcessAttach(instance)) {
            MessageBoxA(nullptr, kFatalStartupMessage, nullptr, MB_ICONWARNING);
            return FALSE;
        }
        return TRUE;
    case DLL_PROCESS_DETACH:
        // A non-null `reserved` means the whole process ends.
        NLibraryProcessDetach(reserved != nullptr);
        return TRUE;
    default:
        return TRUE;
    }
}
