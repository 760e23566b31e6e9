/*
 * Turns the arguments of `halldev update` into UpdateServer options, starts both hosts, prints
 * their ports and blocks until a signal or the time limit ends the run. The options are checked
 * before the server object exists, so a bad one leaves through the parser's exit code and a failed
 * start through 1. Standard output carries just the two port lines; messages for people go to
 * standard error.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "common/ToolArgs.h"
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
    "  no-list:PATH      version lists whose path contains PATH are missing on both hosts\n"
    "  cut:N             a file's answer longer than N bytes ends after N bytes (both hosts;\n"
    "                    ranged answers too, for tests of resumed downloads)\n"
    "\n"
    "Files are served with byte ranges (Range: bytes=N- or bytes=N-M).\n";

}  // namespace

int UpdateCommand(const std::vector<std::string>& args) {
    UpdateServer::Options options;
    // Negative stands for no limit in RunUntilStopped, so leaving out --seconds runs until a
    // signal comes.
    double seconds = -1;
    tools::ToolArgs parser("halldev update");
    parser.Text("--root", options.root)
        .Whole("--port", options.port, 0, 65535, "a port 0..65535")
        .Whole("--master-port", options.masterPort, 0, 65535, "a port 0..65535")
        .Value("--fault",
               [&options](const std::string& v, std::string& error) {
                   auto fault = UpdateFault::Parse(v);
                   if (!fault) error = "needs a fault mode that --help lists";
                   // Repeated faults keep their order, and the service acts on them in that order:
                   // slow:2 before not-json waits two seconds and then answers the text, while
                   // not-json before slow:2 answers at once.
                   if (fault) options.faults.push_back(*fault);
                   return fault.has_value();
               })
        .Value("--seconds", [&seconds](const std::string& v, std::string& error) {
            if (tools::ToolArgs::ReadDouble(v, 0, seconds)) return true;
            error = "needs a number";
            return false;
        });
    std::vector<std::string> extra;
    // A value is the exit code of a run that ends here; an empty result means carry on.
    if (auto done = parser.Parse(args, extra, kUpdateUsage)) return *done;
    if (!extra.empty()) return parser.Fail("unknown argument '" + extra[0] + "'");
    // Start() does not look at the root, so a mistyped folder would otherwise show up only later,
    // as 404 answers.
    if (options.root.empty() || !std::filesystem::is_directory(options.root))
        return parser.Fail("--root needs the folder made by hallpack publish");
    UpdateServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "halldev update: " << error << "\n";
        return 1;
    }
    // With port 0 the numbers exist only after Start(). std::endl flushes them, so a program
    // reading through a pipe has both before this one blocks.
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
