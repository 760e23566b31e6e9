#pragma once

namespace hall {

// Tells the start-up command how to add the "ResourceManager" and the "ObjectPoolManager", and
// registers the component types of this folder (spawn pools) with the component factory. The
// executable calls it once before the first scene loads.
void RegisterResourceManagers();

}  // namespace hall
