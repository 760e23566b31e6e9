#pragma once

namespace hall {

// The project version and the commit the program was built from, for --version.
const char* BuildVersion();
const char* BuildCommit();

}  // namespace hall
