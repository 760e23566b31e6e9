#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "halldev/RunUntilStopped.h"
#include "halldev/UpdateServer.h"

namespace hall::dev {

namespace {

const char* kUpdateUsage =
    "usage: halldev update --root DIR [--port P] [--master-port Q] [--fault F]... [--seconds S]\n"
    "\n"
    "The update service (/service/sync/resversion?appid=&os=&source=&data=) and the content\n"
    "network on 127.0.0.1:P, the master content host on 127.0.0.1:Q, serving a root made by\n"
    "hallpack publish (versions.json and one folder per version). Port 0 picks a free one;\n"
    "the chosen ports are printed as \"port P\" and \"master-port Q\".\n"
    "\n"
    "fault modes (repeatable):\n"
    "  old-list          the content network answers a list with the previous version's copy\n"
    "  cdn-miss:PATH     files whose path contains PATH are missing on the content network\n"
    "  bad-bytes:PATH    files whose path contains PATH have wrong bytes on both hosts\n"
    "  not-json          the service answers text that is not JSON\n"
    "  no-success        the service answers a JSON object without \"isSuccess\"\n"
    "  slow:S            the service answers after S seconds\n"
    "  reset:PATH        the connection is reset in the middle of such a file's body\n"
    "  truncated:PATH    such a file's body ends early\n"
    "  service-error:N   the service's N-th request answers status 500 (0: every request)\n"
    "  cut:N             a file's answer longer than N bytes ends after N bytes (both hosts;\n"
    "                    ranged answers too, for tests of resumed downloads)\n"
    "\n"
    "Files are served with byte ranges (Range: bytes=N- or bytes=N-M).\n";

bool ParsePort(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int UpdateCommand(const std::vector<std::string>& args) {
    UpdateServer::Options options;
    double seconds = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::cout << kUpdateUsage;
            return 0;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "halldev update: "
                      << (a.starts_with("--") ? a + " needs a value" : "unknown argument '" + a + "'") << "\n"
                      << kUpdateUsage;
            return 2;
        }
        const std::string& v = args[++i];
        if (a == "--root") {
            options.root = v;
        } else if (a == "--port" || a == "--master-port") {
            if (!ParsePort(v, a == "--port" ? options.port : options.masterPort)) {
                std::cerr << "halldev update: " << a << " needs a port 0..65535 (got '" << v << "')\n";
                return 2;
            }
        } else if (a == "--fault") {
            auto fault = UpdateFault::Parse(v);
            if (!fault) {
                std::cerr << "halldev update: unknown fault mode '" << v << "'\n" << kUpdateUsage;
                return 2;
            }
            options.faults.push_back(*fault);
        } else if (a == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || seconds < 0) {
                std::cerr << "halldev update: --seconds needs a number (got '" << v << "')\n";
                return 2;
            }
        } else {
            std::cerr << "halldev update: unknown option '" << a << "'\n" << kUpdateUsage;
            return 2;
        }
    }
    if (options.root.empty() || !std::filesystem::is_directory(options.root)) {
        std::cerr << "halldev update: --root needs the folder made by hallpack publish\n" << kUpdateUsage;
        return 2;
    }
    UpdateServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "halldev update: " << error << "\n";
        return 1;
    }
    std::cout << "port " << server.Port() << "\n"
              << "master-port " << server.MasterPort() << std::endl;
    std::cerr << "halldev update: service and content network on 127.0.0.1:" << server.Port()
              << ", master host on 127.0.0.1:" << server.MasterPort() << ", root " << options.root << "\n";
    RunUntilStopped(seconds);
    server.Stop();
    std::cerr << "halldev update: stopped after " << server.Requests().size() << " request(s)\n";
    return 0;
}

}  // namespace hall::dev
