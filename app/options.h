#pragma once
// What a teacher's shortcut or link asks the window to open with: the phase,
// the point on the map, the latitude whose twelve months the strip shows,
// and the language. The command line says it as `--phase=100 --point=40,-20
// --months=40 --language=de`, a link as `?phase=100&point=40,-20&months=40&language=de`;
// one table of options reads both.
//
// Anything out of range or malformed opens the window as usual, with one
// line that says what was wrong: a worksheet's typo must never keep the
// window from starting.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestavar {

// A place on the small map in whole degrees, north and east positive.
struct MapPlace {
    int latitude = 0;  // -89 (south) to 89 (north)
    int longitude = 0; // -179 (west) to 179 (east)
    bool operator==(const MapPlace&) const = default;
};

// The window's state to open with; an empty part opens as the window always does.
struct Opening {
    std::optional<int> phase; // the slider's value, 0 to 280
    std::optional<MapPlace>
        point;                 // the binoculars and read-outs, as if the mouse had left them there
    std::optional<int> months; // the latitude pressed, -89 to 89
    std::optional<std::string> language;
    bool empty() const { return !phase && !point && !months && !language; }
    bool operator==(const Opening&) const = default;
};

struct Options {
    Opening opening;
    bool help = false;    // --help: say the options and end
    bool version = false; // --version: say the version and end
    // One line saying what was not understood, empty when everything was;
    // `opening` is then empty, so the window opens as usual.
    std::string problem;
};

// The whole numbers the options take, and where a latitude or longitude on the map ends.
inline constexpr int kPhaseMin = 0, kPhaseMax = 280;
inline constexpr int kLatitudeLimit = 89, kLongitudeLimit = 179;

// One row of the options' table.
struct OptionRow {
    const char* name;  // "phase": --phase=VALUE on the command line, phase=VALUE in a link
    const char* value; // how its value is written, for the help ("0..280"); null: takes none
    const char* help;  // what it does, for the help
    // Reads `value` into `options`; returns what is wrong with it, or nothing.
    std::optional<std::string> (*read)(std::string_view value, Options& options);
    // A link may carry it (--help and --version belong to the command line only).
    bool in_links;
};
std::span<const OptionRow> option_rows();

// The command line, argv[0] being the program. Every argument must be an
// option of the table, each at most once.
Options parse_command_line(int argc, const char* const* argv);

// A link's query, with or without its leading "?": names that are not the
// table's (the page's own, a site's) are left to whoever reads them.
// Percent escapes are decoded, and "+" is a space.
Options parse_link(std::string_view query);

// "phase=100&point=40,-20&months=40&language=de": what a link carries for
// `opening`, in the table's order; empty when the opening is.
std::string link_query(const Opening& opening);

// The options and what they do, a line each, for --help.
std::string options_help();

} // namespace kestavar
