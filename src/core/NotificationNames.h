#pragma once

// The notification names live beside the manager keys.
#include "core/ManagerKeys.h"
