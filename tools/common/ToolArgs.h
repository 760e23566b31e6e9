#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hall::tools {

// The arguments of one tool command ("hallpack package"): options with a value (given as
// "--opt value" or "--opt=value"), flags, "-h"/"--help" and the positional arguments. A bad
// argument is reported on standard error as one short line and a pointer to the command's
// help, never the whole help text.
class ToolArgs {
  public:
    // Reads an option's value; false and `error` ("needs a port 0..65535") when it is bad.
    using Setter = std::function<bool(const std::string& value, std::string& error)>;

    explicit ToolArgs(std::string command) : m_command(std::move(command)) {}

    ToolArgs& Value(std::string name, Setter set);
    ToolArgs& Text(std::string name, std::string& out);
    ToolArgs& Flag(std::string name, bool& out);
    // A whole number low..high; a bad one is reported as "needs <what>".
    template <class T>
    ToolArgs& Whole(std::string name, T& out, long low, long high, std::string what) {
        return Value(std::move(name), [&out, low, high, what](const std::string& value, std::string& error) {
            long n = 0;
            if (!ReadLong(value, low, high, n)) {
                error = "needs " + what;
                return false;
            }
            out = static_cast<T>(n);
            return true;
        });
    }

    // Positional arguments go to `positional`. Returns the exit code when the command is done
    // already: 0 after printing `usage` for --help, 2 after reporting a bad argument.
    std::optional<int> Parse(const std::vector<std::string>& args, std::vector<std::string>& positional,
                             const char* usage) const;

    // Reports a bad argument; returns the exit code for it (2).
    int Fail(const std::string& message) const;

    // Plain readers for setters.
    static bool ReadLong(const std::string& text, long low, long high, long& out);
    static bool ReadDouble(const std::string& text, double low, double& out);

  private:
    struct Option {
        std::string name;
        bool takesValue;
        Setter set;
    };
    const Option* Find(const std::string& name) const;

    std::string m_command;
    std::vector<Option> m_options;
};

}  // namespace hall::tools
