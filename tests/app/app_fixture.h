#pragma once
// A started window without a screen, with a fixed month and locale.

#include "tests/fixed_services.h"
#include "app/window_testing.h"
#include "platform/headless/headless.h"
#include "platform/system/services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestavar::testing {

class WindowTest : public ::testing::Test {
  protected:
    void TearDown() override {
        host.reset();
        window.reset();
        sys::set_services(nullptr);
    }

    // Builds the window and runs its Load, as the toolkit does before showing it.
    void start(int month = 3, std::string separator = ".") {
        services.month = month;
        services.separator = std::move(separator);
        sys::set_services(&services);
        window = std::make_unique<MoonWindow>();
        host = std::make_unique<forms::Host>(*window, backend);
        host->load();
    }

    // The window's testing view: its state and controls to read, its input to drive.
    WindowTesting ui() const { return WindowTesting(*window); }

    // Moves the slider as code would: the Change handler runs.
    void set_phase(int v) { ui().slide_to(v); }

    // Small-map events as the toolkit delivers them: x, y in the map's pixels.
    void move_on_map(float x, float y) { ui().move_on_map(x, y); }
    void press_on_map(float x, float y) { ui().press_on_map(x, y); }

    const gfx::Region& shadow_region() const {
        return *gfx::region_of(forms::window_region_of(ui().shadow_disc().hWnd()));
    }

    sys::FixedServices services;
    headless::Backend backend{965, 611};
    std::unique_ptr<MoonWindow> window;
    std::unique_ptr<forms::Host> host;
};

} // namespace kestavar::testing
