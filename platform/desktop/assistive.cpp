// One question on the session bus, asked with libdbus, which every desktop
// that runs SDL already has loaded: a private connection, one call, closed
// again, so a window without a screen reader keeps nothing open.

#include "platform/desktop/assistive.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace desktop {
namespace {

// The session bus's address, as libdbus would find it, but never by
// launching a bus (libdbus's "autolaunch:", which starts a daemon).
std::string session_bus_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + path;
    }
    return {};
}

// Whether the reply to GetAll holds IsEnabled (unless only the screen
// reader is asked about) or ScreenReaderEnabled true.
bool says_enabled(DBusMessage* reply, bool screen_reader_only) {
    DBusMessageIter properties;
    if (!dbus_message_iter_init(reply, &properties) ||
        dbus_message_iter_get_arg_type(&properties) != DBUS_TYPE_ARRAY)
        return false;
    DBusMessageIter entry;
    dbus_message_iter_recurse(&properties, &entry);
    for (; dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entry)) {
        DBusMessageIter pair, value;
        dbus_message_iter_recurse(&entry, &pair);
        if (dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_STRING) continue;
        const char* name = nullptr;
        dbus_message_iter_get_basic(&pair, &name);
        if (!dbus_message_iter_next(&pair) ||
            dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_VARIANT)
            continue;
        dbus_message_iter_recurse(&pair, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) continue;
        dbus_bool_t on = FALSE;
        dbus_message_iter_get_basic(&value, &on);
        if (on && ((!screen_reader_only && std::strcmp(name, "IsEnabled") == 0) ||
                   std::strcmp(name, "ScreenReaderEnabled") == 0))
            return true;
    }
    return false;
}


bool ask_bus(bool screen_reader_only) {
    const std::string address = session_bus_address();
    if (address.empty()) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    bool on = false;
    if (bus) {
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
        if (dbus_bus_register(bus, &error)) {
            DBusMessage* call =
                dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                             "org.freedesktop.DBus.Properties", "GetAll");
            const char* interface = "org.a11y.Status";
            if (call && dbus_message_append_args(call, DBUS_TYPE_STRING, &interface,
                                                 DBUS_TYPE_INVALID)) {
                // Asked, not started: without the service there is no reader.
                dbus_message_set_auto_start(call, FALSE);
                if (DBusMessage* reply =
                        dbus_connection_send_with_reply_and_block(bus, call, 1000, &error)) {
                    on = says_enabled(reply, screen_reader_only);
                    dbus_message_unref(reply);
                }
            }
            if (call) dbus_message_unref(call);
        }
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
    return on;
}

} // namespace

bool assistive_technology_on() {
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0)
        return false;
    return ask_bus(false);
}

bool screen_reader_on() {
    return ask_bus(true);
}

} // namespace desktop
