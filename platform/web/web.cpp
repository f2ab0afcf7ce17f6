// The form on a canvas: the page's input as the toolkit's events, the waits
// that hand control back to the browser, and the frame copied into the canvas.

#include "platform/forms/control.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/web/web.h"

#include "platform/forms/icon.h"
#include "platform/forms/wheel.h"
#include "platform/web/web_accessible.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The page's side, in library.js. The three waits suspend the program (the
// C++ stack is kept) until the browser calls back.
extern "C" {
// Gives the page one of the numbers it speaks to the program in: `group`
// "field", "event", "modifier", "key" or "wheel", `name` the page's own name
// for it.
void kestavar_page_code(const char* group, const char* name, int value);
// `icon` holds icon_width x icon_height pixels, 0xAARRGGBB each, row after row.
void kestavar_open(int width, int height, const char* caption, const std::uint32_t* icon,
                   int icon_width, int icon_height);
// `rgba` holds width x height pixels, four bytes each (R, G, B, A), row after row.
void kestavar_present(const std::uint8_t* rgba, int x, int y, int width, int height);
void kestavar_loaded();                   // the Load is done: the first frame comes next (the timing marks)
int kestavar_take_events(double* out, int capacity);
int kestavar_buttons_held();
void kestavar_toggle_full_screen();
int kestavar_full_screen();
double kestavar_now_ms();
void kestavar_wait_input(int timeout_ms); // -1: until something arrives
void kestavar_yield();                    // lets the browser deliver what is waiting
void kestavar_wait_frame();               // until the browser has shown a frame
// Writes the address's query into `out` (at most `capacity` bytes, with its
// terminating zero); returns its length in bytes without the zero.
int kestavar_page_query(char* out, int capacity);
void kestavar_page_note(const char* text);
void kestavar_page_link(const char* query); // the link's query for the window as it is now
}

namespace web {
namespace {

// One event from the page: a record of kFields numbers. The page knows the
// fields, the events and the modifier keys by name, and learns their numbers
// here when it opens (kestavar_page_code), so this table is the only one.
enum Field { kType, kTime, kX, kY, kButtons, kShift, kWheel, kKey, kText, kFields };
struct Code {
    const char* name;
    int value;
};
constexpr Code kFieldCodes[] = {{"type", kType},   {"time", kTime},       {"x", kX},
                                {"y", kY},         {"buttons", kButtons}, {"shift", kShift},
                                {"wheel", kWheel}, {"key", kKey},         {"text", kText}};
// The page sends the toolkit's own event types, and these alone.
struct PageEvent {
    const char* name;
    forms::Event::Type type;
};
constexpr PageEvent kPageEvents[] = {
    {"move", forms::Event::Type::MouseMove},  {"down", forms::Event::Type::MouseDown},
    {"up", forms::Event::Type::MouseUp},      {"wheel", forms::Event::Type::Wheel},
    {"keydown", forms::Event::Type::KeyDown}, {"keyup", forms::Event::Type::KeyUp},
    {"text", forms::Event::Type::Text},       {"focusout", forms::Event::Type::FocusOut}};
constexpr Code kModifierCodes[] = {
    {"shift", forms::vbShiftMask}, {"ctrl", forms::vbCtrlMask}, {"alt", forms::vbAltMask}};
constexpr int kBatch = 64;

// A wheel event's movement is in the page's pixels, this many to the notch
// (what a mouse wheel sends per click on most systems; a touchpad sends many
// small deltas that add up to it). A wheel event more than this long after
// the last starts a new gesture, counted afresh.
constexpr double kPixelsPerNotch = 100;
constexpr double kGesturePauseMs = 1000;

// The most pixels converted for the canvas at a time (256 KB).
constexpr std::size_t kBandPixels = 64 * 1024;

// Mouse buttons as the page reports them (MouseEvent.buttons: left 1, right
// 2, middle 4) as the toolkit counts them.
int toolkit_buttons(int page) {
    return forms::mouse_buttons(page & 1, page & 2, page & 4);
}

void tell_the_page_its_codes() {
    for (const Code& c : kFieldCodes)
        kestavar_page_code("field", c.name, c.value);
    for (const PageEvent& e : kPageEvents)
        kestavar_page_code("event", e.name, int(e.type));
    for (const Code& c : kModifierCodes)
        kestavar_page_code("modifier", c.name, c.value);
    for (const forms::KeyName& k : forms::kKeys)
        kestavar_page_code("key", k.page, k.key);
    kestavar_page_code("wheel", "notch", int(kPixelsPerNotch));
}

// What a handler's waits depend on: whether the loop has just waited for the
// page (its input is then in already), and whether a Refresh is still to be
// seen.
bool g_just_waited = false;
bool g_refreshed_since_frame = false;

std::function<std::string()> g_link_source;
std::string g_link_told;

void tell_the_page_the_link() {
    if (!g_link_source) return;
    std::string link = g_link_source();
    if (link == g_link_told) return;
    g_link_told = std::move(link);
    kestavar_page_link(g_link_told.c_str());
}

class PageBackend final : public forms::Backend {
  public:
    explicit PageBackend(forms::Form& form) : m_form(form) {}

