// The window for AT-SPI, through ATK and the at-spi2-atk bridge: ATK objects
// answer the screen reader's questions from the toolkit (a control's name and
// words, a scroll bar's range and value, the keyboard focus), and the bridge
// speaks AT-SPI's D-Bus protocol for them. GLib's main context, which carries
// the bridge's bus traffic, is run from the SDL backend's wait.
//
// The objects are the toolkit's list of accessible nodes (accessible.h),
// translated: each node's role, box, words, value and states are read from
// the list when a reader asks, and the list says when an announcement is
// due. Events go to the reader only for what it must say or re-read:
//
//   - an announcement: AT-SPI's Announcement event, which newer Orca speaks
//     and a reader not listening for is never sent, and "showing" on the one
//     notification object, which Orca 43 (Debian 12) speaks with the words it
//     then reads as the notification's name: one event each;
//   - a slider's value: a value change, which a reader says for the slider it
//     is on;
//   - the focus: a focus change on the object that loses it and the one that
//     takes it;
//   - a node's name or description (its help), only when they change (a new
//     language), and nodes that come and go (a menu).
//
// What a picture shows now (the map's point) is part of its description,
// read when it takes the focus and whenever it is asked, but not sent with
// every move: Orca says a changed description of the object it is on
// whole, help and all, and a run of twenty moves kept it talking for
// seconds after the keys stopped. Such words change without an event, so
// their objects say they are transient, which tells a reader not to keep
// a copy of them.
//
// The bridge, and with it ATK, libatspi and GObject, is opened only when a
// screen reader is on (late_library.h): the program does not link them, and
// every call this file makes into them or GLib, the ones GObject's macros
// make included, goes through a function pointer of the same name declared
// below, which hides the library's own declaration inside namespace desktop.
// A call that slipped past the list would not link.

#include "platform/forms/form.h"
#include "platform/desktop/atspi.h"

#include "platform/desktop/assistive.h"
#include "platform/desktop/late_library.h"
#include "platform/forms/accessible.h"
#include "platform/forms/host.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Every function of the four libraries that this file calls.
#define KESTAVAR_ATK_FUNCTIONS(F)                                                                  \
    F(atk_bridge_adaptor_cleanup)                                                                  \
    F(atk_bridge_adaptor_init)                                                                     \
    F(atk_component_get_type)                                                                      \
    F(atk_object_get_type)                                                                         \
    F(atk_object_notify_state_change)                                                              \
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
    F(g_main_context_acquire)                                                                      \
    F(g_main_context_check)                                                                        \
    F(g_main_context_default)                                                                      \
    F(g_main_context_dispatch)                                                                     \
    F(g_main_context_iteration)                                                                    \
    F(g_main_context_prepare)                                                                      \
    F(g_main_context_query)                                                                        \
    F(g_main_context_release)                                                                      \
    F(g_poll)                                                                                      \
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
    F(g_strdup)                                                                                    \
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

// Each name on the list becomes a pointer of exactly the type the library's header declares. It is
// null until open_libraries() has succeeded, so no ATK or GLib call, a macro's hidden one
// included, may run before that.
#define KESTAVAR_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
KESTAVAR_ATK_FUNCTIONS(KESTAVAR_DECLARE_FUNCTION)
#undef KESTAVAR_DECLARE_FUNCTION

// The bridge's library, which needs the other three: opened the first time a
// screen reader is on, and kept. Whether every function was found.
bool open_libraries() {
    // The static local runs the lambda once per process and keeps its answer. A failure is
    // remembered too, so the message is printed once and later starts give up at once without
    // another try.
    static const bool opened = [] {
        // The table comes from the same list as the pointers, so a function added to the list is
        // both declared and looked up, with no second place to keep in step.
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

// What an ATK object stands for: the application, a node of the list (the
// window is node 0), or the notification that says the announcements.
enum class Kind { Application, Node, Notice };

struct Node {
    Bridge* bridge = nullptr;
    Kind kind = Kind::Node;
    forms::AccessibleId id = forms::kWindowNode;
    // The words last handed to ATK, which keeps the pointer until it asks again.
    std::string name, description;
};

AtkRole role_of(forms::AccessibleRole role) {
    switch (role) {
    case forms::AccessibleRole::Window:
        return ATK_ROLE_FRAME;
    case forms::AccessibleRole::Slider:
        return ATK_ROLE_SLIDER;
    case forms::AccessibleRole::Picture:
        return ATK_ROLE_IMAGE_MAP;
    case forms::AccessibleRole::Menu:
        return ATK_ROLE_MENU;
    case forms::AccessibleRole::MenuItem:
        return ATK_ROLE_MENU_ITEM;
    case forms::AccessibleRole::CheckMenuItem:
        return ATK_ROLE_CHECK_MENU_ITEM;
    case forms::AccessibleRole::RadioMenuItem:
        return ATK_ROLE_RADIO_MENU_ITEM;
    }
    return ATK_ROLE_UNKNOWN;
}

} // namespace
} // namespace desktop

