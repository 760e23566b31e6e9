#pragma once

namespace hall {

// Tells the start-up command how to add the managers that live in the core.
void RegisterCoreManagers();

}  // namespace hall
