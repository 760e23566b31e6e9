#pragma once

#include <stdexcept>
#include <string>

namespace hall::engine {

// An error raised by a script, carrying its traceback. The frame loop logs it as an error of
// the callback that raised it (message and traceback) and goes on with the next callback.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& message, std::string traceback)
        : std::runtime_error(message), m_traceback(std::move(traceback)) {}
    const std::string& Traceback() const { return m_traceback; }

  private:
    std::string m_traceback;
};

}  // namespace hall::engine
