// A small form in a real window, for trying the desktop layer on its own:
// a caption in Russian, a month name from the locale, a scroll bar that moves
// a box, and a panel that follows the mouse while a button is held.

#include "app/fonts.h"
#include "app/twips.h"
#include "assets/assets.h"
#include "platform/desktop/desktop.h"
#include "platform/system/system_services.h"

#include <string>

using kestavar::to_twips;

// Builds one form whose frame holds two labels, a box and a scroll bar, then hands it to the
// desktop loop and returns that loop's status. The system services are set first, because the
// month label asks them for its text while the form is being built. The scroll bar and the mouse
// both move the same box, through handlers that capture main's local pointers by reference, so
// they are good only until main returns.
int main() {
    const auto services = make_system_services();
    sys::set_services(services.get());
    kestavar::hand_fonts_to_toolkit();

    forms::Form form("Form1", 965, 611);
    form.SetCaption("Kestavar");
    form.SetBackColor(gfx::RGB(255, 255, 255));
    assets::Decoded icon = assets::load(assets::Id::IconLarge);
    // The pixels and alpha are moved out, so icon must not be used after this.
    form.SetIcon(forms::make_picture(std::move(icon.pixels), std::move(icon.alpha)));

    auto* frame = form.add<forms::Frame>("Frame2");
    frame->Move(0, 0);
    frame->SetWidth(14625);
    frame->SetHeight(6345);
    frame->SetBackColor(gfx::RGB(0, 0, 0));

    auto* title = frame->add<forms::Label>("Label4");
    title->Move(to_twips(372), to_twips(126));
    title->SetWidth(to_twips(255));
    title->SetHeight(to_twips(55));
    title->SetBackStyleTransparent(true);
    title->SetForeColor(gfx::RGB(0, 255, 0));
    title->SetFont({"Arial", 12, false});
    title->SetAlignment(forms::Alignment::Center);
    title->SetWordWrap(true);
    title->SetCaption("Вид в текущем месяце в различных широтах, при выбранной освещенности.");

    auto* month = frame->add<forms::Label>("Label3");
    month->Move(to_twips(12), to_twips(10));
    month->SetBackStyleTransparent(true);
    month->SetForeColor(gfx::RGB(255, 255, 0));
    month->SetFont({"Arial Black", 9.75, false});
    month->SetAutoSize(true);
    // The separator comes from the locale too, so the number reads 1.5 or 1,5.
    month->SetCaption(sys::services().month_name(sys::services().current_month()) + " 1" +
                      sys::services().decimal_separator() + "5");

    auto* box = frame->add<forms::PictureBox>("Picture3");
    box->SetBorderStyle(0);
    box->Move(to_twips(10), to_twips(60));
    box->SetWidth(to_twips(140));
    box->SetHeight(to_twips(140));
    box->SetBackColor(gfx::RGB(0, 128, 255));

    auto* scroll = frame->add<forms::HScrollBar>("HScroll2");
    scroll->Move(to_twips(10), to_twips(220));
    scroll->SetWidth(to_twips(300));
    scroll->SetHeight(to_twips(17));
    scroll->SetMax(280);
    scroll->SetSmallChange(1);
    scroll->SetLargeChange(10);
    // The 10 is the box's starting left edge, so value 0 leaves it in place and the maximum of 280
    // puts it at to_twips(290).
    scroll->Change = [&] { box->SetLeft(to_twips(10 + scroll->Value())); };
    // Copies the handler just stored in Change, so this line has to follow that one.
    scroll->Scroll = scroll->Change;

    frame->MouseMove = [&](int button, int, double x, double y) {
        // The buttons are tested as a bit mask, so a drag still counts with another button held.
        // Taking off half the box's size puts its centre under the pointer.
        if (button & forms::vbLeftButton) box->Move(x - box->Width() / 2, y - box->Height() / 2);
    };

    form.Load = [&] { scroll->SetValue(29); };
    return desktop::run(form);
}
