/*
 * Parses one command's arguments against options registered beforehand. Value, Text and Flag add
 * to m_options and return the object so that calls can be chained; Parse then goes through the
 * arguments once, looks options up with Find and runs their setters. The setters from Text and
 * Flag write through references, so the caller's variables must still exist when Parse runs. Parse
 * stops at the first bad argument, and the options before it have already been stored.
 */
#include "common/ToolArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace hall::tools {

ToolArgs& ToolArgs::Value(std::string name, Setter set) {
    m_options.push_back({std::move(name), true, std::move(set)});
    return *this;
}

ToolArgs& ToolArgs::Text(std::string name, std::string& out) {
    return Value(std::move(name), [&out](const std::string& value, std::string&) {
        out = value;
        return true;
    });
}

ToolArgs& ToolArgs::Flag(std::string name, bool& out) {
    // With takesValue false, Parse passes an empty value, which this setter ignores.
    m_options.push_back({std::move(name), false, [&out](const std::string&, std::string&) {
                             out = true;
                             return true;
                         }});
    return *this;
}

const ToolArgs::Option* ToolArgs::Find(const std::string& name) const {
    // The first match wins, so a second option of the same name would not be reached.
    for (const Option& option : m_options)
        if (option.name == name) return &option;
    return nullptr;
}

int ToolArgs::Fail(const std::string& message) const {
    std::cerr << m_command << ": " << message << "\ntry '" << m_command << " --help'\n";
    return 2;
}

std::optional<int> ToolArgs::Parse(const std::vector<std::string>& args, std::vector<std::string>& positional,
                                   const char* usage) const {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::cout << usage;
            return 0;
        }
        // Only long options are split at "=": "--port=80" looks up "--port", while "-p=80" is
        // looked up whole.
        size_t eq = arg.find('=');
        std::string name = arg.starts_with("--") ? arg.substr(0, eq) : arg;
        const Option* option = Find(name);
        if (!option) {
            return Fail("unknown option '" + name + "'");
        }
        std::string value;
        if (!option->takesValue) {
            if (eq != std::string::npos && arg.starts_with("--")) {
                return Fail("option " + name + " takes no value");
            }
        } else if (eq != std::string::npos && arg.starts_with("--")) {
            // Only the first "=" splits, so "--x=a=b" gives "a=b", and "--x=" gives an empty
            // value, not a missing one.
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--low -5" works.
            value = args[++i];
        } else {
            return Fail("option " + name + " needs a value");
        }
        std::string error;
        if (!option->set(value, error)) {
            return Fail(name + " " + error + " (got '" + value + "')");
        }
    }
    return std::nullopt;
}

bool ToolArgs::ReadLong(const std::string& text, long low, long high, long& out) {
    // strtol reads an empty text as 0 and stops at its end, which would pass the checks below.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success. `out` is written only after
    // all checks pass.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

bool ToolArgs::ReadDouble(const std::string& text, double low, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", and a NaN would pass the comparison with `low`.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < low) return false;
    out = value;
    return true;
}

}  // namespace hall::tools
