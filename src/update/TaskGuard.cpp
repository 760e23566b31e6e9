#include "update/TaskGuard.h"

#include <exception>

namespace hall::update {

engine::Task Guarded(engine::Task steps, std::function<void(const std::string& error)> fail) {
    bool threw = false;
    std::string error;
    try {
        co_await std::move(steps);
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
