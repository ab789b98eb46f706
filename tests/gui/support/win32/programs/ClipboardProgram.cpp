// Another program on the desktop of the real-window tests, which uses the clipboard as any program does:
//
//   clipboard_program put TEXT           puts TEXT (UTF-16) on the clipboard as its only text
//   clipboard_program text               writes the clipboard's text to its output as UTF-16
//   clipboard_program format NAME        writes the block under the registered format NAME, up to its first
//                                        zero byte, as it is
//   clipboard_program putformat NAME TEXT  puts TEXT's bytes, narrowed to ASCII, under format NAME
//
// Exit code 0 when it did that, 1 when the clipboard or the format was not there, 2 for wrong arguments.
// It links nothing of the project, so that what it reads and writes is what the system holds.
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

/// Opens the clipboard, waiting a little while another program holds it.
bool OpenTheClipboard() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::OpenClipboard(nullptr))
            return true;
        ::Sleep(10);
    }
    return false;
}

bool Put(UINT format, const void* data, size_t bytes) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return false;
    std::memcpy(::GlobalLock(memory), data, bytes);
    ::GlobalUnlock(memory);
    if (!OpenTheClipboard()) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    const bool put = ::SetClipboardData(format, memory) != nullptr;
    ::CloseClipboard();
    if (!put)
        ::GlobalFree(memory);
    return put;
}

bool WriteOut(const void* data, size_t bytes) {
    DWORD written = 0;
    return ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), data, static_cast<DWORD>(bytes), &written,
                       nullptr) &&
           written == bytes;
}

/// Writes what the clipboard holds under `format`: text up to its terminating zero.
bool Write(UINT format, bool wide) {
    if (!OpenTheClipboard())
        return false;
    bool wrote = false;
    if (HANDLE memory = ::GetClipboardData(format)) {
        const size_t size = ::GlobalSize(memory);
        const void* data = ::GlobalLock(memory);
        if (wide) {
            const auto* text = static_cast<const wchar_t*>(data);
            wrote = WriteOut(text, wcsnlen(text, size / sizeof(wchar_t)) * sizeof(wchar_t));
        } else {
            const auto* bytes = static_cast<const char*>(data);
            wrote = WriteOut(bytes, strnlen(bytes, size));
        }
        ::GlobalUnlock(memory);
    }
    ::CloseClipboard();
    return wrote;
}

int Run(int count, wchar_t** arguments) {
    const std::wstring command = count > 1 ? arguments[1] : L"";
    if (command == L"put" && count == 3) {
        const std::wstring text = arguments[2];
        return Put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t)) ? 0 : 1;
    }
    if (command == L"text" && count == 2)
        return Write(CF_UNICODETEXT, true) ? 0 : 1;
    if ((command == L"format" && count == 3) || (command == L"putformat" && count == 4)) {
        const UINT format = ::RegisterClipboardFormatW(arguments[2]);
        if (format == 0)
            return 1;
        if (count == 3)
            return Write(format, false) ? 0 : 1;
        std::string bytes;
        for (const wchar_t* at = arguments[3]; *at != L'\0'; ++at)
            bytes += static_cast<char>(*at);
        return Put(format, bytes.c_str(), bytes.size() + 1) ? 0 : 1;
    }
    return 2;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr)
        return 2;
    const int result = Run(count, arguments);
    ::LocalFree(arguments);
    return result;
}
