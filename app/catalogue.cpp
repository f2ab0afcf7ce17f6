/*
 * Keeps the set of words in force and turns the map model's numbers into captions with it. The
 * words start as the original ones, and set_words copies a chosen set over them in static storage.
 * The caption functions never look that set up themselves: the caller passes one, so they work for
 * a set not yet in force, as words_in in languages.cpp needs. Captions are built in layers, a
 * number first put into a small pattern and that result into a larger one, with fill doing each
 * step. The table of translatable words is what words_in walks to put translations in place.
 */
#include "app/catalogue.h"

namespace kestavar {

namespace {

// Null until the first set_words, then points at the copy kept there for the rest of the run.
const Words* g_chosen = nullptr;

// A lambda without captures converts to the plain function pointer Translatable holds. A pointer
// to member would not do, as it cannot name one element of an array such as latitude_boxes[0].
#define KESTAVAR_WORD(expr) [](Words& w) -> std::string& { return w.expr; }

// The order of the PO files: the window, its spoken words, the page, the menu, --help.
const Translatable kTranslatable[] = {
    {KESTAVAR_WORD(illumination), "phase read-out",
     "Above the Moon's disc. %s is the illuminated fraction with its per cent sign, e.g. 20 %."},
    {KESTAVAR_WORD(latitude_boxes[0]), "latitude panel",
     "The box of the North Pole (a polar bear beside it)."},
    {KESTAVAR_WORD(equator), nullptr,
     "The box on the Equator, and the latitude read-out on the Equator's row."},
    {KESTAVAR_WORD(latitude_boxes[6]), "latitude panel",
     "The box of the South Pole (a penguin beside it)."},
    {KESTAVAR_WORD(latitude_note), nullptr,
     "In the middle of the seven latitudes: \"The view this month at different latitudes, at "
     "the chosen illumination.\" At most three short lines."},
    {KESTAVAR_WORD(latitude_title), nullptr,
     "\"Latitude\": the title of the read-out of the point's latitude, short (one word)."},
    {KESTAVAR_WORD(longitude_title), nullptr,
     "\"Longitude\": the title of the read-out of the point's longitude, short (one word)."},
    {KESTAVAR_WORD(slot_angle), "month strip",
     "Under each month's picture: %s is the angle in degrees by which the lit side points "
     "below the horizontal, e.g. 78.25. At most 75 pixels wide."},
    {KESTAVAR_WORD(phase_name), "spoken", "The name of the phase slider, for screen readers."},
    {KESTAVAR_WORD(map_name), "spoken", "The name of the small world map, for screen readers."},
    {KESTAVAR_WORD(waxing), "spoken", "%s is the illuminated fraction, e.g. 20 %."},
    {KESTAVAR_WORD(waning), "spoken", "%s is the illuminated fraction, e.g. 20 %."},
    {KESTAVAR_WORD(said_equator), "spoken", "The point's latitude when it lies on the Equator."},
    {KESTAVAR_WORD(said_north), "spoken", "A latitude north of the Equator; %s is e.g. 45°."},
    {KESTAVAR_WORD(said_south), "spoken", "A latitude south of the Equator; %s is e.g. 45°."},
    {KESTAVAR_WORD(said_west), "spoken", "A longitude west of Greenwich; %s is e.g. 80°."},
    {KESTAVAR_WORD(said_east), "spoken", "A longitude east of Greenwich; %s is e.g. 80°."},
    {KESTAVAR_WORD(said_point), "spoken", "The point on the map: its latitude, then its longitude."},
    {KESTAVAR_WORD(said_months), "spoken",
     "After a press on the map: the latitude, then the twelve months with their angles."},
    {KESTAVAR_WORD(map_keys), "spoken", "How the keys work the map, read after its point."},
    {KESTAVAR_WORD(page_heading), "page", nullptr},
    {KESTAVAR_WORD(page_window), "page", "What the window shows, for screen readers."},
    {KESTAVAR_WORD(page_keys_tab), "page", nullptr},
    {KESTAVAR_WORD(page_keys_slider), "page", nullptr},
    {KESTAVAR_WORD(page_keys_map), "page", nullptr},
    {KESTAVAR_WORD(page_keys_full_screen), "page", nullptr},
    {KESTAVAR_WORD(full_screen), nullptr, "A button on the page, and an item of the window's menu."},
    {KESTAVAR_WORD(language_menu), nullptr, "The menu of languages, on the page and in the window."},
    {KESTAVAR_WORD(keys), "menu", "The window's menu: shows how the keys work."},
    {KESTAVAR_WORD(about), "menu", "The window's menu: what the program is."},
    {KESTAVAR_WORD(about_text), "menu", "%s is the version, e.g. 1.0.0."},
    {KESTAVAR_WORD(help_usage), "--help", "The first line of kestavar --help."},
    {KESTAVAR_WORD(help_language), "--help", "After --language=CODE."},
    {KESTAVAR_WORD(help_help), "--help", "After --help."},
    {KESTAVAR_WORD(help_version), "--help", "After --version."},
    {KESTAVAR_WORD(help_languages), "--help", "Before the list of languages."},
    {KESTAVAR_WORD(unknown_language), "--help",
     "On the terminal, for --language= with a code the program does not know; %s is that code."},
    {KESTAVAR_WORD(link_unknown_language), "--help",
     "Under the page, for a link's ?language= with a code the program does not know; %s is that code."},
    {KESTAVAR_WORD(original_words), "menu",
     "In the window's and the page's menu of languages: the program's own words, no language chosen."},
    {KESTAVAR_WORD(keys_tab), "menu", "The keys' note, its first paragraph."},
    {KESTAVAR_WORD(keys_map), "menu", "The keys' note: the map's keys."},
    {KESTAVAR_WORD(keys_full_screen), "menu", "The keys' note: full screen."},
    {KESTAVAR_WORD(keys_menu), "menu", "The keys' note: the window's menu."},
    {KESTAVAR_WORD(help_phase), "--help", "After --phase=0..280."},
    {KESTAVAR_WORD(help_point), "--help", "After --point=LAT,LON."},
    {KESTAVAR_WORD(help_months), "--help", "After --months=LAT."},
    {KESTAVAR_WORD(wrong_phase), "--help", "On the terminal: %s is the value given, in quotes."},
    {KESTAVAR_WORD(wrong_point), "--help",
     "On the terminal: %s is the value given, in quotes; LATITUDE,LONGITUDE is how it is written."},
    {KESTAVAR_WORD(wrong_months), "--help", "On the terminal: %s is the value given, in quotes."},
    {KESTAVAR_WORD(given_twice), "--help", "On the terminal: %s is the option, e.g. --phase."},
    {KESTAVAR_WORD(takes_no_value), "--help", "On the terminal: %s is the option, e.g. --help."},
    {KESTAVAR_WORD(needs_value), "--help",
     "On the terminal: the option, then how it is written with its value (--phase=0..280)."},
    {KESTAVAR_WORD(unknown_option), "--help", "On the terminal: %s is what was given, in quotes."},
    {KESTAVAR_WORD(opens_as_usual), "--help",
     "On the terminal, after what was wrong (%s): the window opens as if nothing were given."},
    {KESTAVAR_WORD(link_problem), "--help",
     "On the page's console: %s is what is wrong with the link, beginning with the name of its "
     "part (phase: the phase is ...)."},
    {KESTAVAR_WORD(speak), nullptr,
     "An item of the window's menu and a button on the page: the window says aloud what changes."},
    {KESTAVAR_WORD(save_picture), nullptr,
     "An item of the window's menu and a button on the page: the window as a picture file."},
    {KESTAVAR_WORD(picture_saved), "menu", "The note after Save picture; %s is the file's path."},
    {KESTAVAR_WORD(picture_not_saved), "menu", "The note after Save picture; %s is the folder."},
    {KESTAVAR_WORD(no_pictures_folder), "menu", "The note after Save picture."},
    {KESTAVAR_WORD(copy_link), "page", "A button on the page: a link to the window as it is now."},
    {KESTAVAR_WORD(link_copied), "page", "What the Copy link button says once it has copied it."},
    {KESTAVAR_WORD(fit), "page",
     "A button on a phone's page: shows the whole window again after two fingers zoomed into it."},
};

#undef KESTAVAR_WORD


} // namespace

// Built on first use from the default member values in Words. These texts also serve as the keys
// by which words_in finds translations, so rewording a translatable default without its PO entries
// leaves that word untranslated.
const Words& original_words() {
    static const Words document;
    return document;
}

// The reference stays valid, but once a set has been chosen a later set_words changes the words
// behind it, so a view into one of its strings must not be kept across a change.
const Words& words() {
    return g_chosen ? *g_chosen : original_words();
}

// Copies the argument, so a caller may pass a local, as choose_language does. Going back to the
// original words is also a copy, and g_chosen does not become null again.
void set_words(const Words& chosen) {
    static Words kept;
    kept = chosen;
    g_chosen = &kept;
}

// Percent, the short coordinates and the list separator are not in the table, because words_in
// takes them from CLDR. The five boxes between the poles are missing too, as it derives them.
std::span<const Translatable> translatable_words() {
    return kTranslatable;
}

// Reads the pattern once from left to right and never scans an inserted value, so the per cent
// sign in "20 %" survives being put into another pattern.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        // A per cent sign at the very end is copied as it is; this test also keeps the look at the
        // next character inside the pattern.
        if (ch != '%' || i + 1 == pattern.size()) {
            out += ch;
            continue;
        }
        const char after = pattern[i + 1];
        if (after == '%') {
            out += '%';
            ++i;
        } else if (after == 's') {
            // A missing value adds nothing, yet the count still moves on.
            if (next < values.size()) out += values.begin()[next];
            ++next;
            ++i;
        } else if (after >= '1' && after <= '9' && i + 3 < pattern.size() + 1 &&
                   pattern.substr(i + 2, 2) == "$s") {
            // Numbered places count from 1 and leave `next` alone. They let a translation change
            // the order: "%2$s, %1$s" with the values A and B gives "B, A".
            const std::size_t which = std::size_t(after - '1');
            if (which < values.size()) out += values.begin()[which];
            // Passes three of the four characters of "%1$s"; the loop's own step passes the last.
            i += 3;
        } else {
            // Only the per cent sign is written here. The next turn copies the character after it,
            // so "%d" comes out unchanged.
            out += ch;
        }
    }
    return out;
}

