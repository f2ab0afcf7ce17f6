#pragma once
// A picture drawn on its container, at its own size or stretched.

#include "platform/forms/control.h"

namespace forms {

class Image : public Control {
  public:
    explicit Image(std::string name);
    const Picture& GetPicture() const { return m_picture; }
    void SetPicture(Picture p); // unstretched images take the picture's size
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);

    void paint(Canvas& canvas, const gfx::IntRect& box) const override;

  private:
    Image(const Image&) = default;
    std::unique_ptr<Control> clone() const override {
        return std::unique_ptr<Control>(new Image(*this));
    }
    void fit_to_picture();
    friend class Container;
    Picture m_picture;
    bool m_stretch = false;
};

} // namespace forms
