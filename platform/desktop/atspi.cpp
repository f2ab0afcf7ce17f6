// The window for AT-SPI, through ATK and the at-spi2-atk bridge: ATK objects
// answer the screen reader's questions from the toolkit (a control's name and
// words, a scroll bar's range and value, the keyboard focus), and the bridge
// speaks AT-SPI's D-Bus protocol for them. GLib's main context, which carries
// the bridge's bus traffic, is run from the SDL backend's wait.
//
// Announcements take two roads, because screen readers differ: AT-SPI's
// Announcement event, which newer Orca speaks, and a notification object that
// appears with the words, which Orca 43 (Debian 12) speaks when a notification
// becomes showing. A run of changes is announced once it has paused, as the
// page's status region does.
//
// The bridge, and with it ATK, libatspi and GObject, is opened only when a
// screen reader is on (late_library.h): the program does not link them, and
// every call this file makes into them or GLib, the ones GObject's macros
// make included, goes through a function pointer of the same name declared
// below, which hides the library's own declaration inside namespace desktop.
// A call that slipped past the list would not link.

#include "platform/desktop/atspi.h"

#include "platform/desktop/assistive.h"
#include "platform/desktop/late_library.h"
#include "platform/forms/accessible.h"
#include "platform/forms/host.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/scroll_bar.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Every function of the four libraries that this file calls.
#define KESTAVAR_ATK_FUNCTIONS(F)                                                                  \
    F(atk_bridge_adaptor_cleanup)                                                                  \
    F(atk_bridge_adaptor_init)                                                                     \
    F(atk_component_get_type)                                                                      \
    F(atk_object_get_description)                                                                  \
    F(atk_object_get_name)                                                                         \
    F(atk_object_get_type)                                                                         \
    F(atk_object_notify_state_change)                                                              \
    F(atk_object_set_description)                                                                  \
    F(atk_object_set_name)                                                                         \
    F(atk_object_set_parent)                                                                       \
    F(atk_object_set_role)                                                                         \
    F(atk_range_new)                                                                               \
    F(atk_state_set_add_state)                                                                     \
    F(atk_state_set_new)                                                                           \
    F(atk_util_get_type)                                                                           \
    F(atk_value_get_type)                                                                          \
    F(atk_window_get_type)                                                                         \
    F(g_free)                                                                                      \
    F(g_main_context_iteration)                                                                    \
    F(g_malloc)                                                                                    \
    F(g_object_new)                                                                                \
    F(g_object_notify)                                                                             \
    F(g_object_ref)                                                                                \
    F(g_object_unref)                                                                              \
    F(g_signal_add_emission_hook)                                                                  \
    F(g_signal_emit_by_name)                                                                       \
    F(g_signal_lookup)                                                                             \
    F(g_signal_new)                                                                                \
    F(g_signal_remove_emission_hook)                                                               \
    F(g_slist_append)                                                                              \
    F(g_source_remove)                                                                             \
    F(g_strdup)                                                                                    \
    F(g_timeout_add)                                                                               \
    F(g_type_add_interface_static)                                                                 \
    F(g_type_check_class_cast)                                                                     \
    F(g_type_check_instance_cast)                                                                  \
    F(g_type_check_value_holds)                                                                    \
    F(g_type_class_peek)                                                                           \
    F(g_type_class_ref)                                                                            \
    F(g_type_class_unref)                                                                          \
    F(g_type_default_interface_ref)                                                                \
    F(g_type_register_static)                                                                      \
    F(g_value_get_double)                                                                          \
    F(g_value_get_int)                                                                             \
    F(g_value_init)                                                                                \
    F(g_value_set_double)

