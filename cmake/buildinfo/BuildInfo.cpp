/*
 * Wraps the version and commit macros in functions, so callers need neither macro.
 */
#include "BuildInfo.h"

#include "BuildCommit.h"

namespace hall {

const char* BuildVersion() {
    return HALL_BUILD_VERSION;
}

const char* BuildCommit() {
    return HALL_BUILD_COMMIT;
}

}  // namespace hall
