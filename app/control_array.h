#pragma once
// An indexed group of controls sharing a name, like Label7(0) .. Label7(11).
// Elements may be sparse.

#include "platform/forms/forms.h"

#include <map>
#include <stdexcept>
#include <string>

namespace kestavar {

template <class T> class ControlArray {
  public:
    T& operator()(int index) { return *m_items.at(index); }
    const T& operator()(int index) const { return *m_items.at(index); }
    bool has(int index) const { return m_items.count(index) != 0; }
    void set(int index, T* control) { m_items[index] = control; }

    // Creates element `index` as a hidden copy of the lowest element, named
    // as that one is with the index changed.
    T& Load(int index) {
        if (has(index)) return (*this)(index);
        T& prototype = *m_items.begin()->second;
        auto* container = dynamic_cast<forms::Container*>(prototype.parent());
        if (!container) throw std::logic_error("control array element without a container");
        const std::string& name = prototype.name();
        const std::string copy_name =
            name.substr(0, name.find('(')) + "(" + std::to_string(index) + ")";
        auto* copy = static_cast<T*>(container->add_copy(prototype, copy_name));
        m_items[index] = copy;
        return *copy;
    }

  private:
    std::map<int, T*> m_items;
};

} // namespace kestavar
