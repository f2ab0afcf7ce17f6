// The window's UI Automation providers. The tree is the one AT-SPI reads on
// Linux (platform/desktop/atspi.cpp), with the same words and the same rhythm
// of announcements:
//
//   the window "Kestavar"            fragment root, control type Window
//     the slider "Phase"             Slider: RangeValue (the scroll bar's
//                                    range and value) and Value (its words)
//     the map "World map"            Image, focusable; its help text is its
//                                    point and how to use the keys
//     the announcements              Text, a polite live region holding the
//                                    last words said
//
// The elements translate the toolkit's list of accessible nodes
// (accessible.h): each one's role, box, words and value are read from the
// list when a client asks. The list says when an announcement is due (it
// waits for a run of changes to pause); each is one event, and only while a
// client listens: UiaRaiseNotificationEvent where Windows has it (1709 and
// later), else the live region's change. Not both: a screen reader that
// hears both says the words twice.
//
// Every call comes on the window's thread, through its message loop, as UI
// Automation calls providers that do not ask for COM's threading. The
// providers are COM objects a client may hold after the window has closed:
// they share a record of the tree with the window, which the window empties
// as it closes; from then on they answer that their element is gone.

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/win32/uia.h"
#include "platform/win32/uia_testing.h"

#include "platform/forms/accessible.h"
#include "platform/forms/host.h"
#include "platform/win32/window_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/uia_missing.h"
#include "platform/win32/wide_text.h"

namespace win32 {
namespace {

// The calls of uiautomationcore.dll and the strings and arrays of
// oleaut32.dll, loaded when a client first asks. Both stay loaded: a client
// may call a provider until the process ends.
struct Calls {
    uia::ReturnRawElementProviderCall return_provider = nullptr;
    uia::HostProviderFromHwndCall host_provider = nullptr;
    uia::RaiseAutomationEventCall raise_event = nullptr;
    uia::RaisePropertyChangedEventCall raise_property_changed = nullptr;
    uia::ClientsAreListeningCall clients_listening = nullptr;
    uia::DisconnectProviderCall disconnect = nullptr;          // Windows 8 and later
    uia::RaiseNotificationEventCall raise_notification = nullptr; // Windows 10 1709 and later
    BSTR(WINAPI* alloc_string)(const OLECHAR*) = nullptr;
    void(WINAPI* free_string)(BSTR) = nullptr;
    SAFEARRAY*(WINAPI* create_vector)(VARTYPE, LONG, ULONG) = nullptr;
    HRESULT(WINAPI* put_element)(SAFEARRAY*, LONG*, void*) = nullptr;
    HRESULT(WINAPI* destroy_array)(SAFEARRAY*) = nullptr;

    // Whether everything but the newer calls is there.
    bool load() {
        HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        if (!core || !automation) return false;
        return_provider = uia::lookup<uia::ReturnRawElementProviderCall>(core, "UiaReturnRawElementProvider");
        host_provider = uia::lookup<uia::HostProviderFromHwndCall>(core, "UiaHostProviderFromHwnd");
        raise_event = uia::lookup<uia::RaiseAutomationEventCall>(core, "UiaRaiseAutomationEvent");
        raise_property_changed = uia::lookup<uia::RaisePropertyChangedEventCall>(
            core, "UiaRaiseAutomationPropertyChangedEvent");
        clients_listening = uia::lookup<uia::ClientsAreListeningCall>(core, "UiaClientsAreListening");
        disconnect = uia::lookup<uia::DisconnectProviderCall>(core, "UiaDisconnectProvider");
        raise_notification =
            uia::lookup<uia::RaiseNotificationEventCall>(core, "UiaRaiseNotificationEvent");
        alloc_string = uia::lookup<decltype(alloc_string)>(automation, "SysAllocString");
        free_string = uia::lookup<decltype(free_string)>(automation, "SysFreeString");
        create_vector = uia::lookup<decltype(create_vector)>(automation, "SafeArrayCreateVector");
        put_element = uia::lookup<decltype(put_element)>(automation, "SafeArrayPutElement");
        destroy_array = uia::lookup<decltype(destroy_array)>(automation, "SafeArrayDestroy");
        return return_provider && host_provider && raise_event && raise_property_changed &&
               clients_listening && alloc_string && free_string && create_vector && put_element &&
               destroy_array;
    }
};

// What an element stands for.
// A part of the window that is no control (the window's menu, its items)
// is a MenuPart, named by its node's id.
enum class Part { Window, Slider, Map, Notice, MenuPart };

class Element;

// What the elements share with the window, and keep when it has gone.
struct Tree {
    LONG references = 0; // the elements'
    DWORD thread = 0;    // the window's
    bool open = true; // false from the window's closing on
    HWND window = nullptr;
    forms::Form* form = nullptr;
    std::function<gfx::IntRect(const gfx::IntRect&)> to_screen;
    Calls calls;
    Element* root = nullptr;
    std::map<forms::HWND, Element*> controls; // made when first met
    Element* notice = nullptr;
    std::wstring last_said;