    // The form has loaded and its first frame goes to the canvas next. The
    // page's elements for screen readers follow once the browser has shown
    // that frame (the first wait): building them, and laying out the page
    // again around them, would otherwise come before it.
    void show() override {
        m_to_describe = true;
        kestavar_loaded();
    }

    void wait(int timeout_ms) override {
        if (m_to_describe) {
            m_to_describe = false;
            kestavar_wait_frame();
            start_accessibility(m_form);
            describe_every_control();
        }
        g_refreshed_since_frame = false;
        // Even a look lets the browser run first: until it has, what the user
        // did while the program was busy (a release, above all) is not in the
        // page's queue, nor in its count of held buttons.
        if (timeout_ms != 0)
            kestavar_wait_input(timeout_ms);
        else
            kestavar_yield();
        g_refreshed_since_frame = false;
        g_just_waited = true;
    }

    bool button_held() override { return kestavar_buttons_held() != 0; }
    void toggle_full_screen() override { kestavar_toggle_full_screen(); }
    bool full_screen() const override { return kestavar_full_screen() != 0; }

    void pump_os_events(forms::Host& host) override {
        double batch[kBatch * kFields];
        for (;;) {
            const int count = kestavar_take_events(batch, kBatch);
            for (int i = 0; i < count; ++i)
                translate(host, batch + i * kFields);
            if (count < kBatch) return;
        }
    }

    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        const gfx::IntRect area = dirty.intersected(frame.rect());
        if (area.empty()) return;
        // The canvas takes bytes R, G, B, A: a frame's pixel 0x00BBGGRR is
        // those bytes already (the machine is little-endian), with A to set.
        // A large area goes over in bands of rows, through one small buffer:
        // a whole frame's worth of fresh memory costs more to touch than the
        // extra calls.
        const std::size_t across = std::size_t(area.width());
        const int band = int(std::max<std::size_t>(1, kBandPixels / across));
        for (int top = area.top; top < area.bottom; top += band) {
            const int bottom = std::min(area.bottom, top + band);
            m_rgba.resize(across * std::size_t(bottom - top));
            std::uint32_t* out = m_rgba.data();
            for (int y = top; y < bottom; ++y, out += across) {
                const gfx::COLORREF* in = frame.row(y) + area.left;
                for (std::size_t x = 0; x < across; ++x)
                    out[x] = in[x] | 0xFF000000u;
            }
            kestavar_present(reinterpret_cast<const std::uint8_t*>(m_rgba.data()), area.left, top,
                             area.width(), bottom - top);
        }
        tell_the_page_the_link();
    }

    std::uint64_t now_ms() override { return std::uint64_t(kestavar_now_ms()); }

    // The icon's pixels, kept for the page to read once the first frame is shown.
    forms::IconPixels icon;

