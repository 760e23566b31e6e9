#pragma once

#include <memory>
#include <string>

#include "engine/Scene.h"

namespace hall::engine {

// Loads the scene at `path` of a loaded bundle (as GetAllScenePaths gives it) at the end of
// the frame, replacing the open scenes or adding to them. A path no loaded bundle holds, or
// a damaged scene, completes the operation as failed and logs why.
std::shared_ptr<AsyncOperation> LoadBundleScene(const std::string& path, LoadSceneMode mode);

}  // namespace hall::engine
