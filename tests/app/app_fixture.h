#pragma once
// A started window without a screen, with a fixed month and locale.

#include "app/form1.h"
#include "platform/forms/services.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestavar::testing {

class AppTest : public ::testing::Test {
  protected:
    void TearDown() override {
        host.reset();
        form.reset();
        forms::set_services(nullptr);
    }

    // Builds Form1 and runs its Load, as the toolkit does before showing it.
    void start(int month = 3, std::string separator = ".") {
        services.month = month;
        services.separator = std::move(separator);
        forms::set_services(&services);
        form = std::make_unique<Form1>();
        host = std::make_unique<forms::Host>(*form, backend);
        form->Load();
    }

    // Moves the scroll bar as code would: the Change handler runs.
    void set_phase(int v) { form->HScroll2->SetValue(v); }

    // World map events, delivered as the toolkit does: X, Y in twips of `world`.
    void move_on_map(float x, float y) { form->world_MouseMove(0, 0, x, y); }
    void press_on_map(float x, float y) { form->world_MouseDown(forms::vbLeftButton, 0, x, y); }

    const gfx::Region& dark_region() const {
        return *gfx::region_of(forms::window_region_of(form->PicDark->hWnd()));
    }

    forms::FixedServices services;
    headless::Backend backend{965, 611};
    std::unique_ptr<Form1> form;
    std::unique_ptr<forms::Host> host;
};

// Distance of a pixel's centre from the disc's centre (70, 70).
inline double from_centre(int x, int y) {
    double dx = x + 0.5 - 70, dy = y + 0.5 - 70;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace kestavar::testing
