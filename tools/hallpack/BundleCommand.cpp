/*
 * Turns two folder arguments into one bundle build and reports the outcome. The argument parser
 * runs first and can end the command with its own exit code; after that the builder does the work,
 * its results go to stdout, and a build error goes to stderr with exit code 1.
 */
#include "hallpack/BundleCommand.h"

#include <iostream>

#include "common/ToolArgs.h"
#include "hallpack/BundleBuilder.h"

namespace hall::pack {

namespace {
const char* kBundleUsage =
    "usage: hallpack bundle SRC_DIR OUT_DIR\n"
    "  builds every bundle described by a *.bundle.json file under SRC_DIR into OUT_DIR, each\n"
    "  at its bundle name, with a .dep manifest beside each bundle that has dependencies\n"
    "  (docs/bundles.md describes both formats)\n";
}

int BundleCommand(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    tools::ToolArgs parser("hallpack bundle");
    if (auto done = parser.Parse(args, paths, kBundleUsage)) return *done;
    if (paths.size() != 2) return parser.Fail("needs SRC_DIR and OUT_DIR");
    try {
        // BuildBundles returns before the first line is printed, so a BuildError leaves stdout
        // without any bundle line.
        for (const BuiltBundle& b : BuildBundles(paths[0], paths[1])) {
            std::cout << b.name << ": " << b.assetCount << " asset(s)";
            if (!b.manifestFile.empty()) std::cout << ", manifest " << b.name << ".dep";
            std::cout << "\n";
        }
    } catch (const BuildError& e) {
        std::cerr << "hallpack bundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::pack
