#pragma once

#include <atomic>
#include <string>

#include "app/CommandLine.h"

namespace hall::app {

// Wires the shell together and runs the frame loop: the desktop platform, the first scene,
// the managers of every subsystem, and the end of the run.
class ShellApp {
  public:
    explicit ShellApp(CommandLine line) : m_line(std::move(line)) {}
    // Returns the process exit code.
    int Run();
    // Asks a running shell to quit (signal handlers).
    static void RequestQuit();

    // Registers the first scene ("Main" with the entry component and the native messages'
    // receiver, "GlobalGenerator").
    static void RegisterFirstScene();
    // Tells the start-up command about every subsystem's manager.
    static void RegisterManagers();

  private:
    bool PrepareDirectories(std::string& error);
    CommandLine m_line;
};

}  // namespace hall::app
