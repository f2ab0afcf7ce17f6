// A small UI Automation client, reading a window as a screen reader does:
// uia_test.py runs it under Wine beside the .exe. It reaches the window's
// tree through UI Automation's node calls (UiaNodeFromHandle, UiaNavigate,
// UiaGetPropertyValue), which Wine's uiautomationcore.dll has; the COM
// client interface IUIAutomation is in neither Debian's mingw-w64 nor Wine
// 8.0, nor are the pattern and event calls (UiaGetPatternProvider, which
// aborts, and UiaAddEvent), and the answer to WM_GETOBJECT is Wine's own
// node, which ObjectFromLresult does not turn into the window's provider.
//
//   uia_client serve     for each line "tree" on stdin, the window and its
//                        children as one line of JSON on stdout, with the
//                        properties this system could not read; for each
//                        line "culture", each child's Culture
//
// Exits 0 at the end of stdin when every call it made succeeded, 1
// otherwise, with what failed on stderr.

#include "platform/win32/uia_missing.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct Calls {
    uia::NodeFromHandleCall node_from_handle;
    uia::GetPropertyValueCall property;
    uia::NavigateCall navigate;
    uia::NodeFromVariantCall node_from_variant;
};
Calls g;

int g_failures = 0;
std::set<PROPERTYID> g_not_implemented; // what this system's UI Automation cannot read

