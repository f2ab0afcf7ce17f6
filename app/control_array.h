#pragma once
// An indexed group of controls sharing a name, like Label7(0) .. Label7(11).
// Elements may be sparse (Frame1 has only element 1).

#include "platform/forms/forms.h"

#include <map>
#include <stdexcept>
#include <string>

namespace kestavar {

template <class T> class ControlArray {
  public:
    explicit ControlArray(std::string name) : m_name(std::move(name)) {}

    T& operator()(int index) const { return *m_items.at(index); }
    bool has(int index) const { return m_items.count(index) != 0; }
    void set(int index, T* control) { m_items[index] = control; }
    std::string element_name(int index) const {
        return m_name + "(" + std::to_string(index) + ")";
    }

    // Creates element `index` as a hidden copy of the lowest element.
    T& Load(int index) {
        if (has(index)) return (*this)(index);
        T& prototype = *m_items.begin()->second;
        auto* container = dynamic_cast<forms::Container*>(prototype.parent());
        if (!container) throw std::logic_error("control array element without a container");
        auto* copy = static_cast<T*>(container->add_copy(prototype, element_name(index)));
        m_items[index] = copy;
        return *copy;
    }

  private:
    std::string m_name;
    std::map<int, T*> m_items;
};

} // namespace kestavar
