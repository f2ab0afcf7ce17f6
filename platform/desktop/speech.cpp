// Voicing's voice on Linux: speech-dispatcher, the desktop's own speech
// server, through its client library libspeechd. The library is opened the
// first time Voicing speaks (late_library.h), as the screen reader's bridge
// is: a window that never speaks maps none of it and starts none of its
// threads, and without it Voicing stays silent and says why once.

#include "platform/desktop/speech.h"

#include "platform/desktop/assistive.h"
#include "platform/desktop/late_library.h"

#include <libspeechd.h>

#include <cstdio>
#include <string>

#define KESTAVAR_SPEECH_FUNCTIONS(F)                                                               \
    F(spd_cancel)                                                                                  \
    F(spd_close)                                                                                   \
    F(spd_open)                                                                                    \
    F(spd_say)                                                                                     \
    F(spd_set_language)

namespace desktop {
namespace {

#define KESTAVAR_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
KESTAVAR_SPEECH_FUNCTIONS(KESTAVAR_DECLARE_FUNCTION)
#undef KESTAVAR_DECLARE_FUNCTION

bool open_library() {
    static const bool opened = [] {
        static const LateCall calls[] = {KESTAVAR_SPEECH_FUNCTIONS(KESTAVAR_LATE_CALL)};
        std::string why;
        if (open_late_library("libspeechd.so.2", calls, &why)) return true;
        std::fprintf(stderr, "Speak is on, but the window cannot speak without speech-dispatcher's "
                             "library (%s).\n",
                     why.c_str());
        return false;
    }();
    return opened;
}

// speech-dispatcher names a language by its ISO code alone ("ru", "pt"); a
// region it does not know would make it fall back to its default voice.
std::string language_of(const std::string& tag) {
    return tag.substr(0, tag.find_first_of("-_"));
}

class SpeechDispatcherVoice final : public forms::Voice {
  public:
    explicit SpeechDispatcherVoice(SPDConnection* connection) : m_connection(connection) {}
    ~SpeechDispatcherVoice() override { spd_close(m_connection); }

    void speak(const std::string& text, const std::string& language) override {
        spd_cancel(m_connection);
        const std::string code = language_of(language);
        if (!code.empty() && code != m_language && spd_set_language(m_connection, code.c_str()) == 0)
            m_language = code;
        // Text priority: a new utterance of ours cuts it off, and a screen
        // reader's messages go first.
        spd_say(m_connection, SPD_TEXT, text.c_str());
    }

    void stop() override { spd_cancel(m_connection); }

  private:
    SPDConnection* m_connection;
    std::string m_language;
};

} // namespace

forms::VoiceMaker speech_dispatcher_voice() {
    forms::VoiceMaker maker;
    maker.make = []() -> std::unique_ptr<forms::Voice> {
        if (!open_library()) return nullptr;
        // Threaded: the library answers the server's events on a thread of
        // its own, so that speaking never waits for the window's loop.
        SPDConnection* connection = spd_open("kestavar", "voicing", nullptr, SPD_MODE_THREADED);
        if (!connection) {
            std::fprintf(stderr, "Speak is on, but speech-dispatcher does not answer.\n");
            return nullptr;
        }
        return std::make_unique<SpeechDispatcherVoice>(connection);
    };
    maker.screen_reader_running = [] { return screen_reader_on(); };
    return maker;
}

} // namespace desktop
