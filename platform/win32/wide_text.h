#pragma once
// The program keeps its words in UTF-8; Windows wants them in UTF-16.

#include <string>

#include "platform/win32/windows_api.h"

namespace win32 {

inline std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring out(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), length);
    return out;
}

} // namespace win32