    std::vector<Element*> children(); // the Tab order's controls, an open menu, then the notice
    std::vector<Element*> children_of(forms::AccessibleId part); // a menu's items, an item's menu
    Element* element_of(forms::HWND control);
    Element* part_element(forms::AccessibleId id);
    bool listening() const; // whether a client listens for events
};

// An empty VARIANT, made here: VariantInit would bring oleaut32.dll in at start.
VARIANT empty_variant() {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_EMPTY;
    return v;
}

VARIANT string_variant(Tree& tree, const std::wstring& text) {
    VARIANT v = empty_variant();
    v.vt = VT_BSTR;
    v.bstrVal = tree.calls.alloc_string(text.c_str());
    return v;
}

VARIANT int_variant(int n) {
    VARIANT v = empty_variant();
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

VARIANT bool_variant(bool b) {
    VARIANT v = empty_variant();
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT double_variant(double d) {
    VARIANT v = empty_variant();
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

constexpr HRESULT kGone = uia::kElementNotAvailable;

// Windows calls providers on their window's thread. Wine 8.0 calls them on
// COM's threads instead, beside the window's, which the toolkit is not made
// for. Such a call is carried to the window's thread by a posted message,
// and waits for the window's thread to make it; only the calls carried so
// are made when the message comes (another process could post it too).
// While the window's thread is itself inside a call to UI Automation, which
// may wait for those very threads, it takes no message: the toolkit holds
// still meanwhile, and a waiting call is made where it came, one at a time.
constexpr UINT kCallMessage = WM_APP + 0x4B5;
constexpr DWORD kLookMs = 20; // how often a carried call looks whether it can go on

struct Carried {
    const std::function<void()>* run;
    HANDLE done; // set once the window's thread has made the call
};
std::mutex g_state_lock;
std::set<Carried*> g_carried; // posted, not yet taken
int g_parked = 0;             // how deep the window's thread is inside UI Automation
std::recursive_mutex g_direct_lock; // held while a call is made, off the window's thread or carried
DWORD g_window_thread = 0;

// Makes `run` on this thread if the window's thread is parked; false if not.
bool run_if_parked(const std::function<void()>& run) {
    const std::lock_guard<std::recursive_mutex> direct(g_direct_lock);
    {
        const std::lock_guard<std::mutex> state(g_state_lock);
        if (g_parked == 0) return false;
    }
    run();
    return true;
}

template <typename Call> HRESULT on_window_thread(Tree& tree, Call call) {
    if (GetCurrentThreadId() == tree.thread) return call();
    HRESULT result = kGone;
    const std::function<void()> run = [&] { result = call(); };
    if (run_if_parked(run)) return result;
    Carried carried{&run, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (!carried.done) return kGone;
    {
        const std::lock_guard<std::mutex> state(g_state_lock);
        g_carried.insert(&carried);
    }
    if (PostMessageW(tree.window, kCallMessage, 0, reinterpret_cast<LPARAM>(&carried))) {
        while (WaitForSingleObject(carried.done, kLookMs) == WAIT_TIMEOUT) {
            // Not taken yet: the window's thread may be parked, or gone.
            std::unique_lock<std::recursive_mutex> direct(g_direct_lock);
            std::unique_lock<std::mutex> state(g_state_lock);
            if (g_carried.count(&carried) == 0) continue; // taken: being made
            const bool gone = !IsWindow(tree.window);
            if (g_parked == 0 && !gone) continue;
            g_carried.erase(&carried);
            state.unlock();
            if (!gone) run();
            break;
        }
    }
    {
        const std::lock_guard<std::mutex> state(g_state_lock);
        g_carried.erase(&carried);
    }
    CloseHandle(carried.done);
    return result;
}

// Makes a call carried by kCallMessage, if it is one not yet taken.
void run_carried(LPARAM l) {
    auto* carried = reinterpret_cast<Carried*>(l);
    {
        const std::lock_guard<std::mutex> state(g_state_lock);
        if (g_carried.erase(carried) == 0) return;
    }
    {
        // A message may be taken inside UI Automation too, while a call is
        // made on another thread.
        const std::lock_guard<std::recursive_mutex> direct(g_direct_lock);
        (*carried->run)();
    }
    SetEvent(carried->done);
}

// Makes a call to UI Automation from the window's thread: calls that come on
// other threads meanwhile are made there.
template <typename Call> auto parked(Call call) {
    if (GetCurrentThreadId() != g_window_thread) return call(); // a call made off it
    {
        const std::lock_guard<std::mutex> state(g_state_lock);
        ++g_parked;
    }
    const auto result = call();
    // Waits for a call made meanwhile on another thread to end.
    const std::lock_guard<std::recursive_mutex> direct(g_direct_lock);
    const std::lock_guard<std::mutex> state(g_state_lock);
    --g_parked;
    return result;
}

bool Tree::listening() const {
    return open && parked([&] { return calls.clients_listening(); }) != FALSE;
}


constexpr HRESULT kNotEnabled = uia::kElementNotEnabled;
constexpr HRESULT kReadOnly = uia::kInvalidOperation;

class Element final : public IRawElementProviderSimple,
                      public IRawElementProviderFragment,
                      public IRawElementProviderFragmentRoot,
                      public uia::IRangeValueProvider {
  public:
    Element(Tree* tree, Part part, forms::HWND control)
        : m_tree(tree), m_part(part), m_control(control) {
        InterlockedIncrement(&m_tree->references);
    }

    Part part() const { return m_part; }
    forms::HWND control() const { return m_control; }
    IRawElementProviderSimple* simple() { return this; }

    // ---- IUnknown ----

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IRawElementProviderSimple))
            *out = static_cast<IRawElementProviderSimple*>(this);
        else if (IsEqualIID(id, IID_IRawElementProviderFragment))
            *out = static_cast<IRawElementProviderFragment*>(this);
        else if (IsEqualIID(id, IID_IRawElementProviderFragmentRoot) && m_part == Part::Window)
            *out = static_cast<IRawElementProviderFragmentRoot*>(this);
        else if (IsEqualIID(id, uia::kRangeValueProviderId) && m_part == Part::Slider)
            *out = static_cast<uia::IRangeValueProvider*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            if (InterlockedDecrement(&m_tree->references) == 0) delete m_tree;
            delete this;
        }
        return ULONG(left);
    }

    // ---- IRawElementProviderSimple ----

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options) return E_POINTER;
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            if (m_part == Part::Slider && pattern == UIA_RangeValuePatternId)
                *out = static_cast<uia::IRangeValueProvider*>(this);
            if (*out) AddRef();
            if (m_part == Part::Slider && pattern == UIA_ValuePatternId) *out = words();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = empty_variant();
            if (!alive()) return kGone;
            const std::optional<forms::AccessibleNode> node = this->node();
            const forms::AccessibleNode* control = node ? &*node : nullptr;
            switch (property) {
            case UIA_NamePropertyId:
                *out = string_variant(*m_tree, name());
                break;
            case UIA_ControlTypePropertyId: {
                static const CONTROLTYPEID types[] = {uia::kWindowControl, uia::kSliderControl,
                                                      uia::kImageControl, uia::kTextControl,
                                                      uia::kMenuItemControl};
                CONTROLTYPEID type = types[int(m_part)];
                if (control && control->role == forms::AccessibleRole::Menu)
                    type = uia::kMenuControl;
                *out = int_variant(type);
                break;
            }
            // A menu's items: whether a check item is on, which of a radio
            // group is chosen, whether a submenu is open.
            case uia::kToggleStateProperty:
                if (control && control->role == forms::AccessibleRole::CheckMenuItem)
                    *out = int_variant(control->checked ? 1 : 0);
                break;
            case uia::kIsSelectedProperty:
                if (control && control->role == forms::AccessibleRole::RadioMenuItem)
                    *out = bool_variant(control->checked);
                break;
            case uia::kExpandCollapseStateProperty:
                if (control && control->has_popup) *out = int_variant(control->expanded ? 1 : 0);
                break;
            case UIA_IsKeyboardFocusablePropertyId:
                *out = bool_variant(control && control->focusable);
                break;
            case UIA_HasKeyboardFocusPropertyId:
                *out = bool_variant(control && control->focused && ::GetFocus() == m_tree->window);
                break;
            case UIA_IsEnabledPropertyId:
                if (control) *out = bool_variant(control->enabled);
                break;
            case UIA_HelpTextPropertyId:
            case UIA_FullDescriptionPropertyId:
                if (m_part == Part::Map) *out = string_variant(*m_tree, help());
                break;
            case UIA_OrientationPropertyId:
                if (m_part == Part::Slider) *out = int_variant(uia::kHorizontal);
                break;
            case UIA_CulturePropertyId: {
                // The language of the words, so that a reader picks its voice.
                const std::wstring tag = widen(forms::AccessibleLanguage());
                const LCID culture = tag.empty() ? 0 : LocaleNameToLCID(tag.c_str(), 0);
                if (culture != 0) *out = int_variant(int(culture));
                break;
            }
            case UIA_LiveSettingPropertyId:
                if (m_part == Part::Notice) *out = int_variant(uia::kLivePolite);
                break;
            case UIA_IsOffscreenPropertyId:
                if (control) *out = bool_variant(false);
                break;
            default:
                break;
            }
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            // The window's own provider (its frame, its process) stands under the root.
            if (m_part == Part::Window)
                return parked([&] { return m_tree->calls.host_provider(m_tree->window, out); });
            return S_OK;
        });
    }

    // ---- IRawElementProviderFragment ----

    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                       IRawElementProviderFragment** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            Element* to = nullptr;
            // A part of the menu stands under the node it names as its parent.
            const std::optional<forms::AccessibleNode> self =
                m_part == Part::MenuPart ? node() : std::nullopt;
            const forms::AccessibleId parent = self ? self->parent : forms::kWindowNode;
            if (m_part == Part::Window || m_part == Part::MenuPart) {
                const std::vector<Element*> children =
                    m_part == Part::Window ? m_tree->children() : m_tree->children_of(m_control);
                if (!children.empty() && direction == NavigateDirection_FirstChild) to = children.front();
                if (!children.empty() && direction == NavigateDirection_LastChild) to = children.back();
            }
            if (m_part == Part::Window) {
                // The root has no parent nor siblings here: UI Automation knows its window's.
            } else if (direction == NavigateDirection_Parent) {
                to = parent == forms::kWindowNode ? m_tree->root : m_tree->part_element(parent);
            } else if (direction == NavigateDirection_NextSibling ||
                       direction == NavigateDirection_PreviousSibling) {
                const std::vector<Element*> children = parent == forms::kWindowNode
                                                           ? m_tree->children()
                                                           : m_tree->children_of(parent);
                const auto at = std::find(children.begin(), children.end(), this);
                if (at != children.end()) {
                    if (direction == NavigateDirection_NextSibling && at + 1 != children.end())
                        to = *(at + 1);
                    if (direction == NavigateDirection_PreviousSibling && at != children.begin())
                        to = *(at - 1);
                }
            }
            if (to) {
                to->AddRef();
                *out = static_cast<IRawElementProviderFragment*>(to);
            }
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            // The root's id is its window's, which UI Automation makes itself.
            if (m_part == Part::Window) return S_OK;
            // Each control's handle is its own for the process's life; the
            // announcements' element takes one no control has.
            // A menu's part takes one more number, so that none is a control's.
            const int id[3] = {uia::kAppendRuntimeId,
                               m_part == Part::Notice ? 0 : int(m_control & 0x7FFFFFFF) + 1, 1};
            const LONG count = m_part == Part::MenuPart ? 3 : 2;
            SAFEARRAY* array = m_tree->calls.create_vector(VT_I4, 0, ULONG(count));
            if (!array) return E_OUTOFMEMORY;
            for (LONG i = 0; i < count; ++i)
                m_tree->calls.put_element(array, &i, const_cast<int*>(&id[i]));
            *out = array;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = UiaRect{0, 0, 0, 0};
            if (!alive()) return kGone;
            const gfx::IntRect box = screen_box();
            *out = UiaRect{double(box.left), double(box.top), double(box.width()), double(box.height())};
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            return alive() ? S_OK : kGone;
        });
    }

    // Gives the keyboard focus to the control as the keys would: Escape goes
    // back to the first of the Tab order, then Tab moves on to it.
    HRESULT STDMETHODCALLTYPE SetFocus() override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!alive()) return kGone;
            if (m_part != Part::Slider && m_part != Part::Map) return S_OK;
            return forms::focus_accessible(*m_tree->form, m_control) ? S_OK : kNotEnabled;
        });
    }

    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            m_tree->root->AddRef();
            *out = static_cast<IRawElementProviderFragmentRoot*>(m_tree->root);
            return S_OK;
        });
    }

    // ---- IRawElementProviderFragmentRoot (the window's) ----

    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            const int px = int(std::floor(x)), py = int(std::floor(y));
            Element* found = nullptr;
            for (Element* child : m_tree->children())
                if (child->part() != Part::Notice && child->screen_box().contains(px, py))
                    found = child;
            // Over the open menu: the last of its parts there, an item in the
            // deepest submenu before its menu.
            if (found && found->part() == Part::MenuPart)
                for (const forms::AccessibleNode& n : forms::accessible_nodes(*m_tree->form))
                    if (n.id >= forms::kFirstPartId && m_tree->to_screen(n.box).contains(px, py))
                        if (Element* part = m_tree->part_element(n.id)) found = part;
            if (!found && screen_box().contains(px, py)) found = this;
            if (found) {
                found->AddRef();
                *out = static_cast<IRawElementProviderFragment*>(found);
            }
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!alive()) return kGone;
            if (Element* focused = m_tree->element_of(forms::accessible_focus(*m_tree->form))) {
                focused->AddRef();
                *out = static_cast<IRawElementProviderFragment*>(focused);
            }
            return S_OK;
        });
    }

    // ---- IRangeValueProvider (the slider's) ----

    // As the scroll bar's keys: the value moves, and the program hears Change.
    HRESULT STDMETHODCALLTYPE SetValue(double value) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            const std::optional<forms::AccessibleNode> slider = node();
            if (!slider || !slider->value) return kGone;
            if (!slider->enabled) return kNotEnabled;
            if (!std::isfinite(value) || value < slider->value->min || value > slider->value->max)
                return E_INVALIDARG;
            forms::set_accessible_value(*m_tree->form, m_control, value);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Value(double* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            return range_number(out, &forms::AccessibleRange::value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            if (!out) return E_POINTER;
            const std::optional<forms::AccessibleNode> slider = node();
            if (!slider || !slider->value) return kGone;
            *out = slider->enabled ? FALSE : TRUE;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Maximum(double* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            return range_number(out, &forms::AccessibleRange::max);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Minimum(double* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            return range_number(out, &forms::AccessibleRange::min);
        });
    }
    HRESULT STDMETHODCALLTYPE get_LargeChange(double* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            // What Page Up and Page Down move, as a reader tells it.
            return range_number(out, &forms::AccessibleRange::large_change);
        });
    }
    HRESULT STDMETHODCALLTYPE get_SmallChange(double* out) override {
        return on_window_thread(*m_tree, [&]() -> HRESULT {
            return range_number(out, &forms::AccessibleRange::small_change);
        });
    }

    // The screen's pixels the element covers (none for the announcements').
    gfx::IntRect screen_box() const {
        if (m_part == Part::Notice) return {};
        gfx::IntRect box{0, 0, m_tree->form->width_px(), m_tree->form->height_px()};
        if (m_part != Part::Window) {
            const std::optional<forms::AccessibleNode> n = node();
            if (!n) return {};
            box = n->box;
        }
        return m_tree->to_screen(box);
    }

    bool alive() const {
        if (!m_tree->open) return false;
        return m_part == Part::Window || m_part == Part::Notice || node().has_value();
    }

    // The node of the list the element stands for, while there is one.
    std::optional<forms::AccessibleNode> node() const {
        if (!m_tree->open || !m_tree->form) return std::nullopt;
        return forms::accessible_node(*m_tree->form, m_part == Part::Window ? forms::kWindowNode
                                                                            : m_control);
    }

    Tree& tree() const { return *m_tree; }

    // Whether the window has the system's keyboard focus (asked so that it
    // can be asked on any thread).
    bool window_focused() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(m_tree->thread, &info) && info.hwndFocus == m_tree->window;
    }

  private:
    ~Element() = default;

    IUnknown* words();

    std::wstring name() const {
        switch (m_part) {
        case Part::Window:
            return widen(m_tree->form->Caption());
        case Part::Notice:
            return m_tree->last_said;
        case Part::MenuPart: {
            const std::optional<forms::AccessibleNode> n = node();
            return n ? widen(n->name) : std::wstring();
        }
        default:
            return widen(forms::AccessibleName(m_control));
        }
    }

    // What the map shows now, then its keys, as its description on Linux.
    std::wstring help() const {
        const std::optional<forms::AccessibleNode> n = node();
        if (!n) return {};
        std::string words = n->text;
        if (!words.empty() && !n->description.empty()) words += ". ";
        return widen(words + n->description);
    }

    HRESULT range_number(double* out, int forms::AccessibleRange::*field) const {
        if (!out) return E_POINTER;
        *out = 0;
        const std::optional<forms::AccessibleNode> slider = node();
        if (!slider || !slider->value) return kGone;
        *out = double((*slider->value).*field);
        return S_OK;
    }

    LONG m_references = 1;
    Tree* m_tree;
    Part m_part;
    forms::HWND m_control;
};

