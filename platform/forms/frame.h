#pragma once
// A plain container: a frame groups and clips its children.

#include "platform/forms/control.h"

namespace forms {

class Frame : public Container {
  public:
    explicit Frame(std::string name);
};

} // namespace forms
