// The program with a probe inside: the same window as kestavar.exe, whose
// UI Automation providers are called here as UI Automation calls them (on
// the window's thread, from its message loop), for what Wine's client calls
// cannot reach: the RangeValue and Value patterns, the fragments' places,
// runtime ids and focus, and the providers after the window has gone.
// uia_test.py runs it under Wine and reads its lines of JSON from stdout:
//
//   {"step":"read", ...}   the tree as the providers give it
//   {"step":"set", ...}    after the slider was set through its RangeValue
//                          pattern (the test then compares the window with
//                          the snapshot of the same keys)
//   {"step":"menu", ...}   the window's menu opened, its languages, and closed,
//                          as the providers give them
//   {"step":"gone", ...}   after the window closed, what each provider still
//                          held answers

#include "app/fonts.h"
#include "app/moon_window.h"
#include "platform/system/services.h"
#include "platform/win32/uia_testing.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_fonts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/win32/uia_missing.h"

namespace {

// With length -1 the count includes the terminating zero, hence `bytes - 1`: L"é" takes 2 bytes
// plus the zero, so bytes is 3 and the string holds 2. A count of 1 is empty text and 0 a failed
// conversion; both give an empty string.
std::string narrow(const wchar_t* text) {
    if (!text) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string out(std::size_t(bytes - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return out;
}

// The result carries its own quotes, so it goes into a line as it stands, and code comparing such
// a result must include the quotes, as read_tree does with "\"Phase\"".
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Seventeen significant digits are enough to read the very same double back, so the reader can
// compare values exactly.
std::string number(double d) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

// A result code as a JSON string of eight hex digits: S_OK gives "00000000", E_FAIL "80004005".
// The cast keeps the bits of a negative code, and ten characters and the zero fit in `text`.
std::string hresult(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "\"%08lx\"", static_cast<unsigned long>(result));
    return text;
}

// The fields of one line, in order.
struct Line {
    std::string text = "{";
    // `json` must be JSON already: plain text goes through quoted() first, while numbers, arrays,
    // true and null go in as they are. A text longer than the opening brace means a field came
    // before, so a comma is due.
    Line& add(const char* key, const std::string& json) {
        if (text.size() > 1) text += ',';
        text += quoted(key);
        text += ':';
        text += json;
        return *this;
    }
    // The closing brace is printed, not stored. The flush matters because stdout is buffered when
    // it is a pipe, and the reader would otherwise wait for a line already made.
    void print() {
        std::printf("%s}\n", text.c_str());
        std::fflush(stdout);
    }
};

// Gives JSON, not bare text: the quoted name, or null for no element, a failed call or a value
// that is not a string. Callers can therefore pass whatever go() or focus_of() returned,
// unchecked.
std::string name_of(IRawElementProviderSimple* element) {
    VARIANT v;
    VariantInit(&v);
    if (!element || FAILED(element->GetPropertyValue(UIA_NamePropertyId, &v)) || v.vt != VT_BSTR)
        return "null";
    const std::string name = quoted(narrow(v.bstrVal));
    VariantClear(&v);
    return name;
}

// A non-null result holds a reference of its own, which the caller releases; `from` keeps the one
// it had. A null `from` gives nullptr, so lookups chain without checks between them. `To` must be
// the interface that `id` names, since the cast from void* cannot check it.
template <typename To, typename From> To* query(From* from, REFIID id) {
    void* out = nullptr;
    if (!from || FAILED(from->QueryInterface(id, &out))) return nullptr;
    return static_cast<To*>(out);
}

IRawElementProviderSimple* simple(IUnknown* element) {
    return query<IRawElementProviderSimple>(element, IID_IRawElementProviderSimple);
}

// The element in that direction, as a simple provider (nullptr for none).
IRawElementProviderSimple* go(IRawElementProviderSimple* from, NavigateDirection direction) {
    // Three references pass through here: the fragment's and the neighbour's are dropped again,
    // and only the one simple() takes is handed to the caller. `from` stays the caller's.
    auto* fragment = query<IRawElementProviderFragment>(from, IID_IRawElementProviderFragment);
    IRawElementProviderFragment* to = nullptr;
    if (fragment) fragment->Navigate(direction, &to);
    if (fragment) fragment->Release();
    IRawElementProviderSimple* out = simple(to);
    if (to) to->Release();
    return out;
}

std::string rect_of(IRawElementProviderSimple* element) {
    auto* fragment = query<IRawElementProviderFragment>(element, IID_IRawElementProviderFragment);
    UiaRect r{};
    // E_FAIL stands in for an element without the fragment interface, so both that and a failed
    // call end as null. On success the order is left, top, width, height.
    const HRESULT result = fragment ? fragment->get_BoundingRectangle(&r) : E_FAIL;
    if (fragment) fragment->Release();
    if (FAILED(result)) return "null";
    return "[" + number(r.left) + "," + number(r.top) + "," + number(r.width) + "," +
           number(r.height) + "]";
}

std::string runtime_id_of(IRawElementProviderSimple* element) {
    auto* fragment = query<IRawElementProviderFragment>(element, IID_IRawElementProviderFragment);
    SAFEARRAY* ids = nullptr;
    if (fragment) fragment->GetRuntimeId(&ids);
    if (fragment) fragment->Release();
    if (!ids) return "null";
    // The bounds are inclusive, and starting at 0 and -1 makes the loop run zero times if they
    // cannot be read, giving [].
    LONG low = 0, high = -1;
    SafeArrayGetLBound(ids, 1, &low);
    SafeArrayGetUBound(ids, 1, &high);
    std::string out = "[";
    for (LONG i = low; i <= high; ++i) {
        int id = 0;
        SafeArrayGetElement(ids, &i, &id);
        out += (i > low ? "," : "") + std::to_string(id);
    }
    SafeArrayDestroy(ids);
    return out + "]";
}

// What the probe keeps to the end, to call after the window has gone.
int control_type_of(IRawElementProviderSimple* element) {
    // Answers 0 when there is no element or no integer to read, so read_menu can pass a submenu
    // that never appeared and print 0 for it. An integer VARIANT owns nothing, so it needs no
    // VariantClear.
    VARIANT v;
    VariantInit(&v);
    if (!element || FAILED(element->GetPropertyValue(UIA_ControlTypePropertyId, &v)) ||
        v.vt != VT_I4)
        return 0;
    return v.lVal;
}

// The children of `element`, as simple providers (each to be released).
std::vector<IRawElementProviderSimple*> children_of(IRawElementProviderSimple* element) {
    // The loop does not release `child` as it moves on: each reference passes into the vector, and
    // whoever receives the vector must release them.
    std::vector<IRawElementProviderSimple*> out;
    for (IRawElementProviderSimple* child = go(element, NavigateDirection_FirstChild); child;
         child = go(child, NavigateDirection_NextSibling))
        out.push_back(child);
    return out;
}

// Set only while main's window is alive; read_menu uses it without a check, so it must run from
// the window's message loop.
kestavar::MoonWindow* g_window = nullptr;

// References taken in read_tree and kept across the timer's steps and the window's end, until
// after_close releases them. Each stays null if its element or pattern was not found, so users
// test before calling through them.
struct Held {
    IRawElementProviderSimple* root = nullptr;
    IRawElementProviderSimple* slider = nullptr;
    IRawElementProviderSimple* map = nullptr;
    uia::IRangeValueProvider* range = nullptr;
    uia::IValueProvider* words = nullptr;
};
Held g_held;
// The slider's value as read_tree found it, before any SetValue: the "set" step adds 5 to it and
// after_close offers it again.
double g_start_value = 0;
int g_step = 0;

// The focused element comes back as a new reference, or nullptr when the root has no fragment-root
// interface or names no focus.
IRawElementProviderSimple* focus_of(IRawElementProviderSimple* root) {
    auto* fragment_root =
        query<IRawElementProviderFragmentRoot>(root, IID_IRawElementProviderFragmentRoot);
    IRawElementProviderFragment* focused = nullptr;
    if (fragment_root) fragment_root->GetFocus(&focused);
    if (fragment_root) fragment_root->Release();
    IRawElementProviderSimple* out = simple(focused);
    if (focused) focused->Release();
    return out;
}

void set_focus(IRawElementProviderSimple* element) {
    auto* fragment = query<IRawElementProviderFragment>(element, IID_IRawElementProviderFragment);
    if (fragment) fragment->SetFocus();
    if (fragment) fragment->Release();
}

// Asks g_held.root, so it says null until read_tree has filled that in.
std::string focus_name() {
    IRawElementProviderSimple* focused = focus_of(g_held.root);
    const std::string name = name_of(focused);
    if (focused) focused->Release();
    return name;
}

// The root's child that is a Menu (released by the caller), or nullptr.
IRawElementProviderSimple* open_menu() {
    // The first Menu's reference goes to the caller; the other children, a second Menu included,
    // are released here because children_of handed over all of them.
    IRawElementProviderSimple* menu = nullptr;
    for (IRawElementProviderSimple* child : children_of(g_held.root)) {
        if (!menu && control_type_of(child) == uia::kMenuControl)
            menu = child;
        else
            child->Release();
    }
    return menu;
}

// The window's menu through its providers: opened as from the keys, then
// its languages, then closed.
void read_menu() {
    Line line;
    line.add("step", quoted("menu"));
    forms::Menu& menu = g_window->menu().menu();
    g_window->menu().open(100, 100, true);
    IRawElementProviderSimple* top = open_menu();
    std::string items = "[";
    std::vector<IRawElementProviderSimple*> kids =
        top ? children_of(top) : std::vector<IRawElementProviderSimple*>{};
    for (std::size_t i = 0; i < kids.size(); ++i)
        items += (i ? "," : "") + std::string("[") + name_of(kids[i]) + "," +
                 std::to_string(control_type_of(kids[i])) + "]";
    line.add("items", items + "]").add("focus", focus_name());
    // Goes back up from the first item. The parent is matched by name and control type, not by
    // pointer, so a fresh provider object for the same menu would still count.
    IRawElementProviderSimple* item_parent =
        kids.empty() ? nullptr : go(kids[0], NavigateDirection_Parent);
    line.add("item_parent_is_menu", item_parent && name_of(item_parent) == name_of(top) &&
                                            control_type_of(item_parent) == uia::kMenuControl
                                        ? "true"
                                        : "false");
    if (item_parent) item_parent->Release();
    // Into the languages: a Menu under Language.
    menu.key_down(forms::Key::Right, 0);
    // The submenu is looked for as the first item's first child, not among the root's children
    // where open_menu looks. This relies on Language being the first item and on the Right key
    // just sent having opened it.
    IRawElementProviderSimple* languages =
        kids.empty() ? nullptr : go(kids[0], NavigateDirection_FirstChild);
    line.add("submenu_type", std::to_string(control_type_of(languages)));
    std::vector<IRawElementProviderSimple*> names =
        languages ? children_of(languages) : std::vector<IRawElementProviderSimple*>{};
    std::string list = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i ? "," : "") + name_of(names[i]);
        names[i]->Release();
    }
    line.add("languages", list + "]").add("languages_focus", focus_name());
    if (languages) languages->Release();
    // The items are kept until now because kids[0] was still needed after the key press to reach
    // the submenu.
    for (IRawElementProviderSimple* kid : kids)
        kid->Release();
    if (top) top->Release();
    menu.close();
    // A second look from the root, not through `top`: closed_menu is true only if a Menu is still
    // among the root's children.
    IRawElementProviderSimple* after = open_menu();
    line.add("closed_menu", after ? "true" : "false").add("closed_focus", focus_name());
    if (after) after->Release();
    line.print();
}

