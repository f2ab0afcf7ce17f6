/*
 * Writes text to a redirected standard output, or else as wide characters to the parent's console,
 * held only for the call.
 */
#include "platform/win32/console.h"
#include "platform/win32/wide_text.h"

#include "platform/win32/windows_api.h"

namespace win32 {

void print_to_console(const std::string& utf8) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Redirected to a file or a pipe: the bytes as they are, UTF-8.
    if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_CHAR &&
        GetFileType(out) != FILE_TYPE_UNKNOWN) {
        DWORD written = 0;
        WriteFile(out, utf8.data(), DWORD(utf8.size()), &written, nullptr);
        return;
    }
    // Without a parent console to attach to, the text is dropped silently.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // CONOUT$ names the attached console itself, whatever the standard output handle holds.
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        const std::wstring wide = widen(utf8);
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), DWORD(wide.size()), &written, nullptr);
        CloseHandle(console);
    }
    FreeConsole();
}

} // namespace win32
