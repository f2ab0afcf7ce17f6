// Images: a picture, at its own size or stretched to the control's.

#include "platform/forms/image.h"

#include <utility>

namespace forms {

Image::Image(std::string name) : Control(std::move(name), false) {}

void Image::fit_to_picture() {
    if (m_stretch || !m_picture) return;
    const auto [ux, uy] = placement_pixel();
    set_geometry(m_left, m_top, m_picture->pixels.width() * ux, m_picture->pixels.height() * uy);
}

void Image::SetPicture(Picture p) {
    m_picture = std::move(p);
    fit_to_picture();
    invalidate();
}

void Image::SetStretch(bool v) {
    m_stretch = v;
    fit_to_picture();
    invalidate();
}

} // namespace forms
