#include "LuaModsFixture.h"