void read_tree() {
    Held& h = g_held;
    Line line;
    line.add("step", quoted("read"));
    h.root = simple(win32::ui_automation_root_for_testing());
    // Without a root the other members of g_held stay null too; the later steps still run and
    // print null for the focus, skipping the patterns.
    if (!h.root) {
        line.add("root", "null").print();
        return;
    }
    line.add("root", name_of(h.root)).add("root_rect", rect_of(h.root));
    // The window answers WM_GETOBJECT for the root however a client widened
    // its id: sign-extended as a 64-bit client sends it, zero-extended as a
    // 32-bit one on 64-bit Windows may.
    HWND window = FindWindowW(nullptr, L"Kestavar");
    // Both messages carry -25, the object id of the UI Automation root. In 64 bits it is
    // 0xFFFFFFFFFFFFFFE7 sign-extended and 0x00000000FFFFFFE7, or 4294967271, zero-extended; only
    // the low 32 bits agree.
    const LRESULT sign_extended = SendMessageW(window, WM_GETOBJECT, 0, LPARAM(std::intptr_t(-25)));
    const LRESULT zero_extended =
        SendMessageW(window, WM_GETOBJECT, 0, LPARAM(std::intptr_t(0x00000000FFFFFFE7ll)));
    line.add("answers_sign_extended", sign_extended ? "true" : "false")
        .add("answers_zero_extended", zero_extended ? "true" : "false");
    std::string children = "[";
    std::vector<IRawElementProviderSimple*> found;
    for (IRawElementProviderSimple* child = go(h.root, NavigateDirection_FirstChild); child;
         child = go(child, NavigateDirection_NextSibling)) {
        // parent_is_root compares pointers, so it is true only when the child hands back the very
        // interface pointer held in h.root.
        IRawElementProviderSimple* parent = go(child, NavigateDirection_Parent);
        children += std::string(found.empty() ? "" : ",") + "{\"name\":" + name_of(child) +
                    ",\"rect\":" + rect_of(child) + ",\"runtime_id\":" + runtime_id_of(child) +
                    ",\"parent_is_root\":" + (parent == h.root ? "true" : "false") + "}";
        if (parent) parent->Release();
        found.push_back(child);
    }
    line.add("children", children + "]");
    IRawElementProviderSimple* last = go(h.root, NavigateDirection_LastChild);
    line.add("last_child", name_of(last));
    // Stepping back from the first child should leave the list: null means no sibling was found
    // there, true that one was.
    IRawElementProviderSimple* before_first =
        found.empty() ? nullptr : go(found.front(), NavigateDirection_PreviousSibling);
    line.add("before_first", before_first ? "true" : "null");
    // Here the references in `found` are shared out: the slider's and the map's move into g_held,
    // the others are released. `found` must not be used after this.
    for (IRawElementProviderSimple* child : found) {
        const std::string name = name_of(child);
        if (name == "\"Phase\"")
            h.slider = child;
        else if (name == "\"World map\"")
            h.map = child;
        else
            child->Release();
    }
    if (last) last->Release();
    if (before_first) before_first->Release();
    line.add("focus", focus_name());

    // The slider's patterns.
    IUnknown* pattern = nullptr;
    if (h.slider) h.slider->GetPatternProvider(UIA_RangeValuePatternId, &pattern);
    h.range = query<uia::IRangeValueProvider>(pattern, uia::kRangeValueProviderId);
    if (pattern) pattern->Release();
    // Cleared because the pointer was just released: if there is no slider, the second call is
    // skipped and the old value would be queried and released again.
    pattern = nullptr;
    if (h.slider) h.slider->GetPatternProvider(UIA_ValuePatternId, &pattern);
    h.words = query<uia::IValueProvider>(pattern, uia::kValueProviderId);
    if (pattern) pattern->Release();
    if (h.range) {
        double value = 0, minimum = 0, maximum = 0, small = 0, large = 0;
        BOOL read_only = TRUE;
        h.range->get_Value(&value);
        h.range->get_Minimum(&minimum);
        h.range->get_Maximum(&maximum);
        h.range->get_SmallChange(&small);
        h.range->get_LargeChange(&large);
        h.range->get_IsReadOnly(&read_only);
        // Stored before the two SetValue calls below, which offer a value one past the maximum and
        // a NaN and record the codes that come back.
        g_start_value = value;
        line.add("range", "[" + number(minimum) + "," + number(maximum) + "," + number(small) +
                              "," + number(large) + "," + number(value) + "]")
            .add("range_read_only", read_only ? "true" : "false")
            .add("beyond_maximum", hresult(h.range->SetValue(maximum + 1)))
            .add("not_a_number",
                 hresult(h.range->SetValue(std::numeric_limits<double>::quiet_NaN())));
    }
    if (h.words) {
        BSTR text = nullptr;
        BOOL read_only = FALSE;
        h.words->get_Value(&text);
        h.words->get_IsReadOnly(&read_only);
        line.add("value", quoted(narrow(text)))
            .add("value_read_only", read_only ? "true" : "false")
            .add("set_words", hresult(h.words->SetValue(L"Full moon")));
        // narrow() has copied the text by now, and SysFreeString accepts null, so an unanswered
        // get_Value needs no check.
        SysFreeString(text);
    }
    // The element under the middle of the map.
    auto* fragment_root =
        query<IRawElementProviderFragmentRoot>(h.root, IID_IRawElementProviderFragmentRoot);
    auto* map_fragment = query<IRawElementProviderFragment>(h.map, IID_IRawElementProviderFragment);
    // The point asked for is in the same coordinates as the rectangle: left 20 and width 300 give
    // 170. Without a map the box stays zero and the point is 0, 0.
    UiaRect box{};
    if (map_fragment) map_fragment->get_BoundingRectangle(&box);
    IRawElementProviderFragment* at = nullptr;
    if (fragment_root)
        fragment_root->ElementProviderFromPoint(box.left + box.width / 2, box.top + box.height / 2,
                                                &at);
    IRawElementProviderSimple* at_simple = simple(at);
    line.add("at_map_middle", name_of(at_simple));
    if (at_simple) at_simple->Release();
    if (at) at->Release();
    if (map_fragment) map_fragment->Release();
    if (fragment_root) fragment_root->Release();
    // Printed before the focus moves, so this line's focus is the one found at the start and the
    // map's shows up in the next step.
    line.print();
    // The focus moves as Tab would; the next step reads it.
    set_focus(h.map);
}

