// The form: the window itself, its client area and its framebuffer.

#include "platform/forms/form.h"

#include <utility>

namespace forms {

Form::Form(std::string name, int client_width_px, int client_height_px)
    : Container(std::move(name), true), m_client_width(std::max(0, client_width_px)),
      m_client_height(std::max(0, client_height_px)) {
    m_width = m_client_width * kTwipsPerPixel;
    m_height = m_client_height * kTwipsPerPixel;
    // The whole client area is marked below, so the first compose writes every
    // pixel before anything reads one.
    m_framebuffer = gfx::Bitmap::unfilled(m_client_width, m_client_height);
    mark_dirty({0, 0, m_client_width, m_client_height});
}

Form::~Form() = default;

void Form::show_popup(Popup* popup) {
    if (popup == m_popup) return;
    Popup* before = std::exchange(m_popup, popup);
    if (before) before->dismissed();
    // The mouse is the popup's now: a press held on a control ends there.
    if (popup) ReleaseCapture();
}

void Form::hide_popup(const Popup* popup) {
    if (popup && popup == m_popup) m_popup = nullptr;
}

} // namespace forms
