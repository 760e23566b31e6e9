#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ShellApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = hall::app::ParseCommandLine(args, error);
    if (!line) {
        std::cerr << "hallshell: " << error << "\n\n" << hall::app::Usage();
        return 2;
    }
    if (line->help) {
        std::cout << hall::app::Usage();
        return 0;
    }
    hall::app::ApplyDefaults(*line);
    return hall::app::ShellApp(*line).Run();
}