void CALLBACK step(HWND, UINT, UINT_PTR timer, DWORD) {
    Held& h = g_held;
    // The count moves on before the step runs, so each case runs once. Order matters: read_tree
    // fills g_held and focuses the map, case 1 reads that and focuses the slider, case 2 reads
    // that and sets the value.
    switch (g_step++) {
    case 0:
        read_tree();
        break;
    case 1:
        Line().add("step", quoted("focus")).add("focus", focus_name()).print();
        set_focus(h.slider);
        break;
    case 2: {
        Line line;
        line.add("step", quoted("set")).add("focus", focus_name());
        if (h.range) {
            // Reads the value back after setting it: from a start of 10 it asks for 15, and
            // range_value shows what the provider then holds.
            line.add("result", hresult(h.range->SetValue(g_start_value + 5)));
            double value = 0;
            h.range->get_Value(&value);
            line.add("range_value", number(value));
        }
        if (h.words) {
            BSTR text = nullptr;
            h.words->get_Value(&text);
            line.add("value", quoted(narrow(text)));
            SysFreeString(text);
        }
        line.print();
        break;
    }
    case 3:
        read_menu();
        KillTimer(nullptr, timer);
        break;
    default:
        // KillTimer does not take back a WM_TIMER message already queued, so a late tick can still
        // arrive here and must do nothing more.
        KillTimer(nullptr, timer);
        break;
    }
}

