/*
 * Turns a mangled type name into a readable one and throws it in a MissingReference.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace islet {

void ThrowMissingReference(const char* mangledTypeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status),
                                                    std::free);
    // The mangled name stands in when demangling fails; otherwise islet::Transform, for example,
    // is shortened to Transform.
    std::string name = status == 0 && readable ? readable.get() : mangledTypeName;
    if (name.rfind("islet::", 0) == 0) name.erase(0, 7);
    throw MissingReference("reached through an absent reference to " + name);
}

}  // namespace islet
