// Conversions between the window's UTF-16 texts, the source's UTF-8 literals and the tool's
// byte texts in the ANSI code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace text_encoding_detail {
inline std::wstring ToWide(UINT codePage, DWORD flags, std::string_view text) {
    if (text.empty())
        return {};
    int length = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

inline std::string FromWide(UINT codePage, std::wstring_view text) {
    if (text.empty())
        return {};
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}
}  // namespace text_encoding_detail

inline std::wstring Utf8ToWide(std::string_view text) {
    return text_encoding_detail::ToWide(CP_UTF8, 0, text);
}

inline std::string WideToUtf8(std::wstring_view text) {
    return text_encoding_detail::FromWide(CP_UTF8, text);
}

inline std::wstring AnsiToWide(std::string_view text) {
    return text_encoding_detail::ToWide(CP_ACP, 0, text);
}

inline std::string WideToAnsi(std::wstring_view text) {
    return text_encoding_detail::FromWide(CP_ACP, text);
}

// An error description: UTF-8 when it is valid UTF-8, otherwise read in the ANSI code page.
inline std::wstring MessageToWide(std::string_view text) {
    std::wstring wide = text_encoding_detail::ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    return wide.empty() && !text.empty() ? AnsiToWide(text) : wide;
}

// The text of a window, whatever its length.
inline std::wstring WindowTextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}
