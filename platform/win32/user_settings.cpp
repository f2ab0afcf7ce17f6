// A user's settings on Windows: values of HKEY_CURRENT_USER\Software\Kestavar,
// where Windows keeps a program's settings for each user (and roaming
// profiles carry them).

#include "platform/system/user_settings.h"
#include "platform/win32/wide_text.h"

#include "platform/win32/windows_api.h"

namespace sys {

namespace {

// Relative to HKEY_CURRENT_USER; the reader and the writer below share it, so a change here leaves
// values already stored unread.
constexpr const wchar_t* kKey = L"Software\\Kestavar";

// Accepts 1 to 32 characters of a-z and underscore: "menu_size" passes, "Size2" fails at its
// capital. Both calls below check it before touching the registry.
bool plain_word(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

std::string narrow(const wchar_t* wide) {
    // Given -1, the count includes the terminating zero: "abc" gives 4, cut back to 3 below. 1 is
    // an empty text, 0 a failure.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return "";
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), length, nullptr, nullptr);
    out.resize(std::size_t(length - 1));
    return out;
}

} // namespace

std::string read_user_setting(std::string_view name) {
    if (!plain_word(name)) return "";
    const std::wstring value_name = win32::widen(std::string(name));
    wchar_t value[80] = {};
    // In bytes: 160 less 2, room for 78 UTF-16 units and their zero. A longer value fails and
    // reads as "", like a missing one or one that is not a string.
    DWORD size = sizeof value - sizeof value[0];
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, value_name.c_str(), RRF_RT_REG_SZ, &type, value,
                     &size) != ERROR_SUCCESS)
        return "";
    return narrow(value);
}

bool write_user_setting(std::string_view name, std::string_view value) {
    // 64 bytes of UTF-8 widen to at most 64 units, so what is written here fits the reader's
    // buffer.
    if (!plain_word(name) || value.size() > 64) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring value_name = win32::widen(std::string(name));
    const std::wstring text = win32::widen(std::string(value));
    // The size is in bytes with the terminating zero: "fi" takes (2 + 1) * 2 = 6.
    const LONG result =
        RegSetValueExW(key, value_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace sys
