#pragma once
// Every word the program shows or says, in one place: the window's captions
// and read-outs, the words for screen readers and the keys' help, the page's
// own text, the window's menu and the command line's help. The platform holds
// no sentence of the program; it is handed these, as it is handed its fonts.
//
// The defaults are the original words, which the window shows pixel for
// pixel as it always has, with the system's month names and decimal separator.
// A chosen language (app/languages.h) replaces each word by its translation
// (po/*.po, embedded at build time) and the numbers' and coordinates' notation
// by CLDR's (app/cldr_words.inc).
//
// A pattern holds "%s" where its value goes and "%%" for a per cent sign, as in
// gettext's c-format, so that msgfmt --check holds every translation to the
// same number of values.

#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/tilt.h"

#include <array>
#include <initializer_list>
#include <string>
#include <span>
#include <string_view>

namespace kestavar {

struct Words {
    // The BCP 47 tag of the language, and how it is written; empty for the
    // original words, which follow the system's locale for months and numbers.
    std::string language;
    bool right_to_left = false;

    // --- The window. The phase read-out: "Illumination 20 %".
    std::string illumination = "Illumination %s"; // %s: the per cent
    std::string percent = "%s %%";                // %s: the number
    // The latitude panel's boxes, from the North pole to the South pole. In
    // the original captions NB and SB abbreviate northern and southern
    // latitude (nördliche and südliche Breite), and the asterisk stands for
    // the degree sign: "30*SB" reads 30° South.
    std::array<std::string, kLatitudeCount> latitude_boxes = {
        "North", "60*NB", "30*NB", "Equator", "30*SB", "60*SB", "South"};
    std::string latitude_note =
        "Вид в текущем месяце в различных широтах, при выбранной освещенности.";
    // The binocular panel's titles and read-outs: "45° NB", "Equator", "80° W".
    std::string latitude_title = "Широта";
    std::string longitude_title = "Долгота";
    std::string equator = "Equator";
    std::string north = "%s NB", south = "%s SB", west = "%s W", east = "%s E"; // %s: "45°"
    // Under each thumbnail of the month strip: "Degree 78.25".
    std::string slot_angle = "Degree %s";
    // The Gregorian months' names and the decimal separator; empty: the system's.
    std::array<std::string, 12> months{};
    std::string decimal_separator;

    // --- The words for screen readers.
    std::string phase_name = "Phase";
    std::string map_name = "World map";
    std::string waxing = "Waxing, %s illuminated"; // %s: the per cent
    std::string waning = "Waning, %s illuminated";
    std::string said_equator = "Equator";
    std::string said_north = "%s north", said_south = "%s south"; // %s: "45°"
    std::string said_west = "%s west", said_east = "%s east";
    std::string said_point = "%s, %s";  // the latitude, then the longitude
    std::string said_months = "%s: %s"; // the latitude, then the twelve months
    std::string list_separator = ", ";
    std::string map_keys = "The arrow keys move the point by one degree, and by ten with Shift; "
                           "Return or Space shows the twelve months at its latitude; "
                           "Escape goes back to the slider.";

    // --- The page's own text.
    std::string page_heading = "Kestavar: the Moon's phases";
    std::string page_window =
        "The Kestavar window: the Moon's lit part for the chosen phase, as it is tilted at seven "
        "latitudes this month, a world map with binoculars that magnify it, and the tilt in each "
        "month of the year at a chosen latitude";
    std::string page_keys_tab = "Keys: Tab goes to the phase slider, then to the world map.";
    std::string page_keys_slider =
        "On the slider, the arrow keys, Page Up, Page Down, Home and End change the phase.";
    std::string page_keys_map =
        "On the map, the arrow keys move the point by one degree, and by ten with Shift; "
        "Enter or Space shows the twelve months at its latitude; Escape goes back to the slider.";
    std::string page_keys_full_screen =
        "F11 or the Full screen button shows the window as large as the screen takes, for a "
        "projector; F11 again or Escape leaves.";
    std::string full_screen = "Full screen";
    std::string language_menu = "Language";
    // The window's menu and the page's button: the window says aloud what
    // changes (F8).
    std::string speak = "Speak";
    // The page's buttons for a teacher to hand the window on: the link to it
    // as it is now (and what the button says once it is copied).
    std::string copy_link = "Copy link";
    std::string link_copied = "Link copied";
    // On a phone's page: the whole window again after two fingers zoomed into it.
    std::string fit = "Fit";