// The slider's Value pattern: its value in words, which a client reads and
// never sets. An object of its own, because its IsReadOnly (always) has the
// signature of the range's (only while the bar is disabled).
class SliderWords final : public uia::IValueProvider {
  public:
    explicit SliderWords(Element* slider) : m_slider(slider) { m_slider->AddRef(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, uia::kValueProviderId))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<uia::IValueProvider*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR) override {
        return on_window_thread(m_slider->tree(), [&]() -> HRESULT {
            return m_slider->alive() ? kReadOnly : kGone;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* out) override {
        return on_window_thread(m_slider->tree(), [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = nullptr;
            if (!m_slider->alive()) return kGone;
            const std::optional<forms::AccessibleNode> node = m_slider->node();
            const std::wstring words = widen(node ? node->text : std::string());
            *out = m_slider->tree().calls.alloc_string(words.c_str());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* out) override {
        return on_window_thread(m_slider->tree(), [&]() -> HRESULT {
            if (!out) return E_POINTER;
            *out = TRUE;
            return m_slider->alive() ? S_OK : kGone;
        });
    }

  private:
    ~SliderWords() { m_slider->Release(); }
    LONG m_references = 1;
    Element* m_slider;
};

IUnknown* Element::words() {
    return new SliderWords(this);
}


std::vector<Element*> Tree::children() {
    std::vector<Element*> out;
    for (const forms::AccessibleNode& node : forms::accessible_nodes(*form)) {
        // An open menu stands after the controls.
        if (node.id >= forms::kFirstPartId) {
            if (node.parent == forms::kWindowNode)
                if (Element* part = part_element(node.id)) out.push_back(part);
            continue;
        }
        if (node.role != forms::AccessibleRole::Slider && node.role != forms::AccessibleRole::Picture)
            continue;
        auto it = controls.find(node.id);
        if (it == controls.end()) {
            const Part part = node.role == forms::AccessibleRole::Slider ? Part::Slider : Part::Map;
            it = controls.emplace(node.id, new Element(this, part, node.id)).first;
        }
        out.push_back(it->second);
    }
    out.push_back(notice);
    return out;
}

std::vector<Element*> Tree::children_of(forms::AccessibleId part) {
    std::vector<Element*> out;
    for (const forms::AccessibleNode& node : forms::accessible_nodes(*form))
        if (node.id >= forms::kFirstPartId && node.parent == part)
            if (Element* child = part_element(node.id)) out.push_back(child);
    return out;
}

// The element of a menu's part, made when first met; its id is never a
// control's, and names the same part for as long as that is open.
Element* Tree::part_element(forms::AccessibleId id) {
    if (id < forms::kFirstPartId) return nullptr;
    auto it = controls.find(id);
    if (it == controls.end()) it = controls.emplace(id, new Element(this, Part::MenuPart, id)).first;
    return it->second;
}

Element* Tree::element_of(forms::HWND control) {
    if (!control) return nullptr;
    if (control >= forms::kFirstPartId)
        return forms::accessible_node(*form, control) ? part_element(control) : nullptr;
    children();
    const auto it = controls.find(control);
    return it == controls.end() ? nullptr : it->second;
}

class Providers;
Providers* g_running = nullptr; // the providers of the window that runs

class Providers final : public UiAutomation, public forms::AccessibilityListener {
  public:
    Providers(HWND window, forms::Form& form,
              std::function<gfx::IntRect(const gfx::IntRect&)> to_screen)
        : m_window(window), m_form(form), m_to_screen(std::move(to_screen)) {
        forms::AddAccessibilityListener(this);
        g_running = this;
    }
    ~Providers() override { window_closing(); }

    bool handle(unsigned message, std::uintptr_t w, std::intptr_t l,
                std::intptr_t* result) override {
        if (message == WM_GETOBJECT && asks_for_ui_automation(l) && !m_closed && !m_unavailable) {
            if (!m_tree && !start()) return false;
            // Handed on as the root's id itself: UI Automation's own call
            // compares all of lParam, and answers nothing for the same id
            // widened another way.
            *result = parked([&] {
                return m_tree->calls.return_provider(m_window, WPARAM(w),
                                                     LPARAM(uia::kRootObjectId),
                                                     m_tree->root->simple());
            });
            return true;
        }
        if (message == kCallMessage) {
            run_carried(LPARAM(l));
            *result = 0;
            return true;
        }
        return false;
    }

    void window_closing() override {
        if (m_closed) return;
        m_closed = true;
        if (g_running == this) g_running = nullptr;
        forms::RemoveAccessibilityListener(this);
        if (!m_tree) return;
        Tree* tree = m_tree;
        m_tree = nullptr;
        // No more providers for the window, and those given out are cut off.
        parked([&] { return tree->calls.return_provider(m_window, 0, 0, nullptr); });
        std::vector<Element*> elements{tree->root, tree->notice};
        for (const auto& [control, element] : tree->controls)
            elements.push_back(element);
        if (tree->calls.disconnect)
            for (Element* element : elements)
                parked([&] { return tree->calls.disconnect(element->simple()); });
        tree->open = false;
        tree->form = nullptr;
        // The tree's record goes with the last element a client still holds.
        for (Element* element : elements)
            element->Release();
    }

    // ---- The toolkit's words, as they change ----

    void described(forms::HWND control) override {
        if (!m_tree || !m_tree->listening()) return;
        Element* element = m_tree->element_of(control);
        if (!element || element->part() != Part::Slider) return;
        // A focused slider's value is read again as it changes.
        const std::optional<forms::AccessibleNode> node = element->node();
        if (!node || !node->value) return;
        const VARIANT none = empty_variant();
        parked([&] {
            return m_tree->calls.raise_property_changed(element->simple(),
                                                        UIA_RangeValueValuePropertyId, none,
                                                        double_variant(node->value->value));
        });
        VARIANT words = string_variant(*m_tree, widen(node->text));
        parked([&] {
            return m_tree->calls.raise_property_changed(element->simple(),
                                                        UIA_ValueValuePropertyId, none, words);
        });
        m_tree->calls.free_string(words.bstrVal);
    }

    void announced(const std::string& text) override {
        // Nobody has asked for the tree: nobody reads the words.
        if (!m_tree) return;
        say(text, uia::NotificationProcessing::MostRecent);
    }

    void focused(forms::HWND control) override {
        if (!m_tree || !m_tree->listening()) return;
        if (Element* element = m_tree->element_of(control))
            parked([&] { return m_tree->calls.raise_event(element->simple(), uia::kFocusChangedEvent); });
    }

    IUnknown* root_for_testing() {
        if (m_closed || m_unavailable || (!m_tree && !start())) return nullptr;
        m_tree->root->AddRef();
        return m_tree->root->simple();
    }

  private:
    // Loads UI Automation and makes the tree's fixed elements.
    bool start() {
        auto* tree = new Tree;
        if (!tree->calls.load()) {
            delete tree;
            m_unavailable = true; // no UI Automation on this system: never ask again
            return false;
        }
        tree->window = m_window;
        tree->thread = GetCurrentThreadId();
        g_window_thread = tree->thread;
        tree->form = &m_form;
        tree->to_screen = m_to_screen;
        tree->root = new Element(tree, Part::Window, 0);
        tree->notice = new Element(tree, Part::Notice, 0);
        m_tree = tree;
        return true;
    }

    // The words go to the live region, where a client finds them later too,
    // and are said to those who listen, by one event: a client that reads
    // the live region reads its name when it changes.
    void say(const std::string& text, uia::NotificationProcessing processing) {
        if (!m_tree || text.empty()) return;
        const std::wstring words = widen(text);
        m_tree->last_said = words;
        if (!m_tree->listening()) return;
        Calls& calls = m_tree->calls;
        IRawElementProviderSimple* notice = m_tree->notice->simple();
        if (calls.raise_notification) {
            BSTR said = calls.alloc_string(words.c_str());
            BSTR activity = calls.alloc_string(L"Kestavar");
            parked([&] {
                return calls.raise_notification(notice, uia::NotificationKind::Other, processing,
                                                said, activity);
            });
            calls.free_string(said);
            calls.free_string(activity);
        } else {
            parked([&] { return calls.raise_event(notice, uia::kLiveRegionChangedEvent); });
        }
    }

    HWND m_window;
    forms::Form& m_form;
    std::function<gfx::IntRect(const gfx::IntRect&)> m_to_screen;
    Tree* m_tree = nullptr; // made when a client first asks
    bool m_closed = false;
    bool m_unavailable = false; // the system has no UI Automation
};

} // namespace

IUnknown* ui_automation_root_for_testing() {
    return g_running ? g_running->root_for_testing() : nullptr;
}

std::unique_ptr<UiAutomation> UiAutomation::make(
    void* window, forms::Form& form, std::function<gfx::IntRect(const gfx::IntRect&)> to_screen) {
    return std::make_unique<Providers>(static_cast<HWND>(window), form, std::move(to_screen));
}

} // namespace win32
