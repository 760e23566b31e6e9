/*
 * Turns the command line into one action and its exit code: version, help and the Lua API output
 * each return early, and otherwise the shell application runs.
 */
#include <iostream>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/CommandLine.h"
#include "app/LuaApi.h"
#include "app/ShellApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = hall::app::ParseCommandLine(args, error);
    if (!line) {
        std::cerr << "hallshell: " << error << "\ntry 'hallshell --help'\n";
        return 2;
    }
    if (line->version) {
        std::cout << "hallshell " << hall::BuildVersion() << " (commit " << hall::BuildCommit() << ")\n";
        return 0;
    }
    if (line->help) {
        std::cout << hall::app::Usage();
        return 0;
    }
    // When several of these are set, version wins over help and help over this; ApplyDefaults runs
    // just ahead of a real start.
    if (line->luaApiFormat) return hall::app::WriteLuaApi(*line->luaApiFormat, line->luaApiFile);
    hall::app::ApplyDefaults(*line);
    return hall::app::ShellApp(*line).Run();
}
