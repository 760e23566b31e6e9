#pragma once

namespace hall::dev {

// Runs until SIGINT/SIGTERM arrives or `seconds` have passed (a negative value: no limit).
// The servers keep working on their own threads meanwhile.
void RunUntilStopped(double seconds);

}  // namespace hall::dev
