/*
 * Picks the subcommand named by the first argument and passes it the remaining ones. Its result
 * becomes the program's exit code unchanged; an unknown name gives 2.
 */
#include <iostream>
#include <string>
#include <vector>
#include "BuildInfo.h"

#include "hallpack/BundleCommand.h"
#include "hallpack/KeygenCommand.h"
#include "hallpack/PackageCommand.h"
#include "hallpack/ScrambleCommand.h"
#include "hallpack/VerifyCommand.h"

namespace {
const char* kUsage =
    "usage: hallpack COMMAND [ARGS]\n"
    "\n"
    "Turns a content source tree into what the shell reads.\n"
    "\n"
    "commands:\n"
    "  scramble    write Lua scripts in the shell's scrambled form\n"
    "  bundle      build bundles and their dependency manifests from descriptions\n"
    "  toc         check bundles and print their tables of contents (also: inspect)\n"
    "  package     build an installation package's content folder from a source tree\n"
    "  publish     build what the content host serves for a new version of a source tree\n"
    "  verify      check that a host root serves every file its announced versions list\n"
    "  keygen      make the key pair that signs published version lists\n"
    "\n"
    "hallpack COMMAND --help shows a command's arguments; hallpack --version the version.\n";
}

int main(int argc, char** argv) {
    // argv[0], the program name, is left out, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The empty test stands first because args[0] must not be read on an empty vector. Both cases
    // print the same text, but a call with no arguments counts as bad use and returns 2, while
    // asking for help returns 0.
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "hallpack " << hall::BuildVersion() << " (commit " << hall::BuildCommit() << ")\n";
        return 0;
    }
    std::string command = args[0];
    // The name is copied before the erase, and the subcommand gets just its own arguments: for
    // `toc a b`, TocCommand sees a and b.
    args.erase(args.begin());
    if (command == "scramble") return hall::pack::ScrambleCommand(args);
    if (command == "bundle") return hall::pack::BundleCommand(args);
    if (command == "toc" || command == "inspect") return hall::pack::TocCommand(args);
    if (command == "package") return hall::pack::PackageCommand(args);
    if (command == "publish") return hall::pack::PublishCommand(args);
    if (command == "verify") return hall::pack::VerifyCommand(args);
    if (command == "keygen") return hall::pack::KeygenCommand(args);
    std::cerr << "hallpack: unknown command '" << command << "'\ntry 'hallpack --help'\n";
    return 2;
}
