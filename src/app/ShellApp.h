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

    // How a run ended, and the exit code and one-line reason that follow from it (0 and no
    // reason when it ended as asked).
    struct RunEnd {
        bool loginOpened = false;
        bool untilLogin = false;
        std::string failedStage;  // the start-up stage whose failure is still shown, if any
        std::string stageError;
        int errors = 0;  // errors in the scripts or callbacks
        std::string firstError;
        int scriptCode = 0;           // Application.Quit's code
        std::string screenshotError;  // --screenshot could not be written
    };
    static int ExitCodeOf(const RunEnd& end, std::string& why);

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
