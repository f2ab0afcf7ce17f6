// The options' table and the two ways of reading it. A value is read
// strictly: a whole number in plain decimal digits, with a minus sign where
// it may be negative, and nothing else, so that "1e2", "100.0", " 100" and
// "nan" are refused rather than guessed at.

#include "app/options.h"

#include "app/catalogue.h"
#include "app/languages.h"
#include "platform/unicode/utf8.h"

#include <algorithm>
#include <cstdint>

namespace kestavar {

namespace {

// A whole number in plain decimal, or nothing when `text` is not one. A
// number too long for any range here is kept as one just beyond it, so that
// it is reported as out of range, not as malformed.
std::optional<long long> whole_number(std::string_view text) {
    constexpr long long kBeyond = 1'000'000'000;
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = std::min(kBeyond, n * 10 + (c - '0'));
    }
    return negative ? -n : n;
}

std::string quoted(std::string_view value) {
    // What a pupil's teacher typed, shown back without what would break the
    // line: control characters and bytes that are no character become "?",
    // and a long value is cut between two characters, never inside one.
    constexpr std::size_t kShown = 40; // bytes
    std::string shown;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t start = pos;
        const char32_t c = unicode::decode_utf8(value, pos);
        const bool broken = c == unicode::kReplacementCharacter &&
                            value.substr(start, pos - start) != "\xEF\xBF\xBD";
        const std::string_view piece =
            broken || c < 0x20 || c == 0x7f ? std::string_view("?") : value.substr(start, pos - start);
        if (shown.size() + piece.size() > kShown) {
            pos = start;
            break;
        }
        shown += piece;
    }
    if (pos < value.size()) shown += "...";
    return "\"" + shown + "\"";
}

std::optional<int> in_range(std::string_view text, int lo, int hi) {
    const auto n = whole_number(text);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return int(*n);
}

std::optional<std::string> read_phase(std::string_view value, Options& options) {
    const auto v = in_range(value, kPhaseMin, kPhaseMax);
    if (!v)
        return fill(words().wrong_phase, {quoted(value)});
    options.opening.phase = *v;
    return std::nullopt;
}

std::optional<std::string> read_point(std::string_view value, Options& options) {
    const auto comma = value.find(',');
    const auto latitude = comma == value.npos
                              ? std::nullopt
                              : in_range(value.substr(0, comma), -kLatitudeLimit, kLatitudeLimit);
    const auto longitude =
        comma == value.npos ? std::nullopt
                            : in_range(value.substr(comma + 1), -kLongitudeLimit, kLongitudeLimit);
    if (!latitude || !longitude)
        return fill(words().wrong_point, {quoted(value)});
    options.opening.point = MapPlace{*latitude, *longitude};
    return std::nullopt;
}

std::optional<std::string> read_months(std::string_view value, Options& options) {
    const auto v = in_range(value, -kLatitudeLimit, kLatitudeLimit);
    if (!v)
        return fill(words().wrong_months, {quoted(value)});
    options.opening.months = *v;
    return std::nullopt;
}

std::optional<std::string> read_language(std::string_view value, Options& options) {
    const Language* language = find_language(value);
    if (!language) return fill(words().unknown_language, {quoted(value)});
    options.opening.language = language->tag;
    return std::nullopt;
}

std::optional<std::string> read_help(std::string_view, Options& options) {
    options.help = true;
    return std::nullopt;
}

std::optional<std::string> read_version(std::string_view, Options& options) {
    options.version = true;
    return std::nullopt;
}

// The rows without help words of their own take them from the catalogue (options_help).
constexpr OptionRow kRows[] = {
    {"phase", "0..280", nullptr, read_phase, true},
    {"point", "LAT,LON", nullptr, read_point, true},
    {"months", "LAT", nullptr, read_months, true},
    {"language", "CODE", nullptr, read_language, true},
    {"help", nullptr, nullptr, read_help, false},
    {"version", nullptr, nullptr, read_version, false},
};

const char* help_of(const OptionRow& row) {
    if (row.help) return row.help;
    const Words& w = words();
    const std::string_view name = row.name;
    return name == "phase"      ? w.help_phase.c_str()
           : name == "point"    ? w.help_point.c_str()
           : name == "months"   ? w.help_months.c_str()
           : name == "language" ? w.help_language.c_str()
           : name == "help"     ? w.help_help.c_str()
                                : w.help_version.c_str();
}