void fail(const char* what, HRESULT result) {
    std::fprintf(stderr, "uia_client: %s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    ++g_failures;
}

std::string narrow(const wchar_t* text, int length) {
    if (!text || length <= 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_number(double d) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

// A property's value as JSON: null where the element has none.
std::string json_of(const VARIANT& v) {
    if (v.vt == VT_BSTR) return json_string(narrow(v.bstrVal, int(SysStringLen(v.bstrVal))));
    if (v.vt == VT_I4) return std::to_string(v.lVal);
    if (v.vt == VT_BOOL) return v.boolVal ? "true" : "false";
    if (v.vt == VT_R8) return json_number(v.dblVal);
    if (v.vt == (VT_R8 | VT_ARRAY) && v.parray) {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(v.parray, 1, &low);
        SafeArrayGetUBound(v.parray, 1, &high);
        std::string out = "[";
        for (LONG i = low; i <= high; ++i) {
            double d = 0;
            SafeArrayGetElement(v.parray, &i, &d);
            out += (i > low ? "," : "") + json_number(d);
        }
        return out + "]";
    }
    return "null";
}

std::string property(uia::HUIANODE node, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT result = g.property(node, id, &v);
    if (result == E_NOTIMPL) {
        // Wine 8.0 reads no pattern's properties, places or runtime ids.
        g_not_implemented.insert(id);
        return "null";
    }
    if (FAILED(result)) {
        fail("UiaGetPropertyValue", result);
        return "null";
    }
    const std::string out = json_of(v);
    VariantClear(&v);
    return out;
}

// The node in that direction from `node`, or nullptr.
uia::HUIANODE navigate(uia::HUIANODE node, NavigateDirection direction) {
    uia::Condition every{uia::ConditionType::True};
    uia::CacheRequest request{&every, uia::TreeScope::Element, nullptr, 0, nullptr, 0,
                              uia::ElementMode::Full};
    SAFEARRAY* data = nullptr;
    BSTR tree = nullptr;
    const HRESULT result = g.navigate(node, direction, &every, &request, &data, &tree);
    if (FAILED(result)) fail("UiaNavigate", result);
    uia::HUIANODE found = nullptr;
    if (data) {
        VARIANT v;
        VariantInit(&v);
        LONG at[2] = {0, 0};
        if (SUCCEEDED(SafeArrayGetElement(data, at, &v))) {
            const HRESULT converted = g.node_from_variant(&v, &found);
            if (FAILED(converted)) fail("UiaHUiaNodeFromVariant", converted);
        }
        SafeArrayDestroy(data);
    }
    if (tree) SysFreeString(tree);
    return found;
}

// An element's properties, read now.
std::string properties_json(uia::HUIANODE node) {
    struct Named {
        const char* name;
        PROPERTYID id;
    };
    static const Named properties[] = {
        {"name", UIA_NamePropertyId},
        {"control_type", UIA_ControlTypePropertyId},
        {"focusable", UIA_IsKeyboardFocusablePropertyId},
        {"focused", UIA_HasKeyboardFocusPropertyId},
        {"enabled", UIA_IsEnabledPropertyId},
        {"help", UIA_HelpTextPropertyId},
        {"description", UIA_FullDescriptionPropertyId},
        {"live", UIA_LiveSettingPropertyId},
        {"value", UIA_ValueValuePropertyId},
        {"value_read_only", UIA_ValueIsReadOnlyPropertyId},
        {"range_value", UIA_RangeValueValuePropertyId},
        {"range_minimum", UIA_RangeValueMinimumPropertyId},
        {"range_maximum", UIA_RangeValueMaximumPropertyId},
        {"range_small_change", UIA_RangeValueSmallChangePropertyId},
        {"range_large_change", UIA_RangeValueLargeChangePropertyId},
        {"range_read_only", UIA_RangeValueIsReadOnlyPropertyId},
        {"bounds", UIA_BoundingRectanglePropertyId},
        {"runtime_id", UIA_RuntimeIdPropertyId},
    };
    std::string out = "{";
    for (const Named& p : properties)
        out += json_string(p.name) + ":" + property(node, p.id) + ",";
    return out;
}

// The window and its children, found once and kept: every node released
// makes Wine 8.0's COM release a stub in the window's process, and now and
// then that release waits for ever. So the client keeps what it found until
// it ends.
struct Tree {
    uia::HUIANODE root;
    std::vector<uia::HUIANODE> children;
};

Tree find_tree(uia::HUIANODE root) {
    Tree tree{root, {}};
    for (uia::HUIANODE child = navigate(root, NavigateDirection_FirstChild); child;
         child = navigate(child, NavigateDirection_NextSibling))
        tree.children.push_back(child);
    return tree;
}

std::string tree_json(const Tree& tree) {
    std::string out = properties_json(tree.root) + "\"children\":[";
    for (std::size_t i = 0; i < tree.children.size(); ++i)
        out += (i ? "," : "") + properties_json(tree.children[i]) + "\"children\":[]}";
    std::string missing;
    for (const PROPERTYID id : g_not_implemented)
        missing += (missing.empty() ? "" : ",") + std::to_string(id);
    return out + "],\"not_implemented\":[" + missing + "]}";
}

// Each child's Culture, the language a reader's voice is to speak its words
// in: a request of its own, so that the tree's requests make no more calls
// into the window (Wine 8.0's UI Automation can stall under many).
std::string culture_json(const Tree& tree) {
    std::string out = "{\"cultures\":[";
    for (std::size_t i = 0; i < tree.children.size(); ++i)
        out += (i ? "," : "") + property(tree.children[i], UIA_CulturePropertyId);
    return out + "]}";
}

void print_line(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    g = Calls{uia::lookup<uia::NodeFromHandleCall>(core, "UiaNodeFromHandle"),
              uia::lookup<uia::GetPropertyValueCall>(core, "UiaGetPropertyValue"),
              uia::lookup<uia::NavigateCall>(core, "UiaNavigate"),
              uia::lookup<uia::NodeFromVariantCall>(core, "UiaHUiaNodeFromVariant")};
    if (!g.node_from_handle || !g.property || !g.navigate ||
        !g.node_from_variant) {
        std::fprintf(stderr, "uia_client: uiautomationcore.dll lacks the node calls\n");
        return 1;
    }
    HWND window = FindWindowW(L"KestavarWindow", nullptr);
    if (!window) {
        std::fprintf(stderr, "uia_client: no Kestavar window\n");
        return 1;
    }
    uia::HUIANODE root = nullptr;
    const HRESULT result = g.node_from_handle(window, &root);
    if (FAILED(result) || !root) {
        fail("UiaNodeFromHandle", result);
        return 1;
    }
    if (command != L"serve") return 2;
    // A line "tree" on stdin: the tree as it is now, as a line of JSON.
    const Tree tree = find_tree(root);
    char request[64];
    while (std::fgets(request, sizeof request, stdin))
        if (std::string(request).rfind("tree", 0) == 0)
            print_line(tree_json(tree));
        else if (std::string(request).rfind("culture", 0) == 0)
            print_line(culture_json(tree));
    // The nodes are not released (see Tree); the process's end lets them go.
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}
