// The form on a canvas: the event loop that waits on the page, the yield and
// the Refresh that hand control back to the browser, and the frame copied
// into the canvas.

#include "platform/web/web.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The page's side, in library.js. The three waits suspend the program (the
// C++ stack is kept) until the browser calls back.
extern "C" {
void kestavar_open(int width, int height, const char* caption, const std::uint32_t* icon,
                   const std::uint8_t* icon_alpha, int icon_width, int icon_height);
// `rgba` holds width x height pixels, four bytes each (R, G, B, A), row after row.
void kestavar_present(const std::uint8_t* rgba, int x, int y, int width, int height);
int kestavar_take_events(std::int32_t* out, int capacity);
int kestavar_buttons_held();
double kestavar_now_ms();
void kestavar_wait_input(int timeout_ms); // -1: until something arrives
void kestavar_yield();                    // lets the browser deliver what is waiting
void kestavar_wait_frame();               // until the browser has shown a frame
}

namespace web {
namespace {

// How often a held mouse button lets the toolkit repeat what it is doing
// (the scroll bar's arrows and trough) when no other input arrives.
constexpr std::uint64_t kTickIntervalMs = 30;

// One event from the page: seven integers, as library.js writes them.
enum Field { kType, kX, kY, kButton, kShift, kWheel, kKey, kFields };
enum PageEvent { kMove = 1, kDown, kUp, kWheelNotches, kKeyDown, kKeyUp };
constexpr int kBatch = 64;

// The most pixels converted for the canvas at a time (256 KB).
constexpr std::size_t kBandPixels = 64 * 1024;

class PageBackend final : public forms::Backend {
  public:
    void pump_os_events(forms::Host& host) override {
        // A yield inside a handler first lets the browser deliver what the
        // user did meanwhile; the event loop has just waited for it anyway.
        if (m_waited) {
            m_waited = false;
        } else {
            kestavar_yield();
        }
        take_events(host);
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
    }

    // The canvas shows what a handler painted only once the handler gives the
    // browser a frame: a second Refresh in one go waits for that frame first,
    // so the month strip fills visibly, one thumbnail after another.
    void before_refresh() override {
        if (m_refreshed_since_frame) kestavar_wait_frame();
        m_refreshed_since_frame = true;
    }

    std::uint64_t now_ms() override { return std::uint64_t(kestavar_now_ms()); }

    // Waits until the page has input, or a held button's next repeat is due.
    void wait(forms::Host& host) {
        m_refreshed_since_frame = false;
        if (kestavar_buttons_held() == 0) {
            kestavar_wait_input(-1);
            m_last_tick = now_ms();
        } else {
            const std::uint64_t since = now_ms() - m_last_tick;
            if (since < kTickIntervalMs) kestavar_wait_input(int(kTickIntervalMs - since));
            const std::uint64_t now = now_ms();
            if (now - m_last_tick >= kTickIntervalMs && kestavar_buttons_held() != 0) {
                forms::Event tick;
                tick.type = forms::Event::Type::Tick;
                tick.time_ms = now;
                host.post(tick);
                m_last_tick = now;
            }
        }
        m_refreshed_since_frame = false;
        m_waited = true;
    }

  private:
    void take_events(forms::Host& host) {
        std::int32_t batch[kBatch * kFields];
        for (;;) {
            const int count = kestavar_take_events(batch, kBatch);
            for (int i = 0; i < count; ++i)
                host.post(translate(batch + i * kFields));
            if (count < kBatch) return;
        }
    }

    forms::Event translate(const std::int32_t* in) {
        forms::Event out;
        switch (in[kType]) {
        case kMove:
            out.type = forms::Event::Type::MouseMove;
            break;
        case kDown:
            out.type = forms::Event::Type::MouseDown;
            break;
        case kUp:
            out.type = forms::Event::Type::MouseUp;
            break;
        case kWheelNotches:
            out.type = forms::Event::Type::Wheel;
            break;
        case kKeyDown:
            out.type = forms::Event::Type::KeyDown;
            break;
        default:
            out.type = forms::Event::Type::KeyUp;
            break;
        }
        out.x = in[kX];
        out.y = in[kY];
        out.button = in[kButton];
        out.shift = in[kShift];
        out.wheel = in[kWheel];
        out.key = in[kKey];
        out.time_ms = now_ms();
        return out;
    }

    gfx::PixelVector m_rgba; // a band of the area being presented, as the canvas takes it (each pixel written)
    bool m_waited = false;
    bool m_refreshed_since_frame = false;
    std::uint64_t m_last_tick = 0;
};

} // namespace

void run(forms::Form& form) {
    const forms::Picture& icon = form.Icon();
    const bool has_icon = icon && !icon->pixels.empty();
    const bool icon_alpha =
        has_icon && icon->alpha.size() == std::size_t(icon->pixels.width()) * icon->pixels.height();
    kestavar_open(form.client_width_px(), form.client_height_px(), form.Caption().c_str(),
                  has_icon ? icon->pixels.row(0) : nullptr,
                  icon_alpha ? icon->alpha.data() : nullptr,
                  has_icon ? icon->pixels.width() : 0, has_icon ? icon->pixels.height() : 0);

    static PageBackend backend; // the page keeps it for as long as it is open
    static forms::Host host(form, backend);
    if (form.Load) form.Load();
    host.present_now();
    for (;;) {
        backend.wait(host);
        host.do_events();
    }
}

} // namespace web
