/*
 * Turns the shell's arguments into a CommandLine in two passes: the first splits "--opt=value"
 * into two arguments, the second walks the list, checks each value and stores it. The first bad
 * argument ends the parse with a message in the error string and an empty result. Folders that
 * were not given stay empty after parsing; ApplyDefaults fills them in a separate step, so it
 * belongs after ParseCommandLine. Usage runs the same step on a blank CommandLine, which keeps the
 * defaults shown in the help equal to those really used.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace hall::app {

namespace {

// Accepts the text only when strtol consumes it to the end: "12" gives 12, "12x" stops at the x
// and fails. On failure the output keeps its old value. Leading white space and a sign pass, as
// strtol allows them, so callers check the range themselves.
bool ParseLong(const std::string& text, long& out) {
    // Without this an empty text would pass as 0, because strtol would leave the end pointer on
    // the terminating null.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number fail.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// The same scheme as ParseLong, with strtod: "1.5e2" gives 150, while "1e400" overflows, sets
// errno and is refused.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// Splits at the first '=', so the value may hold more of them: "a=b=c" gives key "a" and value
// "b=c". "a=" gives an empty value; "=b" is refused because a key is required. Both outputs are
// left alone on failure.
bool SplitPair(const std::string& text, std::string& key, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// HOST or HOST:PORT, with a port of 1..65535.
bool IsHostAddress(const std::string& text) {
    if (text.empty() || text.find_first_of("/?#@ ") != std::string::npos) return false;
    auto colon = text.rfind(':');
    // With no colon the whole text is the host. A text starting with '[' is a bracketed IPv6
    // literal, whose inner colons must not be taken for the one before a port, so it is accepted
    // without a port check.
    if (colon == std::string::npos || text.front() == '[') return text.front() != ':';
    long port = 0;
    return colon > 0 && ParseLong(text.substr(colon + 1), port) && port >= 1 && port <= 65535;
}

// WIDTHxHEIGHT, each 1..16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x720" gives 1280 and 720. In "1280x720x2" the second part is
    // "720x2", which ParseLong refuses.
    auto x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h))
        return false;
    // Checked while the values are still long, so the casts to int below can't lose anything. The
    // outputs are written after all checks, so a refused size leaves the caller's values as they
    // were.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A variable that is set but empty counts as unset. Otherwise an empty XDG_DATA_HOME would put the
// data folder directly under the root.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

}  // namespace

std::string Usage() {
    // The paths in the help are worked out from the current environment, so users see their own
    // folders. The content folder has a default only when the build defines one; without it the
    // "(default: ...)" part is dropped.
    CommandLine defaults;
    ApplyDefaults(defaults);
    return "usage: hallshell [options]\n"
           "\n"
           "Runs the game hall shell: start-up, first-run unpack, hot update, the Lua scripts.\n"
           "\n"
           "options:\n"
           "  --content DIR        package content folder (read-only): the OUT of 'hallpack package',\n"
           "                       holding android/files.txt" +
           (defaults.contentDir.empty() ? std::string() : " (default: " + defaults.contentDir + ")") +
           "\n"
           "  --data DIR           writable data directory (created when missing; default:\n"
           "                       " +
           defaults.dataDir +
           ")\n"
           "  --prefs FILE         persistent settings file (SQLite; default:\n"
           "                       " +
           defaults.prefsFile +
           ")\n"
           "  --frames N           run N frames, then quit\n"
           "  --seconds S          run S seconds of game time, then quit\n"
           "  --until-login        quit as soon as the login scene is open (start-up timing)\n"
           "  --virtual-time       step a virtual clock at the frame rate, without sleeping\n"
           "  --debug              switch the shell's own log lines on\n"
           "  --log-level LEVEL    error, warning, info (default) or debug: the least severe lines\n"
           "                       written (the shell's own lines need --debug as well)\n"
           "  --log-file FILE      append the log lines to FILE too, with date and time\n"
           "  --dev DIR            development mode: run the source tree DIR (lua/, bundles/, files/,\n"
           "                       as hallpack reads it) without packing and without update\n"
           "  --watch              with --dev: restart the scripts when a script, bundle source or\n"
           "                       file of the tree changes\n"
           "  --strict             end the run at the first Lua error, with exit code 5\n"
           "  --engine-data DIR    the engine's own data folder\n"
           "  --pref KEY=VALUE     write a persistent string setting before start-up (repeatable)\n"
           "  --pref-int KEY=N     write a persistent integer setting before start-up (repeatable)\n"
           "  --web-url URL        the update service's URL, ending in \"?\" (default: the local one)\n"
           "  --master-address HOST[:PORT]  the master content host that replaces the content\n"
           "                       network's host when it fails\n"
           "  --ca-file FILE       check HTTPS peers against the certificate authorities in FILE\n"
           "                       (PEM) instead of the system's; peers and host names are\n"
           "                       always checked\n"
           "  --window             open a window (exit code 2 when there is no display)\n"
           "  --headless           no window, even when a display is available\n"
           "                       (without either: a window when DISPLAY or WAYLAND_DISPLAY is set)\n"
           "  --window-size WxH    the window's size in pixels (default 1280x720)\n"
           "  --fullscreen         the window covers the screen\n"
           "  --mute               no sound (master volume 0)\n"
           "  --screenshot FILE    write a PNG of the login scene as drawn (of the last frame when\n"
           "                       the run ends before it opens); headless runs draw off-screen\n"
           "  --screenshot-delay S take the screenshot S seconds of game time after the login scene\n"
           "                       opens (default 0; panels opening on it show up)\n"
           "  --lua-api FORMAT [FILE]  write the scripts' API reference (markdown or luals, the\n"
           "                       language-server annotations) to FILE or standard output\n"
           "  -h, --help           show this help\n"
           "  --version            show the version and the commit it was built from\n"
           "An option's value may also follow it after \"=\" (--data=DIR). The default folders\n"
           "follow XDG_DATA_HOME and XDG_CONFIG_HOME.\n"
           "\n"
           "Progress: every scene that opens is reported with the time since the start; the\n"
           "loading scene's progress is a live line on a terminal, a line per stage otherwise.\n"
           "--debug also shows the scripts' log lines. The sample's scripts read the settings\n"
           "HallServer (HOST:PORT of the hall server), HallUser, HallPassword (test accounts\n"
           "only: settings are stored in the clear) and SessionSeconds.\n"
           "\n"
           "Exit codes (every code but 0 comes with one line on standard error saying why):\n"
           "  0  the run ended as asked\n"
           "  2  bad arguments, or an unusable data directory, log file or --dev tree\n"
           "  3  the content folder is missing or is not a package\n"
           "  4  the login scene never opened because a start-up stage failed (or --until-login\n"
           "     ran out of frames or seconds first)\n"
           "  5  errors in the scripts or their callbacks during the run (with --strict: the\n"
           "     first Lua error ends the run)\n"
           "  6  the screenshot (--screenshot) could not be written\n"
           "  N  a script's Application.Quit(N) (the sample: 1 when its session failed)\n"
           "\n"
           "example: hallshell --content pkg --data data --prefs prefs.sqlite \\\n"
           "           --pref ClientState=true --web-url http://127.0.0.1:8080/service/sync/resversion? \\\n"
           "           --master-address 127.0.0.1:8081 --pref HallServer=127.0.0.1:9000 --debug\n";
}

namespace {

// The options that take a value; "--opt=value" is read as "--opt value" for these.
bool TakesValue(const std::string& option) {
    // Has to agree with the branches of ParseCommandLine that read a value. An option with such a
    // branch but no entry here would still work as "--opt value", while "--opt=value" would be
    // refused with "takes no value".
    static const char* const kWithValue[] = {
        "--content",          "--data",           "--prefs",       "--engine-data",
        "--frames",           "--seconds",        "--pref",        "--pref-int",
        "--web-url",          "--master-address", "--window-size", "--screenshot",
        "--screenshot-delay", "--log-level",      "--log-file",    "--dev",
        "--ca-file"};
    for (const char* name : kWithValue)
        if (option == name) return true;
    // Its optional second value, the file, can't be joined on with '='; it follows as its own
    // argument, as in "--lua-api=luals api.lua".
    return option == "--lua-api";
}

}  // namespace

// Expects the arguments without the program name, which would be refused as an unknown option.
// When an option with a single value is repeated the last one counts, while --pref and --pref-int
// collect all of theirs.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& given, std::string& error) {
    std::vector<std::string> args;
    for (const std::string& arg : given) {
        size_t eq = arg.find('=');
        // Splitting is limited to arguments that start with "--", so the "ClientState=true" that
        // follows a separate --pref stays whole.
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos) {
            args.push_back(arg);
            continue;
        }
        std::string option = arg.substr(0, eq);
        // Refuses "--debug=1" instead of dropping the value. An unknown option written with '='
        // ends here too, with the same message.
        if (!TakesValue(option)) {
            error = "option " + option + " takes no value";
            return std::nullopt;
        }
        args.push_back(option);
        // Everything after the first '=' is the value: "--pref=ClientState=true" becomes "--pref"
        // and "ClientState=true", and a URL keeps the '=' in its query. "--data=" passes on an
        // empty value, not a missing one.
        args.push_back(arg.substr(eq + 1));
    }
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so the loop's own ++i then lands on the next option. The
        // reference arg still names the option in later messages, since args doesn't change during
        // this loop. The value is taken whatever it looks like, so the -1 in "--seconds -1" gets
        // as far as the range check.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "-h" || arg == "--help") {
            // Just sets a flag and parsing goes on, so a bad argument after --help still fails the
            // whole parse. The caller acts on the flag.
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--content") {
            if (!value(line.contentDir)) return std::nullopt;
        } else if (arg == "--data") {
            if (!value(line.dataDir)) return std::nullopt;
        } else if (arg == "--prefs") {
            if (!value(line.prefsFile)) return std::nullopt;
        } else if (arg == "--engine-data") {
            if (!value(line.engineDataDir)) return std::nullopt;
        } else if (arg == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // Zero is accepted and differs from leaving the option out: the optional then holds 0
            // instead of being empty.
            if (!ParseLong(v, n) || n < 0) {
                error = "--frames needs a whole number of frames (got '" + v + "')";
                return std::nullopt;
            }
            line.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) {
                error = "--seconds needs a number of seconds (got '" + v + "')";
                return std::nullopt;
            }
            line.seconds = s;
        } else if (arg == "--screenshot-delay") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) {
                error = "--screenshot-delay needs a number of seconds (got '" + v + "')";
                return std::nullopt;
            }
            line.screenshotDelay = s;
        } else if (arg == "--lua-api") {
            if (!value(v)) return std::nullopt;
            if (v != "markdown" && v != "luals") {
                error = "--lua-api needs markdown or luals (got '" + v + "')";
                return std::nullopt;
            }
            line.luaApiFormat = v;
            // The file is optional, so the next argument is taken for it unless it starts with
            // '-'. "--lua-api luals api.lua" writes to api.lua; in "--lua-api luals --debug" the
            // file stays empty, which stands for standard output, and --debug is read as an
            // option. After value() i is at the format, so i + 1 is the argument behind it.
            if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) line.luaApiFile = args[++i];
        } else if (arg == "--virtual-time") {
            line.virtualTime = true;
        } else if (arg == "--until-login") {
            line.untilLogin = true;
        } else if (arg == "--debug") {
            line.debug = true;
        } else if (arg == "--log-level") {
            if (!value(v)) return std::nullopt;
            auto level = engine::ParseLogLevel(v);
            if (!level) {
                error = "--log-level needs error, warning, info or debug (got '" + v + "')";
                return std::nullopt;
            }
            line.logLevel = *level;
        } else if (arg == "--log-file") {
            if (!value(line.logFile)) return std::nullopt;
        } else if (arg == "--pref") {
            std::string key, text;
            if (!value(v)) return std::nullopt;
            if (!SplitPair(v, key, text)) {
                error = "--pref needs KEY=VALUE (got '" + v + "')";
                return std::nullopt;
            }
            // Pairs keep the order of the command line, and a key given twice stays in the list
            // twice.
            line.stringPrefs.emplace_back(key, text);
        } else if (arg == "--pref-int") {
            std::string key, text;
            long n = 0;
            if (!value(v)) return std::nullopt;
            // The order matters: text is filled by SplitPair and n by ParseLong before the range
            // is tested. Where long has 64 bits, 2147483648 parses but is refused here, before the
            // cast to int would change it. "KEY=" fails in ParseLong, though --pref accepts it.
            if (!SplitPair(v, key, text) || !ParseLong(text, n) || n < INT32_MIN || n > INT32_MAX) {
                error = "--pref-int needs KEY=N with a 32-bit integer N (got '" + v + "')";
                return std::nullopt;
            }
            line.intPrefs.emplace_back(key, static_cast<int>(n));
        } else if (arg == "--web-url") {
            if (!value(v)) return std::nullopt;
            if (!(v.starts_with("http://") || v.starts_with("https://")) || v.size() <= 8) {
                error = "--web-url needs an http:// or https:// URL (got '" + v + "')";
                return std::nullopt;
            }
            line.webUrl = v;
        } else if (arg == "--master-address") {
            if (!value(v)) return std::nullopt;
            if (!IsHostAddress(v)) {
                error = "--master-address needs HOST or HOST:PORT (got '" + v + "')";
                return std::nullopt;
            }
            line.masterAddress = v;
        } else if (arg == "--ca-file") {
            if (!value(v)) return std::nullopt;
            std::error_code ec;
            // The overload with an error code reports a missing or unreadable path as false
            // instead of throwing, so the user gets the message below.
            if (!std::filesystem::is_regular_file(v, ec)) {
                error = "--ca-file needs a PEM file of certificate authorities (got '" + v + "')";
                return std::nullopt;
            }
            // Made absolute now, so a later change of the working directory can't point it at
            // another file. Given in /srv, "./certs/../ca.pem" becomes "/srv/ca.pem"; the ".." is
            // folded in the text alone, without following links.
            line.caFile = std::filesystem::absolute(v, ec).lexically_normal().string();
        } else if (arg == "--window" || arg == "--headless") {
            auto wanted = arg == "--window" ? CommandLine::Display::Window : CommandLine::Display::Headless;
            // Automatic means that neither option has been seen yet. Giving the same one twice is
            // fine; the opposite one is refused in either order.
            if (line.display != CommandLine::Display::Automatic && line.display != wanted) {
                error = "--window and --headless exclude each other";
                return std::nullopt;
            }
            line.display = wanted;
        } else if (arg == "--window-size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, line.windowWidth, line.windowHeight)) {
                error = "--window-size needs WIDTHxHEIGHT, each 1..16384 (got '" + v + "')";
                return std::nullopt;
            }
        } else if (arg == "--fullscreen") {
            line.fullscreen = true;
        } else if (arg == "--mute") {
            line.mute = true;
        } else if (arg == "--screenshot") {
            if (!value(line.screenshot)) return std::nullopt;
            // "--screenshot=" arrives as an empty value. An empty name means that no screenshot
            // was asked for, so storing it would drop the request without a word.
            if (line.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
        } else if (arg == "--dev" || arg == "--watch" || arg == "--strict") {
            // The development loop.
            if (arg == "--dev" && !value(line.devTree)) return std::nullopt;
            // An empty devTree means no development mode, so "--dev=" has to be refused here, or
            // the run would quietly go on without the tree.
            if (arg == "--dev" && line.devTree.empty()) {
                error = "--dev needs the folder of a source tree";
                return std::nullopt;
            }
            if (arg == "--watch") line.watch = true;
            if (arg == "--strict") line.strict = true;
        } else {
            // Also reached by a stray word that belongs to no option, since there are no
            // positional arguments.
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop so that --watch may stand before or after --dev.
    if (line.watch && line.devTree.empty()) {
        error = "--watch needs --dev DIR";
        return std::nullopt;
    }
    return line;
}

// Fills empty fields only, so values from the command line stay and a second call changes nothing.
void ApplyDefaults(CommandLine& line) {
    // Without HOME the defaults hang below the working directory, as
    // "./.local/share/hallshell/data".
    std::string home = EnvOr("HOME", ".");
    if (line.dataDir.empty())
        line.dataDir = EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/hallshell/data";
    // With HOME=/home/u and no XDG_CONFIG_HOME this gives /home/u/.config/hallshell/prefs.sqlite;
    // with XDG_CONFIG_HOME=/cfg it gives /cfg/hallshell/prefs.sqlite.
    if (line.prefsFile.empty())
        line.prefsFile = EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/hallshell/prefs.sqlite";
#ifdef HALL_DEFAULT_CONTENT_DIR
    // Fixed when the program is built. In a build without the macro contentDir stays empty unless
    // --content is given.
    if (line.contentDir.empty()) line.contentDir = HALL_DEFAULT_CONTENT_DIR;
#endif
}

}  // namespace hall::app
