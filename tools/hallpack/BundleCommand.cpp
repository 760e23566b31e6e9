#include "hallpack/BundleCommand.h"

#include <iostream>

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
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << kBundleUsage;
        return 0;
    }
    if (args.size() != 2) {
        std::cerr << kBundleUsage;
        return 2;
    }
    try {
        for (const BuiltBundle& b : BuildBundles(args[0], args[1])) {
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