// With the original pattern "%s %%", 20 gives "20 %". The temporary string behind the view lives
// until fill has returned its own copy.
std::string percent_text(const Words& w, int percent) {
    return fill(w.percent, {std::to_string(percent)});
}

// The slider's paragraph is shared with the page, so changing that text changes both places. The
// other four have wording of their own for the window.
std::string keys_text(const Words& w) {
    return w.keys_tab + "\n" + w.page_keys_slider + "\n" + w.keys_map + "\n" + w.keys_full_screen +
           "\n" + w.keys_menu;
}

// 20 becomes "20 %" first, then "Illumination 20 %", so a language's spacing of the per cent sign
// is kept.
std::string illumination_caption(const Words& w, int percent) {
    return fill(w.illumination, {percent_text(w, percent)});
}

std::string degrees(const Words& w, const std::string& number) {
    // In right-to-left text the number and its degree sign are one
    // left-to-right unit (an embedding, which every platform's bidi keeps:
    // Wine's drops isolates), so that the sign stays after the
    // number whatever the letters around it, on every platform's bidi.
    if (w.right_to_left) return "\u202a" + number + "°\u202c";
    return number + "°";
}

// The Equator is tested first because its caption has neither number nor hemisphere. Otherwise 45
// north becomes "45°", then "45° NB".
std::string latitude_caption(const Words& w, const MapLatitude& latitude) {
    // The middle row, 0° either way, is the Equator.
    if (latitude.equator()) return w.equator;
    return fill(latitude.north ? w.north : w.south, {degrees(w, latitude_number(latitude))});
}

// The separator is a parameter because the one in Words is empty for the original words, which
// follow the system's.
std::string longitude_caption(const Words& w, const MapLongitude& longitude,
                              const std::string& decimal_separator) {
    return fill(longitude.west ? w.west : w.east,
                {degrees(w, longitude_number(longitude, decimal_separator))});
}

// The number goes in without a degree sign: "Degree 78.25".
std::string slot_caption(const Words& w, const SlotTurn& turn,
                         const std::string& decimal_separator) {
    return fill(w.slot_angle, {slot_angle(turn, decimal_separator)});
}

} // namespace kestavar
