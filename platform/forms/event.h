#pragma once
// What a window system tells the toolkit: input events in the toolkit's own
// terms, and the one table of the keys it takes, with the names each window
// system gives them.

#include <cstdint>
#include <string_view>

namespace forms {

// Mouse buttons and shift state as event arguments carry them.
constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// The toolkit's bits for the buttons and the shift keys a window system says
// are held.
int mouse_buttons(bool left, bool right, bool middle);
int shift_keys(bool shift, bool ctrl, bool alt);

// Input as a window system delivers it, in form client pixels.
struct Event {
    enum class Type {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        Close,
        Tick,
        // The keyboard left the window (a page's focus went elsewhere): its
        // focus goes back to the first control, with no mark, as it starts.
        FocusOut,
    };
    Type type = Type::MouseMove;
    int x = 0, y = 0; // client pixels (may lie outside the client area)
    int button = 0;   // vbLeftButton...
    int shift = 0;    // vbShiftMask... (for keys too: Shift+Tab is Key::Tab with vbShiftMask)
    int wheel = 0;    // notches, positive away from the user
    int key = 0;      // Key:: below
    // Text: the character a key typed, as the window system composed it.
    char32_t text = 0;
    std::uint64_t time_ms = 0;
    bool from_keys = false; // a mouse event the keys made at the keyboard's point
};

// A mouse event at (x, y), client pixels, with `button` for a press or a release.
inline Event mouse_event(Event::Type type, int x, int y, int button = 0) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// The toolkit numbers keys as Windows numbers them (virtual-key codes).
namespace Key {
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, PageUp = 0x21, PageDown = 0x22,
              Home = 0x24, End = 0x23;
// The keyboard focus (Tab, Shift+Tab, Escape) and a press where the keyboard
// points (Return, Space). A web page leaves Tab to the browser, which moves
// the focus among its elements, so the keyboard can always leave the page.
constexpr int Tab = 0x09, Return = 0x0D, Escape = 0x1B, Space = 0x20;
// The window's menu: Shift+F10, or the Menu key that keyboards carry beside
// the right Ctrl (Windows calls it the Applications key).
constexpr int F10 = 0x79, Menu = 0x5D;
// Voicing on or off (voicing.h): the window speaks by itself.
constexpr int F8 = 0x77;
} // namespace Key

// One key the toolkit takes, by the names the window systems give it.
struct KeyName {
    int key;          // Key:: above, which is also its Windows virtual-key code
    const char* name; // SDL's name for it (SDL_GetKeyName), and the snapshot scripts'
    const char* page; // a web page's KeyboardEvent.key
};

// Every key the toolkit takes. A backend passes on exactly these and no
// others, so one row added here makes a key arrive from every window system.
// X11's Menu key reaches SDL as its Application key; a few keyboards have a
// key SDL names Menu.
inline constexpr KeyName kKeys[] = {
    {Key::Left, "Left", "ArrowLeft"},   {Key::Right, "Right", "ArrowRight"},
    {Key::Up, "Up", "ArrowUp"},         {Key::Down, "Down", "ArrowDown"},
    {Key::PageUp, "PageUp", "PageUp"},  {Key::PageDown, "PageDown", "PageDown"},
    {Key::Home, "Home", "Home"},        {Key::End, "End", "End"},
    {Key::Tab, "Tab", "Tab"},           {Key::Return, "Return", "Enter"},
    {Key::Space, "Space", " "},         {Key::Escape, "Escape", "Escape"},
    {Key::F10, "F10", "F10"},           {Key::Menu, "Application", "ContextMenu"},
    {Key::F8, "F8", "F8"},
    {Key::Menu, "Menu", "ContextMenu"},
};

// The toolkit's key for a name in the table (SDL's and the scripts'), or for
// a Windows virtual-key code; 0 for a key the toolkit does not take.
int key_named(std::string_view name);
int key_of_code(long long virtual_key);

} // namespace forms
