/*
 * Picks the command from the first argument and passes the rest to it; `game` is run here and
 * `update` in UpdateCommand(). Game() starts the room server before the hall server, because the
 * hall's options need the room's real port, and then prints both ports and waits. A missing or
 * unknown command exits with 2, a server that fails to start with 1.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>
#include "BuildInfo.h"

#include "common/ToolArgs.h"
#include "halldev/GameServer.h"
#include "halldev/RunUntilStopped.h"
#include "halldev/UpdateServer.h"

namespace {

const char* kUsage =
    "usage: halldev COMMAND [OPTIONS]\n"
    "\n"
    "The local peers of the shell, on loopback only.\n"
    "\n"
    "commands:\n"
    "  game     hall and room game servers\n"
    "  update   update service, content network and master content host\n"
    "\n"
    "halldev COMMAND --help shows a command's options; halldev --version the version and the\n"
    "commit it was built from.\n";

const char* kGameUsage =
    "usage: halldev game [--hall-port P] [--room-port Q] [--fault MODE] [--seconds S] [--no-ipv6]\n"
    "\n"
    "The hall and room game servers on 127.0.0.1 (and [::1]); the chosen ports are printed as\n"
    "\"hall-port P\" and \"room-port Q\".\n"
    "\n"
    "options:\n"
    "  --hall-port P      hall server port (0: pick a free one; default 0)\n"
    "  --room-port Q      room server port (0: pick a free one; default 0)\n"
    "  --fault MODE       misbehave on every connection: none, close-after:N, garbage, split,\n"
    "                     burst:N, bad-check, silent, half-open (default none)\n"
    "  --seconds S        stop after S seconds (default: run until SIGINT/SIGTERM)\n"
    "  --no-ipv6          listen on 127.0.0.1 only\n";

// Fills two option sets from one command line, then keeps both servers on the stack, so they live
// until the final counts have been printed.
int Game(const std::vector<std::string>& args) {
    // The variable `hall` has the same name as the namespace. `hall::` still finds the namespace
    // below, because lookup before "::" ignores variables.
    hall::dev::GameServer::Options hall, room;
    hall.role = hall::dev::GameServer::Role::Hall;
    room.role = hall::dev::GameServer::Role::Room;
    // A negative value means no time limit, which is what leaving out --seconds gives.
    double seconds = -1;
    bool noIpv6 = false;
    hall::tools::ToolArgs parser("halldev game");
    parser.Whole("--hall-port", hall.port, 0, 65535, "a port 0..65535")
        .Whole("--room-port", room.port, 0, 65535, "a port 0..65535")
        .Value("--fault",
               [&](const std::string& v, std::string& error) {
                   auto mode = hall::dev::FaultMode::Parse(v);
                   if (!mode) {
                       error = "needs a fault mode that --help lists";
                       return false;
                   }
                   // Both servers get the same mode. Each call replaces the mode set before, while
                   // `halldev update` collects its faults in a list.
                   hall.fault = room.fault = *mode;
                   return true;
               })
        .Value("--seconds",
               [&seconds](const std::string& v, std::string& error) {
                   if (hall::tools::ToolArgs::ReadDouble(v, 0, seconds)) return true;
                   error = "needs a number";
                   return false;
               })
        .Flag("--no-ipv6", noIpv6);
    std::vector<std::string> extra;
    // A value ends the run with that exit code; an empty result means the options were read.
    if (auto done = parser.Parse(args, extra, kGameUsage)) return *done;
    if (!extra.empty()) return parser.Fail("unknown argument '" + extra[0] + "'");
    // Without the flag the options keep their own ipv6 default.
    if (noIpv6) hall.ipv6 = room.ipv6 = false;
    hall::dev::GameServer roomServer(room);
    std::string error;
    if (!roomServer.Start(error)) {
        std::cerr << "halldev game: room server: " << error << "\n";
        return 1;
    }
    // With --room-port 0 the real port is known only now. It has to be in the options before the
    // hall server is built from them.
    hall.roomPort = roomServer.Port();
    hall::dev::GameServer hallServer(hall);
    if (!hallServer.Start(error)) {
        std::cerr << "halldev game: hall server: " << error << "\n";
        return 1;
    }
    // Tools and tests read these two lines to find the ports.
    std::cout << "hall-port " << hallServer.Port() << "\n"
              << "room-port " << roomServer.Port() << std::endl;
    // This goes to standard error, which keeps standard output down to the two lines that programs
    // parse.
    std::cerr << "halldev game: hall server on 127.0.0.1:" << hallServer.Port()
              << (hallServer.ListensOnIpv6() ? " and [::1]" : "")
              << ", room server on 127.0.0.1:" << roomServer.Port() << ", fault mode " << hall.fault.Name()
              << "\n";
    hall::dev::RunUntilStopped(seconds);
    // Stops in the reverse order of the start, the hall that was given the room's port first.
    hallServer.Stop();
    roomServer.Stop();
    std::cerr << "halldev game: stopped after " << hallServer.Connections() << " hall and "
              << roomServer.Connections() << " room connection(s)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << kUsage;
        // The same text serves both cases, but a call without a command counts as a usage error
        // and a request for help as success.
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "halldev " << hall::BuildVersion() << " (commit " << hall::BuildCommit() << ")\n";
        return 0;
    }
    std::string command = args[0];
    // The commands' parsers expect options alone, so the command name is taken off first.
    args.erase(args.begin());
    if (command == "game") return Game(args);
    if (command == "update") return hall::dev::UpdateCommand(args);
    std::cerr << "halldev: unknown command '" << command << "'\ntry 'halldev --help'\n";
    return 2;
}
