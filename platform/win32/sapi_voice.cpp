// SAPI speaks on threads of its own (SPF_ASYNC), so the window never waits
// for a voice; SPF_PURGEBEFORESPEAK cuts off what it is still saying. The
// words go as SAPI's markup with their language (<lang langid>), so that a
// voice of that language says them where one is installed. ole32.dll is
// loaded the first time Voicing speaks, not with the program.

#include "platform/win32/sapi_voice.h"

#include <cstdio>
#include <string>

#include "platform/win32/windows_api.h"
#include "platform/win32/wide_text.h"
#include <sapi.h>

namespace win32 {
namespace {

// SAPI's class and interface, by their published ids.
constexpr CLSID kSpVoice{0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
constexpr IID kISpVoice{0x6c44df74, 0x72b9, 0x4992, {0xa1, 0xec, 0xef, 0x99, 0x6e, 0x04, 0x22, 0xd4}};

using CoInitializeExCall = HRESULT(WINAPI*)(LPVOID, DWORD);
using CoCreateInstanceCall = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);

// The text as SAPI's markup: its characters escaped, in its language.
std::wstring markup(const std::string& text, const std::string& language) {
    std::wstring escaped;
    for (const wchar_t c : widen(text)) {
        if (c == L'&') escaped += L"&amp;";
        else if (c == L'<') escaped += L"&lt;";
        else if (c == L'>') escaped += L"&gt;";
        else escaped += c;
    }
    const LCID culture = language.empty() ? 0 : LocaleNameToLCID(widen(language).c_str(), 0);
    if (culture == 0) return escaped;
    wchar_t id[16];
    std::swprintf(id, 16, L"%x", unsigned(LANGIDFROMLCID(culture)));
    return L"<lang langid=\"" + std::wstring(id) + L"\">" + escaped + L"</lang>";
}

class SapiVoice final : public forms::Voice {
  public:
    explicit SapiVoice(ISpVoice* voice) : m_voice(voice) {}
    ~SapiVoice() override {
        m_voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        m_voice->Release();
    }

    void speak(const std::string& text, const std::string& language) override {
        const HRESULT result = m_voice->Speak(markup(text, language).c_str(),
                                              SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_XML, nullptr);
        if (FAILED(result) && !m_said_why) {
            m_said_why = true;
            std::fprintf(stderr, "Speak is on, but Windows' voice does not speak (0x%08lx).\n",
                         static_cast<unsigned long>(result));
        }
    }

    void stop() override { m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

  private:
    ISpVoice* m_voice;
    bool m_said_why = false;
};

} // namespace

forms::VoiceMaker sapi_voice() {
    forms::VoiceMaker maker;
    maker.make = []() -> std::unique_ptr<forms::Voice> {
        HMODULE ole = LoadLibraryW(L"ole32.dll");
        const auto initialise = ole ? reinterpret_cast<CoInitializeExCall>(
                                          reinterpret_cast<void*>(GetProcAddress(ole, "CoInitializeEx")))
                                    : nullptr;
        const auto create = ole ? reinterpret_cast<CoCreateInstanceCall>(
                                      reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")))
                                : nullptr;
        if (!initialise || !create) return nullptr;
        // The window's thread is a single-threaded apartment, as SAPI expects;
        // S_FALSE or RPC_E_CHANGED_MODE: COM was already set up on it.
        initialise(nullptr, COINIT_APARTMENTTHREADED);
        ISpVoice* voice = nullptr;
        const HRESULT result =
            create(kSpVoice, nullptr, CLSCTX_ALL, kISpVoice, reinterpret_cast<void**>(&voice));
        if (FAILED(result) || !voice) {
            std::fprintf(stderr, "Speak is on, but Windows has no voice (0x%08lx).\n",
                         static_cast<unsigned long>(result));
            return nullptr;
        }
        return std::make_unique<SapiVoice>(voice);
    };
    maker.screen_reader_running = [] {
        BOOL running = FALSE;
        return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
    };
    return maker;
}

} // namespace win32
