#pragma once
// What only tests and fuzzers ask of a form.

#include "platform/forms/form.h"

namespace forms {

struct FormTesting {
    // Takes a picture composed earlier as the framebuffer again, for a caller
    // that has put every control back as it was then (a fuzzer starting each
    // input from the same window): `picture` is copied in over `area` and over
    // whatever waits to be repainted, and nothing waits any more. Pixels
    // elsewhere must already match the picture. A picture not of the client
    // size changes nothing; returns whether it was taken.
    static bool take_picture(Form& form, const gfx::Bitmap& picture, const gfx::IntRect& area) {
        return form.take_picture(picture, area);
    }
};

} // namespace forms
