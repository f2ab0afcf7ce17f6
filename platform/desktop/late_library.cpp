#include "platform/desktop/late_library.h"

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace desktop {

bool open_late_library(const char* soname, std::span<const LateCall> calls, std::string* why) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (why) why->assign(dlerror());
        return false;
    }
    std::vector<void*> found;
    found.reserve(calls.size());
    for (const LateCall& call : calls) {
        void* function = dlsym(library, call.name);
        if (!function) {
            if (why) *why = std::string(soname) + " has no " + call.name;
            dlclose(library);
            return false;
        }
        found.push_back(function);
    }
    // A function pointer has the size and representation of a data pointer
    // on every system with dlsym.
    for (std::size_t i = 0; i < calls.size(); ++i)
        std::memcpy(calls[i].pointer, &found[i], sizeof(void*));
    return true;
}

} // namespace desktop