namespace desktop {
namespace {

#define KESTAVAR_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
KESTAVAR_ATK_FUNCTIONS(KESTAVAR_DECLARE_FUNCTION)
#undef KESTAVAR_DECLARE_FUNCTION

// The bridge's library, which needs the other three: opened the first time a
// screen reader is on, and kept. Whether every function was found.
bool open_libraries() {
    static const bool opened = [] {
        static const LateCall calls[] = {KESTAVAR_ATK_FUNCTIONS(KESTAVAR_LATE_CALL)};
        std::string why;
        if (open_late_library("libatk-bridge-2.0.so.0", calls, &why)) return true;
        std::fprintf(stderr,
                     "A screen reader is on, but the window cannot speak to it without "
                     "the AT-SPI bridge of ATK (%s).\n",
                     why.c_str());
        return false;
    }();
    return opened;
}

class Bridge;

// What an ATK object stands for.
enum class Part { Application, Window, Slider, Picture, Notice };

struct Node {
    Bridge* bridge = nullptr;
    Part part = Part::Window;
    forms::HWND control = 0;
};

// How long a run of changes must pause before it is said, as on the page.
constexpr guint kSettleMs = 700;

} // namespace
} // namespace desktop

// ---- The GObject types: one for every object, one more with a value. ----

extern "C" {

struct KestavarAccessible {
    AtkObject parent;
    desktop::Node* node;
};
struct KestavarAccessibleClass {
    AtkObjectClass parent_class;
};
struct KestavarSlider {
    KestavarAccessible parent;
};
struct KestavarSliderClass {
    KestavarAccessibleClass parent_class;
};
}

namespace desktop {
namespace {

GType accessible_type();
GType slider_type();
class Bridge;
void set_root(Bridge* bridge);

Node* node_of(gpointer object) {
    return reinterpret_cast<KestavarAccessible*>(object)->node;
}

class Bridge final : public ScreenReaderBridge, public forms::AccessibilityListener {
  public:
    Bridge(forms::Form& form, std::function<Placement()> placement)
        : m_form(form), m_placement(std::move(placement)) {
        m_application = make(Part::Application, 0, nullptr);
        atk_object_set_name(m_application, form.Caption().c_str());
        m_window = make(Part::Window, 0, m_application);
        atk_object_set_name(m_window, form.Caption().c_str());
    }
    ~Bridge() override {
        forms::SetAccessibilityListener(nullptr);
        atk_bridge_adaptor_cleanup();
        set_root(nullptr);
        if (m_settle_source) g_source_remove(m_settle_source);
        for (auto& [control, object] : m_controls)
            g_object_unref(object);
        for (AtkObject* notice : m_notices)
            g_object_unref(notice);
        g_object_unref(m_window);
        g_object_unref(m_application);
    }

    bool dispatch() override {
        bool any = false;
        while (g_main_context_iteration(nullptr, FALSE))
            any = true;
        return any;
    }

    void window_active(bool active) override {
        if (active == m_active) return;
        m_active = active;
        atk_object_notify_state_change(m_window, ATK_STATE_ACTIVE, active);
        g_signal_emit_by_name(m_window, active ? "activate" : "deactivate");
    }

    // ---- The toolkit's words, as they change ----

    void described(forms::HWND control) override {
        AtkObject* object = object_of(control);
        if (!object) return;
        update_words(object, control);
        if (node_of(object)->part == Part::Slider)
            g_object_notify(G_OBJECT(object), "accessible-value");
    }

    void announced(const std::string& text, forms::Announcement when) override {
        if (m_settle_source) {
            g_source_remove(m_settle_source);
            m_settle_source = 0;
        }
        if (when == forms::Announcement::Now) {
            say(text);
            return;
        }
        m_pending = text;
        m_settle_source = g_timeout_add(kSettleMs, &Bridge::settled, this);
    }

    void focused(forms::HWND control) override {
        // Until the focus first moves, the first control of the order has it.
        forms::HWND before = m_last_focus;
        if (!before) {
            const std::vector<forms::Control*> order = forms::tab_order(m_form);
            before = order.empty() ? 0 : order.front()->hWnd();
        }
        m_last_focus = control;
        if (before == control) return;
        if (AtkObject* object = object_of(before))
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
        if (AtkObject* object = object_of(control))
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    }

    // ---- What the objects answer ----

    int child_count(Node* node) {
        if (node->part == Part::Application) return 1;
        if (node->part != Part::Window) return 0;
        return int(controls().size() + m_notices.size());
    }