const OptionRow* row_named(std::string_view name) {
    for (const OptionRow& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

// Reads one option into `options`, unless one before it went wrong; `seen`
// holds the rows already read. `shown` is how the option was written.
void read_option(const OptionRow& row, std::optional<std::string_view> value,
                 std::vector<const OptionRow*>& seen, const std::string& shown, Options& options,
                 bool in_link = false) {
    if (!options.problem.empty()) return;
    if (std::find(seen.begin(), seen.end(), &row) != seen.end()) {
        options.problem = fill(words().given_twice, {shown});
        return;
    }
    seen.push_back(&row);
    if (!row.value) {
        if (value)
            options.problem = fill(words().takes_no_value, {shown});
        else
            row.read({}, options);
        return;
    }
    if (!value) {
        options.problem = fill(words().needs_value, {shown, shown + "=" + row.value});
        return;
    }
    // A link's unknown language points to no --help: a page has none.
    if (in_link && row.read == read_language && !find_language(*value)) {
        options.problem = shown + ": " + fill(words().link_unknown_language, {quoted(*value)});
        return;
    }
    if (auto wrong = row.read(*value, options)) options.problem = shown + ": " + *wrong;
}

// Every problem leaves the window as it always opens.
Options settled(Options options, std::string_view where) {
    if (options.problem.empty()) return options;
    Options plain;
    plain.problem = fill(words().opens_as_usual, {fill(where, {options.problem})});
    return plain;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query's part as the browser sends it: percent escapes decoded, "+" a space.
std::string decoded(std::string_view part) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < part.size() && hex_digit(part[i + 1]) >= 0 &&
                   hex_digit(part[i + 2]) >= 0) {
            out += char(hex_digit(part[i + 1]) * 16 + hex_digit(part[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::span<const OptionRow> option_rows() {
    return kRows;
}

Options parse_command_line(int argc, const char* const* argv) {
    Options options;
    std::vector<const OptionRow*> seen;
    for (int i = 1; i < argc && options.problem.empty(); ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionRow* row = name.starts_with("--") ? row_named(name.substr(2)) : nullptr;
        if (!row) {
            options.problem = fill(words().unknown_option, {quoted(name)});
            break;
        }
        const auto value = equals == arg.npos
                               ? std::nullopt
                               : std::optional<std::string_view>(arg.substr(equals + 1));
        read_option(*row, value, seen, std::string(name), options);
    }
    return settled(std::move(options), "kestavar: %s");
}

Options parse_link(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    Options options;
    std::vector<const OptionRow*> seen;
    while (!query.empty() && options.problem.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == query.npos ? std::string_view() : query.substr(amp + 1);
        const auto equals = part.find('=');
        const std::string name = decoded(part.substr(0, equals));
        const OptionRow* row = row_named(name);
        if (!row || !row->in_links) continue;
        const std::string value = equals == part.npos ? "" : decoded(part.substr(equals + 1));
        read_option(*row, row->value ? std::optional<std::string_view>(value) : std::nullopt, seen,
                    name, options, true);
    }
    return settled(std::move(options), words().link_problem);
}

// Built by appending, a piece at a time: GCC 12 warns of overlapping copies
// (-Wrestrict) in the "literal" + std::string it inlines here, wrongly.
std::string link_query(const Opening& opening) {
    std::string query;
    const auto add = [&](const char* name, const std::string& value) {
        if (!query.empty()) query.append("&");
        query.append(name).append("=").append(value);
    };
    if (opening.phase) add("phase", std::to_string(*opening.phase));
    if (opening.point) {
        std::string point = std::to_string(opening.point->latitude);
        point.append(",").append(std::to_string(opening.point->longitude));
        add("point", point);
    }
    if (opening.months) add("months", std::to_string(*opening.months));
    if (opening.language) add("language", *opening.language);
    return query;
}

std::string options_help() {
    std::string help;
    for (const OptionRow& row : kRows) {
        std::string left("  --");
        left.append(row.name);
        if (row.value) left.append("=").append(row.value);
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        help.append(left).append(help_of(row)).append("\n");
    }
    return help;
}

} // namespace kestavar
