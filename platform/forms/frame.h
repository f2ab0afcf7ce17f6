#pragma once
// A plain container: a frame groups and clips its children.

#include "platform/forms/control.h"

namespace forms {

class Frame : public Container {
  public:
    explicit Frame(std::string name);

  private:
    Frame(const Frame&) = default;
    std::unique_ptr<Control> clone() const override {
        return std::unique_ptr<Control>(new Frame(*this));
    }
};

} // namespace forms
