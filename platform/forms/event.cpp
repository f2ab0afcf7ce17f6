/*
 * Packs held buttons and shift keys into bit masks, and looks keys up in kKeys, giving 0 for a key
 * not listed there.
 */
#include "platform/forms/event.h"

namespace forms {

// Left and middle held together give 1 | 4 = 5.
int mouse_buttons(bool left, bool right, bool middle) {
    return (left ? vbLeftButton : 0) | (right ? vbRightButton : 0) | (middle ? vbMiddleButton : 0);
}

int shift_keys(bool shift, bool ctrl, bool alt) {
    return (shift ? vbShiftMask : 0) | (ctrl ? vbCtrlMask : 0) | (alt ? vbAltMask : 0);
}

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
