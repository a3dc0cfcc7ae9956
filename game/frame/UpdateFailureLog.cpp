/*
 * Turns the exception being handled into log text for the update passes. Both reporters go through
 * Current, which rethrows to recover the message and type, so they work only inside a catch block;
 * elsewhere the bare throw ends the program.
 */
#include "game/frame/UpdateFailureLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"

namespace UpdateSys::Detail {

namespace {

struct Caught {
    std::string message;
    std::string type;
};

// Reads the exception being handled; anything that is not a std::exception has no message.
Caught Current() {
    try {
        throw;
    } catch (const std::exception& e) {
        return {e.what(), TypeText(typeid(e))};
    } catch (...) {
        return {"unknown exception", "unknown"};
    }
}

}  // namespace

std::string TypeText(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. A nonzero status
    // falls back to the mangled name.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogUnhandled(std::string_view prefix, const Culprit& culprit) {
    Caught c = Current();
    std::string text(prefix);
    text += "Unhandled ex:: " + c.message + " Stack: " + c.type + " in " + culprit.text;
    Engine::Log::Error(text);
}

void LogFrameUpdateFailure(const Culprit& culprit) {
    Caught c = Current();
    Engine::Log::Error("[Update] " + culprit.text + " caused an exception: " + c.message, culprit.object);
    try {
        throw;
    } catch (const std::exception& e) {
        // The second rethrow gives the logger the original exception object; a thrown int arrives
        // below as a runtime_error saying "unknown exception".
        Engine::Log::Exception(e, culprit.object);
    } catch (...) {
        Engine::Log::Exception(std::runtime_error(c.message), culprit.object);
    }
}

}  // namespace UpdateSys::Detail
