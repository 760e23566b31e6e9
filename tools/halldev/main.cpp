#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>
#include "BuildInfo.h"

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
    "  update   update service, content network and master content host (halldev update --help)\n"
    "\n"
    "halldev --version shows the version and the commit it was built from.\n"
    "\n"
    "halldev game options:\n"
    "  --hall-port P      hall server port (0: pick a free one; default 0)\n"
    "  --room-port Q      room server port (0: pick a free one; default 0)\n"
    "  --fault MODE       misbehave on every connection: none, close-after:N, garbage, split,\n"
    "                     burst:N, bad-check, silent, half-open (default none)\n"
    "  --seconds S        stop after S seconds (default: run until SIGINT/SIGTERM)\n"
    "  --no-ipv6          listen on 127.0.0.1 only\n";

bool ParseInt(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high) return false;
    out = v;
    return true;
}

int Game(const std::vector<std::string>& args) {
    hall::dev::GameServer::Options hall, room;
    hall.role = hall::dev::GameServer::Role::Hall;
    room.role = hall::dev::GameServer::Role::Room;
    double seconds = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                std::cerr << "halldev game: " << a << " needs a value\n";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--hall-port" || a == "--room-port") {
            if (!next(v)) return 2;
            if (!ParseInt(v, 0, 65535, n)) {
                std::cerr << "halldev game: " << a << " needs a port 0..65535 (got '" << v << "')\n";
                return 2;
            }
            (a == "--hall-port" ? hall : room).port = static_cast<int>(n);
        } else if (a == "--fault") {
            if (!next(v)) return 2;
            auto mode = hall::dev::FaultMode::Parse(v);
            if (!mode) {
                std::cerr << "halldev game: unknown fault mode '" << v << "'\n" << kUsage;
                return 2;
            }
            hall.fault = room.fault = *mode;
        } else if (a == "--seconds") {
            if (!next(v)) return 2;
            char* end = nullptr;
            seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || seconds < 0) {
                std::cerr << "halldev game: --seconds needs a number (got '" << v << "')\n";
                return 2;
            }
        } else if (a == "--no-ipv6") {
            hall.ipv6 = room.ipv6 = false;
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "halldev game: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    hall::dev::GameServer roomServer(room);
    std::string error;
    if (!roomServer.Start(error)) {
        std::cerr << "halldev game: room server: " << error << "\n";
        return 1;
    }
    hall.roomPort = roomServer.Port();
    hall::dev::GameServer hallServer(hall);
    if (!hallServer.Start(error)) {
        std::cerr << "halldev game: hall server: " << error << "\n";
        return 1;
    }
    // Tools and tests read these two lines to find the ports.
    std::cout << "hall-port " << hallServer.Port() << "\n"
              << "room-port " << roomServer.Port() << std::endl;
    std::cerr << "halldev game: hall server on 127.0.0.1:" << hallServer.Port()
              << (hallServer.ListensOnIpv6() ? " and [::1]" : "")
              << ", room server on 127.0.0.1:" << roomServer.Port() << ", fault mode " << hall.fault.Name()
              << "\n";
    hall::dev::RunUntilStopped(seconds);
    hallServer.Stop();
    roomServer.Stop();
    std::cerr << "halldev game: stopped after " << hallServer.Connections() << " hall and "
              << roomServer.Connections() << " room connection(s)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "halldev " << hall::BuildVersion() << " (commit " << hall::BuildCommit() << ")\n";
        return 0;
    }
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "game") return Game(args);
    if (command == "update") return hall::dev::UpdateCommand(args);
    std::cerr << "halldev: unknown command '" << command << "'\ntry 'halldev --help'\n";
    return 2;
}