// ---- The GObject types: one for every object, one more with a value. ----

extern "C" {

// The ATK object must stay the first member: GObject hands out pointers to the start of the
// instance, and node_of casts them straight to this struct.
struct KestavarAccessible {
    AtkObject parent;
    desktop::Node* node;
};
struct KestavarAccessibleClass {
    AtkObjectClass parent_class;
};
// Adds no data of its own. The separate type exists so that sliders carry the AtkValue interface
// and pictures do not; as the accessible is its first member, node_of works on it as well.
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
void set_root(Bridge* bridge);

// Takes interface pointers such as AtkComponent and AtkValue too, because in GObject an interface
// pointer is the instance pointer itself.
Node* node_of(gpointer object) {
    return reinterpret_cast<KestavarAccessible*>(object)->node;
}

class Bridge final : public ScreenReaderBridge, public forms::AccessibilityListener {
  public:
    Bridge(forms::Form& form, std::function<Placement()> placement)
        : m_form(form), m_placement(std::move(placement)) {
        m_application = make(Kind::Application, forms::kWindowNode, ATK_ROLE_APPLICATION, false,
                             nullptr);
        m_window = make(Kind::Node, forms::kWindowNode, ATK_ROLE_FRAME, false, m_application);
        m_notice = make(Kind::Notice, forms::kWindowNode, ATK_ROLE_NOTIFICATION, false, m_window);
        for (const forms::AccessibleNode& node : forms::accessible_nodes(m_form))
            remember(node);
        m_last_focus = forms::accessible_focus(m_form);
    }
    ~Bridge() override {
        forms::RemoveAccessibilityListener(this);
        atk_bridge_adaptor_cleanup();
        set_root(nullptr);
        for (auto& [id, object] : m_objects)
            g_object_unref(object);
        g_object_unref(m_notice);
        g_object_unref(m_window);
        g_object_unref(m_application);
    }

    // Runs whatever is ready in GLib's default context without blocking, until a pass finds
    // nothing. The settle timeout fires from here as well, so a delayed announcement is said at
    // the first dispatch after its time is up.
    bool dispatch() override {
        bool any = false;
        while (g_main_context_iteration(nullptr, FALSE))
            any = true;
        return any;
    }

    bool wait(int fd, int timeout_ms) override {
        GMainContext* context = g_main_context_default(); // the bridge's
        if (!g_main_context_acquire(context)) {
            GPollFD only{fd, G_IO_IN, 0};
            return g_poll(&only, 1, timeout_ms) > 0;
        }
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        gint bus_timeout = -1;
        std::vector<GPollFD> fds(8);
        gint count = g_main_context_query(context, priority, &bus_timeout, fds.data(),
                                          gint(fds.size()));
        if (count > gint(fds.size())) {
            fds.resize(std::size_t(count));
            count = g_main_context_query(context, priority, &bus_timeout, fds.data(), count);
        }
        fds.resize(std::size_t(count));
        fds.push_back(GPollFD{fd, G_IO_IN, 0});
        int timeout = timeout_ms;
        if (bus_timeout >= 0 && (timeout < 0 || bus_timeout < timeout)) timeout = bus_timeout;
        g_poll(fds.data(), guint(fds.size()), timeout);
        const bool readable = fds.back().revents != 0;
        fds.pop_back();
        const bool due = g_main_context_check(context, priority, fds.data(), count);
        if (due) g_main_context_dispatch(context);
        g_main_context_release(context);
        return readable || due;
    }

    void window_active(bool active) override {
        // Repeated calls with the same value are dropped, so the reader hears one activate or
        // deactivate for each real change.
        if (active == m_active) return;
        m_active = active;
        atk_object_notify_state_change(m_window, ATK_STATE_ACTIVE, active);
        g_signal_emit_by_name(m_window, active ? "activate" : "deactivate");
    }

    // ---- The list, as it changes ----

    void described(forms::AccessibleId id) override {
        const std::optional<forms::AccessibleNode> node = forms::accessible_node(m_form, id);
        AtkObject* object = node ? object_of(id) : nullptr;
        if (!object) return;
        Seen& seen = m_seen[id];
        if (node->name != seen.name) g_object_notify(G_OBJECT(object), "accessible-name");
        if (node->description != seen.description)
            g_object_notify(G_OBJECT(object), "accessible-description");
        const int value = node->value ? node->value->value : 0;
        if (node->value && (node->text != seen.text || value != seen.value))
            g_object_notify(G_OBJECT(object), "accessible-value");
        seen = {node->name, node->description, node->text, value};
    }

    void announced(const std::string& text) override {
        // Newer screen readers hear the Announcement event...
        g_signal_emit_by_name(m_window, "announcement", text.c_str());
        // ...and Orca 43 the notification as it shows, reading its words
        // then. It stays in the window from the first announcement on, with
        // the last words said.
        m_said = text;
        if (!m_notice_shown) {
            m_notice_shown = true;
            g_signal_emit_by_name(m_window, "children-changed::add",
                                  guint(children().size() - 1), m_notice);
        }
        atk_object_notify_state_change(m_notice, ATK_STATE_SHOWING, TRUE);
    }

    void focused(forms::AccessibleId id) override {
        const forms::AccessibleId before = m_last_focus;
        m_last_focus = id;
        if (before == id) return;
        if (AtkObject* object = object_of(before))
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
        if (AtkObject* object = object_of(id))
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    }

    void structure_changed() override {
        // Each node that went is removed from its parent, each new one added.
        std::map<forms::AccessibleId, forms::AccessibleId> now; // id -> parent
        for (const forms::AccessibleNode& node : forms::accessible_nodes(m_form))
            if (node.id != forms::kWindowNode) now[node.id] = node.parent;
        for (auto it = m_objects.begin(); it != m_objects.end();) {
            if (now.count(it->first)) {
                ++it;
                continue;
            }
            AtkObject* gone = it->second;
            atk_object_notify_state_change(gone, ATK_STATE_DEFUNCT, TRUE);
            if (AtkObject* parent = object_of(m_parents[it->first]))
                g_signal_emit_by_name(parent, "children-changed::remove", guint(-1), gone);
            m_parents.erase(it->first);
            m_seen.erase(it->first);
            g_object_unref(gone);
            it = m_objects.erase(it);
        }
        for (const forms::AccessibleNode& node : forms::accessible_nodes(m_form)) {
            if (node.id == forms::kWindowNode || m_objects.count(node.id)) continue;
            AtkObject* object = remember(node);
            if (AtkObject* parent = object_of(node.parent))
                g_signal_emit_by_name(parent, "children-changed::add",
                                      guint(std::max(0, index_in_parent(node_of(object)))),
                                      object);
        }
    }

    // ---- What the objects answer ----

    std::vector<AtkObject*> children_of(Node* node) {
        if (node->kind == Kind::Application) return {m_window};
        if (node->kind != Kind::Node) return {};
        return children_of(node->id);
    }
    std::vector<AtkObject*> children_of(forms::AccessibleId id) {
        std::vector<AtkObject*> out;
        for (const forms::AccessibleNode& child : forms::accessible_nodes(m_form))
            if (child.id != forms::kWindowNode && child.parent == id)
                if (AtkObject* object = object_of(child.id)) out.push_back(object);
        if (id == forms::kWindowNode && m_notice_shown) out.push_back(m_notice);
        return out;
    }
    std::vector<AtkObject*> children() { return children_of(forms::kWindowNode); }

    int index_in_parent(Node* node) {
        if (node->kind == Kind::Application) return -1;
        if (node->kind == Kind::Node && node->id == forms::kWindowNode) return 0;
        const forms::AccessibleId parent =
            node->kind == Kind::Notice ? forms::kWindowNode : m_parents[node->id];
        const std::vector<AtkObject*> siblings = children_of(parent);
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (node_of(siblings[i]) == node) return int(i);
        return -1;
    }

    std::optional<forms::AccessibleNode> node(Node* node) {
        if (node->kind != Kind::Node) return std::nullopt;
        return forms::accessible_node(m_form, node->id);
    }

    std::string name(Node* object) {
        if (object->kind == Kind::Application) return m_form.Caption();
        if (object->kind == Kind::Notice) return m_said;
        const std::optional<forms::AccessibleNode> n = node(object);
        return n ? n->name : std::string();
    }

    // What a picture shows now, then what it is for and its keys; what
    // another node is for.
    std::string description(Node* object) {
        const std::optional<forms::AccessibleNode> n = node(object);
        if (!n) return {};
        if (n->role != forms::AccessibleRole::Picture || n->text.empty()) return n->description;
        return n->description.empty() ? n->text : n->text + ". " + n->description;
    }

    void add_states(Node* object, AtkStateSet* states) {
        const auto showing = [&] {
            atk_state_set_add_state(states, ATK_STATE_VISIBLE);
            atk_state_set_add_state(states, ATK_STATE_SHOWING);
        };
        if (object->kind == Kind::Application) return;
        if (object->kind == Kind::Notice) {
            if (m_notice_shown) showing();
            atk_state_set_add_state(states, ATK_STATE_TRANSIENT);
            return;
        }
        const std::optional<forms::AccessibleNode> n = node(object);
        if (!n) {
            atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
            return;
        }
        showing();
        if (n->enabled) {
            atk_state_set_add_state(states, ATK_STATE_ENABLED);
            atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
        }
        if (n->role == forms::AccessibleRole::Window) {
            if (m_active) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
            return;
        }
        if (n->focusable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        if (n->focused) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
        if (n->role == forms::AccessibleRole::Slider)
            atk_state_set_add_state(states, ATK_STATE_HORIZONTAL);
        if (n->role == forms::AccessibleRole::Picture)
            atk_state_set_add_state(states, ATK_STATE_TRANSIENT);
        if (n->checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
        if (n->has_popup) atk_state_set_add_state(states, ATK_STATE_HAS_POPUP);
        if (n->expanded) atk_state_set_add_state(states, ATK_STATE_EXPANDED);
        if (n->role == forms::AccessibleRole::CheckMenuItem ||
            n->role == forms::AccessibleRole::RadioMenuItem)
            atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    }

    // The object's box on the screen (or in the window), in screen pixels.
    void extents(Node* object, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
        const Placement at = m_placement();
        gfx::IntRect box{0, 0, m_form.width_px(), m_form.height_px()};
        if (object->kind == Kind::Notice) box = {};
        else if (object->kind == Kind::Node) {
            const std::optional<forms::AccessibleNode> n = node(object);
            box = n ? n->box : gfx::IntRect{};
        }
        const bool on_screen = type == ATK_XY_SCREEN;
        *x = box.left * at.scale + (on_screen ? at.x : 0);
        *y = box.top * at.scale + (on_screen ? at.y : 0);
        *width = box.width() * at.scale;
        *height = box.height() * at.scale;
    }

    // Gives the keyboard focus to the node, as Tab would.
    bool grab_focus(Node* object) {
        return object->kind == Kind::Node && forms::focus_accessible(m_form, object->id);
    }

    std::optional<forms::AccessibleRange> range(Node* object) {
        const std::optional<forms::AccessibleNode> n = node(object);
        return n ? n->value : std::nullopt;
    }
    std::string value_words(Node* object) {
        const std::optional<forms::AccessibleNode> n = node(object);
        return n && n->value ? n->text : std::string();
    }
    void set_value(Node* object, double value) {
        if (object->kind == Kind::Node) forms::set_accessible_value(m_form, object->id, value);
    }

  private:
    AtkObject* make(Kind kind, forms::AccessibleId id, AtkRole role, bool with_value,
                    AtkObject* parent) {
        AtkObject* object =
            ATK_OBJECT(g_object_new(with_value ? slider_type() : accessible_type(), nullptr));
        auto* node = new Node;
        node->bridge = this;
        node->kind = kind;
        node->id = id;
        reinterpret_cast<KestavarAccessible*>(object)->node = node;
        atk_object_set_role(object, role);
        if (parent) atk_object_set_parent(object, parent);
        return object;
    }

    // The object for a node of the list, made when first met.
    AtkObject* remember(const forms::AccessibleNode& node) {
        if (node.id == forms::kWindowNode) return m_window;
        auto it = m_objects.find(node.id);
        if (it == m_objects.end()) {
            AtkObject* parent = object_of(node.parent);
            it = m_objects
                     .emplace(node.id, make(Kind::Node, node.id, role_of(node.role),
                                            node.value.has_value(), parent ? parent : m_window))
                     .first;
            m_parents[node.id] = node.parent;
            m_seen[node.id] = {node.name, node.description, node.text,
                               node.value ? node.value->value : 0};
        }
        return it->second;
    }

    AtkObject* object_of(forms::AccessibleId id) {
        if (id == forms::kWindowNode) return m_window;
        const auto it = m_objects.find(id);
        if (it != m_objects.end()) return it->second;
        const std::optional<forms::AccessibleNode> node = forms::accessible_node(m_form, id);
        return node ? remember(*node) : nullptr;
    }

    // What a reader was last told of a node, so that it is told only of changes.
    struct Seen {
        std::string name, description, text;
        int value = 0;
    };

    forms::Form& m_form;
    std::function<Placement()> m_placement;
    AtkObject* m_application = nullptr;
    AtkObject* m_window = nullptr;
    AtkObject* m_notice = nullptr;
    bool m_notice_shown = false;
    std::string m_said; // the last announcement, the notice's name
    std::map<forms::AccessibleId, AtkObject*> m_objects;
    std::map<forms::AccessibleId, forms::AccessibleId> m_parents;
    std::map<forms::AccessibleId, Seen> m_seen;
    forms::AccessibleId m_last_focus = forms::kWindowNode;
    bool m_active = false;

    friend void set_root(Bridge*);
};

Bridge* g_bridge = nullptr;

// An object has no node while g_object_new is still building it, since make() attaches the node
// afterwards; the running bridge stands in then.
Bridge* bridge_of(gpointer object) {
    Node* node = node_of(object);
    return node && node->bridge ? node->bridge : g_bridge;
}

// ---- AtkObject ----

// The words are asked of the list each time: no copy of them goes stale.
const gchar* name(AtkObject* object) {
    Node* node = node_of(object);
    if (!node) return nullptr;
    node->name = bridge_of(object)->name(node);
    return node->name.c_str();
}

const gchar* description(AtkObject* object) {
    Node* node = node_of(object);
    if (!node) return nullptr;
    node->description = bridge_of(object)->description(node);
    return node->description.c_str();
}

// The language of the words, so that a reader picks its voice for them.
const gchar* object_locale(AtkObject*) {
    static std::string kept;
    kept = forms::AccessibleLanguage();
    std::replace(kept.begin(), kept.end(), '-', '_'); // POSIX spells it ru_RU
    return kept.empty() ? nullptr : kept.c_str();
}

gint n_children(AtkObject* object) {
    return gint(bridge_of(object)->children_of(node_of(object)).size());
}

AtkObject* ref_child(AtkObject* object, gint index) {
    const std::vector<AtkObject*> children = bridge_of(object)->children_of(node_of(object));
    if (index < 0 || std::size_t(index) >= children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(children[std::size_t(index)]));
}

gint index_in_parent(AtkObject* object) {
    return bridge_of(object)->index_in_parent(node_of(object));
}

// Does not call AtkObject's own version, so the set holds what add_states puts in and nothing
// more. The caller owns it.
AtkStateSet* ref_state_set(AtkObject* object) {
    AtkStateSet* states = atk_state_set_new();
    bridge_of(object)->add_states(node_of(object), states);
    return states;
}

// A slider's value in words, where browsers put it for Orca.
AtkAttributeSet* attributes(AtkObject* object) {
    const std::string words = bridge_of(object)->value_words(node_of(object));
    if (words.empty()) return nullptr;
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("valuetext");
    attribute->value = g_strdup(words.c_str());
    return g_slist_append(nullptr, attribute);
}

void finalize(GObject* object) {
    delete node_of(object);
    reinterpret_cast<KestavarAccessible*>(object)->node = nullptr;
    // Goes straight to AtkObject's finalize for both types. Taking the parent of the object's own
    // class would, for a slider, lead back to this function and round again.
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

// Entries not set here keep the defaults ATK gives the interface.
void component_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(interface);
    iface->get_extents = get_extents;
    iface->grab_focus = grab_focus;
}

// AtkWindow consists of signals and has no methods to fill in; the objects take it on so that
// activate and deactivate can be emitted on them.
void window_init(gpointer, gpointer) {}

// ---- AtkValue ----

void get_value_and_text(AtkValue* value, gdouble* current, gchar** text) {
    Node* node = node_of(value);
    const std::optional<forms::AccessibleRange> range = bridge_of(value)->range(node);
    *current = range ? range->value : 0;
    if (text) {
        const std::string words = bridge_of(value)->value_words(node);
        *text = words.empty() ? nullptr : g_strdup(words.c_str());
    }
}

AtkRange* get_range(AtkValue* value) {
    const std::optional<forms::AccessibleRange> range = bridge_of(value)->range(node_of(value));
    return range ? atk_range_new(range->min, range->max, nullptr) : nullptr;
}

gdouble get_increment(AtkValue* value) {
    const std::optional<forms::AccessibleRange> range = bridge_of(value)->range(node_of(value));
    return range ? range->small_change : 0;
}

// As the scroll bar's keys: the value moves, the program hears Change.
void set_value(AtkValue* value, gdouble to) {
    bridge_of(value)->set_value(node_of(value), to);
}

// The older calls, for readers that still make them.
void get_current_value(AtkValue* value, GValue* out) {
    gdouble current = 0;
    get_value_and_text(value, &current, nullptr);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, current);
}
void get_limit(AtkValue* value, GValue* out, bool maximum) {
    const std::optional<forms::AccessibleRange> range = bridge_of(value)->range(node_of(value));
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, range ? (maximum ? range->max : range->min) : 0);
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

// Fills both generations of the interface. The older entries go through the newer ones or read the
// same bar, so both give the same numbers.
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
    object_class->get_name = name;
    object_class->get_description = description;
    object_class->get_object_locale = object_locale;
    object_class->get_n_children = n_children;
    object_class->ref_child = ref_child;
    object_class->get_index_in_parent = index_in_parent;
    object_class->ref_state_set = ref_state_set;
    object_class->get_attributes = attributes;
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

GType accessible_type() {
    static GType type = 0;
    // GObject allows a type name to be registered once per process, so the type is kept and shared
    // by any later bridge.
    if (!type) {
        const GTypeInfo info{sizeof(KestavarAccessibleClass), nullptr, nullptr,
                             accessible_class_init, nullptr, nullptr,
                             sizeof(KestavarAccessible), 0, nullptr, nullptr};
        type = g_type_register_static(ATK_TYPE_OBJECT, "KestavarAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo component{component_init,
                                       nullptr, nullptr};
        // The interfaces are added right after registration, before a first object can set up the
        // class.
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
        // Derived from the accessible type, so a slider answers all the questions above and the
        // AtkValue ones besides.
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
    // The prefix is seven characters long, so "window:activate" is looked up as the signal
    // "activate". Every other kind goes to ATK's own adder, and an unknown window signal gives 0,
    // for no listener.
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
        // An id not found among the window hooks is handed to ATK's own remover, the counterpart
        // of its adder.
        if (g_atk_remove_listener) g_atk_remove_listener(id);
        return;
    }
    g_signal_remove_emission_hook(it->second, it->first & ~kWindowHookBit);
    window_hooks().erase(it);
}

// Sets both globals together, so get_root and bridge_of speak of the same bridge. The root is
// borrowed; the bridge owns it and must clear it here before releasing it.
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
    forms::AddAccessibilityListener(bridge.get());
    return bridge;
}

} // namespace desktop
