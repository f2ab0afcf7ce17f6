// Voicing listens to the list of accessible nodes like any screen reader's
// backend, only while it is on.

#include "platform/forms/voicing.h"

#include "platform/forms/accessible.h"
#include "platform/forms/host.h"

namespace forms {

namespace {

VoiceMaker& maker() {
    static VoiceMaker m;
    return m;
}

std::function<void(bool)>& changed() {
    static std::function<void(bool)> c;
    return c;
}

class Speaker final : public AccessibilityListener {
  public:
    void announced(const std::string& text) override { say(text); }

    void focused(AccessibleId id) override {
        Host* host = Host::current();
        if (!host) return;
        const std::optional<AccessibleNode> node = accessible_node(host->form(), id);
        if (node) say(focus_words(*node));
    }

    // What a part is and its keys, as a screen reader says it on focus.
    static std::string focus_words(const AccessibleNode& node) {
        std::string words = node.name;
        for (const std::string* more : {&node.text, &node.description}) {
            if (more->empty()) continue;
            if (!words.empty()) words += ". ";
            words += *more;
        }
        return words;
    }

    void say(const std::string& text) {
        if (text.empty()) return;
        // A screen reader says the same words itself.
        if (maker().screen_reader_running && maker().screen_reader_running()) return;
        if (!m_voice && !m_tried) {
            m_tried = true;
            if (maker().make) m_voice = maker().make();
        }
        if (m_voice) m_voice->speak(text, AccessibleLanguage());
    }

    void stop() {
        if (m_voice) m_voice->stop();
    }

    void forget_voice() {
        m_voice.reset();
        m_tried = false;
    }

  private:
    std::unique_ptr<Voice> m_voice; // made when first needed, then kept
    bool m_tried = false;
};

Speaker& speaker() {
    static Speaker s;
    return s;
}

bool g_on = false;

} // namespace

void SetVoiceMaker(VoiceMaker m) {
    speaker().forget_voice();
    maker() = std::move(m);
}

bool VoicingOn() {
    return g_on;
}

void SetVoicing(bool on) {
    if (on == g_on) return;
    g_on = on;
    if (on) {
        AddAccessibilityListener(&speaker());
        // What has the focus, so that the pupil hears that Voicing is on and where.
        if (Host* host = Host::current())
            speaker().focused(accessible_focus(host->form()));
    } else {
        RemoveAccessibilityListener(&speaker());
        speaker().stop();
    }
    if (changed()) changed()(on);
}

void ToggleVoicing() {
    SetVoicing(!g_on);
}

void SetVoicingChanged(std::function<void(bool on)> c) {
    changed() = std::move(c);
}

} // namespace forms
