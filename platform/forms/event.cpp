#include "platform/forms/event.h"

namespace forms {

int key_named(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) return k.key;
    return 0;
}

int key_of_code(long long virtual_key) {
    for (const KeyName& k : kKeys)
        if (virtual_key == k.key) return k.key;
    return 0;
}

} // namespace forms
