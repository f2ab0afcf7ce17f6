#pragma once
// Runs a form on a web page: a canvas of the form's client size, input from
// the page, and the browser's clock and language. The only code that calls
// into JavaScript (web.cpp, web_services.cpp and the page's library.js).

#include "platform/forms/form.h"
#include "platform/system/services.h"

#include <functional>
#include <memory>
#include <string>

namespace web {

// Puts the form on the page's canvas, runs its Load event before the first
// frame is shown, and handles the page's input for as long as the page is
// open. Each wait hands control back to the browser (the C++ stack is kept
// while it waits), so from the page's side this returns at the first wait.
void run(forms::Form& form);

// The month from the browser's clock (or the page's ?month=1..12), month names
// and the decimal separator in the page's language (?lang=ru-RU, else the
// browser's own).
std::unique_ptr<sys::Services> make_browser_services();

// The query of the page's address ("?phase=100&point=40,-20"), as the browser has it.
std::string page_query();

// One line on the page, under the window, not a dialog: what the address
// asked for that the program could not show.
void show_page_note(const std::string& text);

// The query of a link that opens the form as it is now, which the page's
// "Copy link" and "Save picture" buttons take: asked each time a frame is
// presented, and handed to the page when it changed.
void set_link_source(std::function<std::string()> source);

} // namespace web