    // --- The window's menu.
    std::string keys = "Keys";
    std::string about = "About";
    std::string about_text = "Kestavar %s: how the Moon's lit part looks, the same phase at "
                             "seven latitudes and in every month of the year."; // %s: the version
    // In the menu of languages, the choice of none: the original words.
    std::string original_words = "Original";
    // The keys' note, a paragraph each (keys_text puts them together).
    std::string keys_tab = "Tab goes to the phase slider, then to the world map.";
    std::string keys_map = "On the map, the arrow keys move the point by one degree, and by ten "
                           "with Shift; Return or Space shows the twelve months at its latitude; "
                           "Escape goes back to the slider.";
    std::string keys_full_screen =
        "F11 shows the window as large as the screen takes, for a projector; F11 again leaves.";
    std::string keys_menu = "Shift+F10 or the Menu key opens this menu.";
    // Save picture: the window as a PNG file in the user's pictures folder.
    std::string save_picture = "Save picture";
    std::string picture_saved = "The picture of the window is saved as\n%s"; // %s: the file
    std::string picture_not_saved = "The picture could not be saved in %s.";  // %s: the folder
    std::string no_pictures_folder = "There is no folder to save the picture in.";

    // --- The command line's --help.
    std::string help_usage = "Usage: kestavar [OPTION]...";
    std::string help_language = "show every word in that language";
    std::string help_help = "print this help and the languages, and open no window";
    std::string help_version = "print the version, and open no window";
    std::string help_languages = "Languages:";
    std::string unknown_language = "no language %s; --help lists them";
    // A link's: a page has no --help to point to.
    std::string link_unknown_language = "no language %s";
    // The other options' help, and what is wrong with a command line or a link.
    std::string help_phase = "opens at this phase: 0 new Moon, 70 first quarter, 140 full Moon";
    std::string help_point =
        "shows this point of the map in the binoculars, whole degrees, north and east positive";
    std::string help_months = "shows the twelve months at this latitude, north positive";
    std::string wrong_phase =
        "the phase is a whole number from 0 (new Moon) through 140 (full Moon) to 280, not %s";
    std::string wrong_point = "the point is LATITUDE,LONGITUDE in whole degrees, north and east "
                              "positive, from -89 to 89 and from -179 to 179, not %s";
    std::string wrong_months =
        "the months' latitude is a whole number of degrees from -89 (south) to 89 (north), not %s";
    std::string given_twice = "%s is given twice";
    std::string takes_no_value = "%s takes no value";
    std::string needs_value = "%s needs a value: %s";
    std::string unknown_option = "unknown option %s (--help lists them)";
    std::string opens_as_usual = "%s; the window opens as usual.";
    std::string link_problem = "The link's %s";
};

// The original words.
const Words& original_words();

// The words in force: the chosen language's, else the original ones.
const Words& words();
void set_words(const Words& chosen);

// `pattern` with each "%s" (or "%1$s", "%2$s") replaced by the next (or that)
// of `values`, and "%%" by "%"; a pattern with too few values leaves the
// rest empty.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The window's captions, made from the map model's numbers in the words in force.
std::string illumination_caption(const Words& w, int percent);
// "45°": a number with its degree sign, as the captions write it.
std::string degrees(const Words& w, const std::string& number);
// Every key of the window, a paragraph a line, for the keys' note.
std::string keys_text(const Words& w);
std::string percent_text(const Words& w, int percent);
std::string latitude_caption(const Words& w, const MapLatitude& latitude);
std::string longitude_caption(const Words& w, const MapLongitude& longitude,
                              const std::string& decimal_separator);
std::string slot_caption(const Words& w, const SlotTurn& turn,
                         const std::string& decimal_separator);

} // namespace kestavar

namespace kestavar {

// A word a translator translates: where it lies in Words, its msgctxt (which
// tells apart the same English for different places) and what a translator
// needs to know. Its msgid is the original word, original_words()'s value.
struct Translatable {
    std::string& (*word)(Words&);
    const char* context; // nullptr: none
    const char* comment;
};
std::span<const Translatable> translatable_words();

} // namespace kestavar
