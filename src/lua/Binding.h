#pragma once
// Everything a folder's registration file needs: classes, conversions, calls, callbacks.

#include "lua/Call.h"
#include "lua/ClassBuilder.h"
#include "lua/LuaCallback.h"
#include "lua/LuaError.h"
#include "lua/Registry.h"
#include "lua/Stack.h"
#include "lua/StackGuard.h"
#include "lua/State.h"
#include "lua/Value.h"