// After the window has gone: each provider answers that its element is gone.
void after_close() {
    // Runs after main has destroyed the window, on references that outlived it. Each call's result
    // code is recorded instead of its value, and E_FAIL marks a fragment interface that could no
    // longer be had.
    Held& h = g_held;
    Line line;
    line.add("step", quoted("gone"));
    VARIANT v;
    VariantInit(&v);
    if (h.slider)
        line.add("slider_property", hresult(h.slider->GetPropertyValue(UIA_NamePropertyId, &v)));
    if (h.root) {
        auto* fragment =
            query<IRawElementProviderFragment>(h.root, IID_IRawElementProviderFragment);
        IRawElementProviderFragment* child = nullptr;
        line.add(
            "root_navigate",
            hresult(fragment ? fragment->Navigate(NavigateDirection_FirstChild, &child) : E_FAIL));
        if (fragment) fragment->Release();
    }
    if (h.map) {
        auto* fragment = query<IRawElementProviderFragment>(h.map, IID_IRawElementProviderFragment);
        UiaRect r{};
        line.add("map_rect", hresult(fragment ? fragment->get_BoundingRectangle(&r) : E_FAIL));
        line.add("map_focus", hresult(fragment ? fragment->SetFocus() : E_FAIL));
        if (fragment) fragment->Release();
    }
    if (h.range) {
        double value = 0;
        line.add("range_value", hresult(h.range->get_Value(&value)))
            .add("range_set", hresult(h.range->SetValue(g_start_value)));
    }
    if (h.words) {
        BSTR text = nullptr;
        line.add("words", hresult(h.words->get_Value(&text)));
    }
    // The last references go; the tree's record with them.
    for (IUnknown* held : {static_cast<IUnknown*>(h.words), static_cast<IUnknown*>(h.range),
                           static_cast<IUnknown*>(h.map), static_cast<IUnknown*>(h.slider),
                           static_cast<IUnknown*>(h.root)})
        if (held) held->Release();
    // Printed only after the releases have returned, so the "gone" line appearing at all shows
    // that they did not bring the process down.
    line.add("released", "true").print();
}

} // namespace

int main() {
    // The services and fonts are handed on as raw pointers and must outlive the window; declared
    // before it, they are destroyed after it, once after_close is done.
    auto system = win32::make_services();
    sys::set_services(system.get());
    auto fonts = win32::make_system_fonts();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    int status = 0;
    {
        // The inner block ends the window's life before after_close runs, which is what the "gone"
        // step needs; `status` is declared outside to survive it.
        kestavar::MoonWindow window;
        g_window = &window;
        // The steps run from the window's message loop, a tick apart, each
        // after the input the one before it made has been handled.
        SetTimer(nullptr, 0, 300, step);
        // A timer without a window is delivered through this thread's message loop, so the steps
        // run inside this call.
        status = win32::run(window);
    }
    g_window = nullptr;
    after_close();
    // The exit status is the window's own; what the providers answered is told only by the printed
    // lines.
    return status;
}