    AtkObject* child(Node* node, int index) {
        if (node->part == Part::Application) return index == 0 ? m_window : nullptr;
        if (node->part != Part::Window || index < 0) return nullptr;
        const std::vector<AtkObject*> children = controls();
        if (std::size_t(index) < children.size()) return children[std::size_t(index)];
        const std::size_t notice = std::size_t(index) - children.size();
        return notice < m_notices.size() ? m_notices[notice] : nullptr;
    }

    int index_in_parent(Node* node) {
        if (node->part == Part::Application) return -1;
        if (node->part == Part::Window) return 0;
        const std::vector<AtkObject*> children = controls();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (node_of(children[i]) == node) return int(i);
        for (std::size_t i = 0; i < m_notices.size(); ++i)
            if (node_of(m_notices[i]) == node) return int(children.size() + i);
        return -1;
    }

    void add_states(Node* node, AtkStateSet* states) {
        const auto showing = [&] {
            atk_state_set_add_state(states, ATK_STATE_VISIBLE);
            atk_state_set_add_state(states, ATK_STATE_SHOWING);
        };
        switch (node->part) {
        case Part::Application:
            return;
        case Part::Window:
            showing();
            atk_state_set_add_state(states, ATK_STATE_ENABLED);
            atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
            if (m_active) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
            return;
        case Part::Notice:
            if (!m_notices.empty() && node == node_of(m_notices.back())) showing();
            return;
        case Part::Slider:
        case Part::Picture:
            break;
        }
        const forms::Control* control = forms::control_of(node->control);
        if (!control) {
            atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
            return;
        }
        if (control->Visible()) showing();
        if (control->Enabled()) {
            atk_state_set_add_state(states, ATK_STATE_ENABLED);
            atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
            atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        }
        if (node->part == Part::Slider) atk_state_set_add_state(states, ATK_STATE_HORIZONTAL);
        if (node->control == forms::GetFocus()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }

    // The object's box on the screen (or in the window), in screen pixels.
    void extents(Node* node, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
        const Placement at = m_placement();
        gfx::IntRect box{0, 0, m_form.width_px(), m_form.height_px()};
        if (node->part == Part::Slider || node->part == Part::Picture) {
            const forms::Control* control = forms::control_of(node->control);
            if (!control) box = {};
            else if (node->part == Part::Slider) box = control->rect_on_form();
            else box = static_cast<const forms::Container*>(control)->client_rect_on_form();
        }
        const bool on_screen = type == ATK_XY_SCREEN;
        *x = box.left * at.scale + (on_screen ? at.x : 0);
        *y = box.top * at.scale + (on_screen ? at.y : 0);
        *width = box.width() * at.scale;
        *height = box.height() * at.scale;
    }

    // Gives the keyboard focus to the control, as Tab would.
    bool grab_focus(Node* node) {
        if (node->part != Part::Slider && node->part != Part::Picture) return false;
        return forms::focus_as_keys_would(m_form, node->control);
    }

    forms::HScrollBar* bar(Node* node) {
        return node->part == Part::Slider
                   ? dynamic_cast<forms::HScrollBar*>(forms::control_of(node->control))
                   : nullptr;
    }

    static std::string words_of(Node* node) {
        return forms::AccessibleText(node->control);
    }

  private:
    AtkObject* make(Part part, forms::HWND control, AtkObject* parent) {
        AtkObject* object = ATK_OBJECT(
            g_object_new(part == Part::Slider ? slider_type() : accessible_type(), nullptr));
        auto* node = new Node;
        node->bridge = this;
        node->part = part;
        node->control = control;
        reinterpret_cast<KestavarAccessible*>(object)->node = node;
        static const AtkRole roles[] = {ATK_ROLE_APPLICATION, ATK_ROLE_FRAME, ATK_ROLE_SLIDER,
                                        ATK_ROLE_IMAGE_MAP, ATK_ROLE_NOTIFICATION};
        atk_object_set_role(object, roles[int(part)]);
        if (parent) atk_object_set_parent(object, parent);
        return object;
    }

    void update_words(AtkObject* object, forms::HWND control) {
        const std::string& name = forms::AccessibleName(control);
        if (name != (atk_object_get_name(object) ? atk_object_get_name(object) : ""))
            atk_object_set_name(object, name.c_str());
        if (node_of(object)->part != Part::Picture) return;
        std::string description = forms::AccessibleText(control);
        if (!description.empty()) description += ". ";
        description += forms::AccessibleHelp(control);
        const char* before = atk_object_get_description(object);
        if (!before || description != before) atk_object_set_description(object, description.c_str());
    }

    // The object for each control of the Tab order, made when first met.
    std::vector<AtkObject*> controls() {
        std::vector<AtkObject*> out;
        for (forms::Control* control : forms::tab_order(m_form)) {
            auto it = m_controls.find(control->hWnd());
            if (it == m_controls.end()) {
                const bool slider = dynamic_cast<forms::HScrollBar*>(control) != nullptr;
                AtkObject* object =
                    make(slider ? Part::Slider : Part::Picture, control->hWnd(), m_window);
                update_words(object, control->hWnd());
                it = m_controls.emplace(control->hWnd(), object).first;
            }
            out.push_back(it->second);
        }
        return out;
    }

    AtkObject* object_of(forms::HWND control) {
        if (!control) return nullptr;
        controls();
        const auto it = m_controls.find(control);
        return it == m_controls.end() ? nullptr : it->second;
    }

    static gboolean settled(gpointer self) {
        auto* bridge = static_cast<Bridge*>(self);
        bridge->m_settle_source = 0;
        bridge->say(bridge->m_pending);
        return G_SOURCE_REMOVE;
    }

    void say(const std::string& text) {
        // Newer screen readers hear the Announcement event...
        g_signal_emit_by_name(m_window, "announcement", text.c_str());
        // ...and Orca 43 a notification that appears with the words.
        // Each announcement is a notification of its own, so a reader that
        // reads it late still finds its words; the last few are kept.
        if (!m_notices.empty())
            atk_object_notify_state_change(m_notices.back(), ATK_STATE_SHOWING, FALSE);
        if (m_notices.size() == kNoticesKept) {
            AtkObject* oldest = m_notices.front();
            m_notices.pop_front();
            g_signal_emit_by_name(m_window, "children-changed::remove",
                                  guint(controls().size()), oldest);
            g_object_unref(oldest);
        }
        AtkObject* notice = make(Part::Notice, 0, m_window);
        atk_object_set_name(notice, text.c_str());
        m_notices.push_back(notice);
        g_signal_emit_by_name(m_window, "children-changed::add",
                              guint(controls().size() + m_notices.size() - 1), notice);
        atk_object_notify_state_change(notice, ATK_STATE_SHOWING, TRUE);
    }

    forms::Form& m_form;
    std::function<Placement()> m_placement;
    AtkObject* m_application = nullptr;
    AtkObject* m_window = nullptr;
    static constexpr std::size_t kNoticesKept = 4;
    std::deque<AtkObject*> m_notices; // the announcements, the last one showing
    std::map<forms::HWND, AtkObject*> m_controls;
    forms::HWND m_last_focus = 0; // 0 until the focus first moves
    bool m_active = false;
    std::string m_pending;
    guint m_settle_source = 0;

    friend void set_root(Bridge*);
};

Bridge* g_bridge = nullptr;

Bridge* bridge_of(gpointer object) {
    Node* node = node_of(object);
    return node && node->bridge ? node->bridge : g_bridge;
}

// ---- AtkObject ----

gint n_children(AtkObject* object) {
    return bridge_of(object)->child_count(node_of(object));
}

AtkObject* ref_child(AtkObject* object, gint index) {
    AtkObject* child = bridge_of(object)->child(node_of(object), index);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint index_in_parent(AtkObject* object) {
    return bridge_of(object)->index_in_parent(node_of(object));
}

AtkStateSet* ref_state_set(AtkObject* object) {
    AtkStateSet* states = atk_state_set_new();
    bridge_of(object)->add_states(node_of(object), states);
    return states;
}

// A slider's value in words, where browsers put it for Orca.
AtkAttributeSet* attributes(AtkObject* object) {
    Node* node = node_of(object);
    if (node->part != Part::Slider) return nullptr;
    const std::string words = Bridge::words_of(node);
    if (words.empty()) return nullptr;
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("valuetext");
    attribute->value = g_strdup(words.c_str());
    return g_slist_append(nullptr, attribute);
}

void finalize(GObject* object) {
    delete node_of(object);
    reinterpret_cast<KestavarAccessible*>(object)->node = nullptr;
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

// ---- AtkComponent ----

void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType type) {
    bridge_of(component)->extents(node_of(component), x, y, width, height, type);
}

gboolean grab_focus(AtkComponent* component) {
    return bridge_of(component)->grab_focus(node_of(component));
}

void component_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(interface);
    iface->get_extents = get_extents;
    iface->grab_focus = grab_focus;
}

void window_init(gpointer, gpointer) {}

// ---- AtkValue ----

void get_value_and_text(AtkValue* value, gdouble* current, gchar** text) {
    Node* node = node_of(value);
    const forms::HScrollBar* bar = bridge_of(value)->bar(node);
    *current = bar ? bar->Value() : 0;
    if (text) {
        const std::string words = Bridge::words_of(node);
        *text = words.empty() ? nullptr : g_strdup(words.c_str());
    }
}

AtkRange* get_range(AtkValue* value) {
    const forms::HScrollBar* bar = bridge_of(value)->bar(node_of(value));
    return bar ? atk_range_new(bar->Min(), bar->Max(), nullptr) : nullptr;
}

gdouble get_increment(AtkValue* value) {
    const forms::HScrollBar* bar = bridge_of(value)->bar(node_of(value));
    return bar ? bar->SmallChange() : 0;
}

// As the scroll bar's keys: the value moves, the program hears Change.
void set_value(AtkValue* value, gdouble to) {
    forms::HScrollBar* bar = bridge_of(value)->bar(node_of(value));
    if (!bar || !bar->Enabled() || !std::isfinite(to)) return;
    bar->SetValue(int(std::lround(std::clamp(to, -2147483648.0, 2147483647.0))));
}

// The older calls, for readers that still make them.
void get_current_value(AtkValue* value, GValue* out) {
    gdouble current = 0;
    get_value_and_text(value, &current, nullptr);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, current);
}
void get_limit(AtkValue* value, GValue* out, bool maximum) {
    const forms::HScrollBar* bar = bridge_of(value)->bar(node_of(value));
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, bar ? (maximum ? bar->Max() : bar->Min()) : 0);
}
void get_minimum_value(AtkValue* value, GValue* out) {
    get_limit(value, out, false);
}
void get_maximum_value(AtkValue* value, GValue* out) {
    get_limit(value, out, true);
}
void get_minimum_increment(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, get_increment(value));
}
gboolean set_current_value(AtkValue* value, const GValue* to) {
    if (!G_VALUE_HOLDS_DOUBLE(to) && !G_VALUE_HOLDS_INT(to)) return FALSE;
    set_value(value, G_VALUE_HOLDS_DOUBLE(to) ? g_value_get_double(to) : g_value_get_int(to));
    return TRUE;
}

