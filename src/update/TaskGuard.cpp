#include "update/TaskGuard.h"

#include <exception>

#include "engine/ScriptError.h"

namespace hall::update {

engine::Task Guarded(engine::Task steps, std::function<void(const std::string& error)> fail) {
    bool threw = false;
    std::string error;
    try {
        co_await std::move(steps);
    } catch (const engine::ScriptError&) {
        // A script's error raised by what the flow started on its completion (the scripts'
        // start after the unpack, an install's success message) belongs to the scripts: it
        // reaches the engine's callback error report, and the flow's own step succeeded.
        throw;
    } catch (const std::exception& e) {
        threw = true;
        error = e.what();
    } catch (...) {
        threw = true;
        error = "an exception that is not a std::exception";
    }
    if (threw) fail(error);
}

}  // namespace hall::update