  private:
    void translate(forms::Host& host, const double* in) {
        const auto type = forms::Event::Type(int(in[kType]));
        if (std::none_of(std::begin(kPageEvents), std::end(kPageEvents),
                         [&](const PageEvent& e) { return e.type == type; }))
            return;
        forms::Event out;
        out.type = type;
        out.x = int(in[kX]);
        out.y = int(in[kY]);
        out.button = toolkit_buttons(int(in[kButtons]));
        out.shift = int(in[kShift]);
        out.key = int(in[kKey]);
        if (type == forms::Event::Type::Text) {
            const double c = in[kText];
            if (!(c >= 0x20 && c <= 0x10FFFF)) return;
            out.text = char32_t(c);
        }
        out.time_ms = now_ms();
        if (type == forms::Event::Type::Wheel) {
            // Down the page (a positive delta) is towards the user.
            const double pixels = -in[kWheel];
            if (pixels == 0 || !std::isfinite(pixels)) return;
            if (in[kTime] - m_wheel_at > kGesturePauseMs) m_wheel.reset();
            m_wheel_at = in[kTime];
            out.wheel = m_wheel.add(pixels);
            if (out.wheel == 0) return;
        }
        host.post(out);
    }

    forms::Form& m_form;
    bool m_to_describe = false; // the form has loaded and its elements are not laid out yet
    gfx::PixelVector m_rgba; // a band of the area being presented, as the canvas takes it (each pixel written)
    forms::WheelAccumulator m_wheel{kPixelsPerNotch};
    double m_wheel_at = -1e300; // when the page sent the last wheel event
};

} // namespace

// The toolkit's functions that call through a pointer on the way from the
// event loop to a wait. Asyncify makes such a call able to suspend only in
// the functions its list names (CMakeLists.txt), and Binaryen's optimiser,
// which runs first, would copy a function with few callers into them. A
// function whose address the program keeps stays whole, under its own name.
// (The linker keeps a `used` symbol only when it is not private to its file.)
struct KeptWhole {
    void (*run)(forms::Form&, forms::Backend&);
    void (forms::Host::*do_events)();
    void (*call)(const std::function<void()>&);
    void (*call_mouse)(forms::MouseHandler, int, int, double, double);
    void (*call_menu)(const forms::Form::ContextMenuHandler&, forms::HWND, int, int, bool);
};
[[gnu::used]] KeptWhole g_kept_whole{&forms::run, &forms::Host::do_events, &forms::call_handler,
                                     &forms::call_handler, &forms::call_handler};

std::string page_query() {
    std::string query(256, '\0');
    int length = kestavar_page_query(query.data(), int(query.size()));
    if (length >= int(query.size()) && length < (1 << 20)) {
        query.assign(std::size_t(length) + 1, '\0');
        length = kestavar_page_query(query.data(), int(query.size()));
    }
    query.resize(std::size_t(std::clamp(length, 0, int(query.size()) - 1)));
    return query;
}

void show_page_note(const std::string& text) {
    kestavar_page_note(text.c_str());
}

void set_link_source(std::function<std::string()> source) {
    g_link_source = std::move(source);
    g_link_told.clear();
}

void run(forms::Form& form) {
    static PageBackend backend(form); // the page keeps it for as long as it is open
    tell_the_page_its_codes();
    backend.icon = forms::icon_pixels(form.Icon());
    kestavar_open(form.client_width_px(), form.client_height_px(), form.Caption().c_str(),
                  backend.icon.argb.empty() ? nullptr : backend.icon.argb.data(),
                  backend.icon.width, backend.icon.height);
    forms::run(form, backend);
}

} // namespace web

namespace forms {

// A yield inside a handler first lets the browser deliver what the user did
// meanwhile; the event loop has just waited for it anyway.
void give_way_before_yield() {
    if (web::g_just_waited)
        web::g_just_waited = false;
    else
        kestavar_yield();
}

// The canvas shows what a handler painted only once the handler gives the
// browser a frame: a second Refresh in one go waits for that frame first, so
// the month strip fills visibly, one thumbnail after another.
void give_way_before_refresh() {
    if (web::g_refreshed_since_frame) kestavar_wait_frame();
    web::g_refreshed_since_frame = true;
}

} // namespace forms