void value_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkValueIface*>(interface);
    iface->get_value_and_text = get_value_and_text;
    iface->get_range = get_range;
    iface->get_increment = get_increment;
    iface->set_value = set_value;
    iface->get_current_value = get_current_value;
    iface->get_minimum_value = get_minimum_value;
    iface->get_maximum_value = get_maximum_value;
    iface->get_minimum_increment = get_minimum_increment;
    iface->set_current_value = set_current_value;
}

void accessible_class_init(gpointer klass, gpointer) {
    auto* object_class = ATK_OBJECT_CLASS(klass);
    object_class->get_n_children = n_children;
    object_class->ref_child = ref_child;
    object_class->get_index_in_parent = index_in_parent;
    object_class->ref_state_set = ref_state_set;
    object_class->get_attributes = attributes;
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

GType accessible_type() {
    static GType type = 0;
    if (!type) {
        const GTypeInfo info{sizeof(KestavarAccessibleClass), nullptr, nullptr,
                             accessible_class_init, nullptr, nullptr,
                             sizeof(KestavarAccessible), 0, nullptr, nullptr};
        type = g_type_register_static(ATK_TYPE_OBJECT, "KestavarAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo component{component_init,
                                       nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
        const GInterfaceInfo window{window_init, nullptr,
                                    nullptr};
        g_type_add_interface_static(type, ATK_TYPE_WINDOW, &window);
    }
    return type;
}

GType slider_type() {
    static GType type = 0;
    if (!type) {
        const GTypeInfo info{sizeof(KestavarSliderClass), nullptr, nullptr, nullptr, nullptr,
                             nullptr, sizeof(KestavarSlider), 0, nullptr, nullptr};
        type = g_type_register_static(accessible_type(), "KestavarSlider", &info, GTypeFlags(0));
        const GInterfaceInfo value{value_init, nullptr,
                                   nullptr};
        g_type_add_interface_static(type, ATK_TYPE_VALUE, &value);
    }
    return type;
}

// ---- AtkUtil: the root and the toolkit's name ----

AtkObject* g_root = nullptr;

AtkObject* get_root() {
    return g_root;
}
const gchar* toolkit_name() {
    return "Kestavar";
}
const gchar* toolkit_version() {
    return "1";
}

// ATK's own global listeners take "toolkit:type:signal"; the bridge asks for
// the window's events as "window:activate" and so on, which a toolkit answers
// itself: here by a hook on AtkWindow's signal of that name.
guint (*g_atk_add_listener)(GSignalEmissionHook, const gchar*) = nullptr;
void (*g_atk_remove_listener)(guint) = nullptr;
constexpr guint kWindowHookBit = 0x40000000;
std::map<guint, guint>& window_hooks() { // hook id -> its signal
    static std::map<guint, guint> hooks;
    return hooks;
}

guint add_global_event_listener(GSignalEmissionHook listener, const gchar* event_type) {
    const std::string type = event_type ? event_type : "";
    if (!type.starts_with("window:"))
        return g_atk_add_listener ? g_atk_add_listener(listener, event_type) : 0;
    const guint signal = g_signal_lookup(type.substr(7).c_str(), ATK_TYPE_WINDOW);
    if (signal == 0) return 0;
    const gulong hook = g_signal_add_emission_hook(signal, 0, listener, g_strdup(event_type),
                                                   g_free);
    // Numbered apart from ATK's own listeners.
    const guint id = guint(hook) | kWindowHookBit;
    window_hooks()[id] = signal;
    return id;
}

void remove_global_event_listener(guint id) {
    const auto it = window_hooks().find(id);
    if (it == window_hooks().end()) {
        if (g_atk_remove_listener) g_atk_remove_listener(id);
        return;
    }
    g_signal_remove_emission_hook(it->second, it->first & ~kWindowHookBit);
    window_hooks().erase(it);
}

void set_root(Bridge* bridge) {
    g_bridge = bridge;
    g_root = bridge ? bridge->m_application : nullptr;
}

} // namespace

std::unique_ptr<ScreenReaderBridge> ScreenReaderBridge::start(
    forms::Form& form, std::function<Placement()> placement) {
    if (!assistive_technology_on() || !open_libraries()) return nullptr;
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = get_root;
    util->get_toolkit_name = toolkit_name;
    util->get_toolkit_version = toolkit_version;
    if (util->add_global_event_listener != add_global_event_listener) {
        g_atk_add_listener = util->add_global_event_listener;
        g_atk_remove_listener = util->remove_global_event_listener;
        util->add_global_event_listener = add_global_event_listener;
        util->remove_global_event_listener = remove_global_event_listener;
    }
    g_type_default_interface_ref(ATK_TYPE_WINDOW); // its signals, for the hooks above
    // Older ATK has no announcement signal of its own; the bridge listens for
    // one by that name, so it is given one with the same argument (the words).
    g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT)); // its signals exist from here
    if (g_signal_lookup("announcement", ATK_TYPE_OBJECT) == 0)
        g_signal_new("announcement", ATK_TYPE_OBJECT, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                     nullptr, G_TYPE_NONE, 1, G_TYPE_STRING);
    auto bridge = std::make_unique<Bridge>(form, std::move(placement));
    set_root(bridge.get());
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        set_root(nullptr);
        return nullptr;
    }
    forms::SetAccessibilityListener(bridge.get());
    return bridge;
}

} // namespace desktop
