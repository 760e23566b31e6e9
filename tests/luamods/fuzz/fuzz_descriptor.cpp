// Descriptor sets from arbitrary bytes: pb.load and protobuf.c registration; types that load
// must encode and decode an empty table.

#include "FuzzLua.h"

static const char kDriver[] = R"lua(
local pb = require "pb"
local c = require "protobuf.c"
local env = c._env_new()
GC = c._gc(env)  -- global: the environment lives as long as the driver
function fuzz(data)
  pb.clear()
  local ok, pos = pb.load(data)
  if type(pos) ~= "number" then return false end
  if ok then
    for name, _, kind in pb.types() do
      if kind == "message" then
        local bin = pb.encode(name, {})
        pb.decode(name, bin)
        for fname in pb.fields(name) do
          pb.field(name, fname)
        end
      end
    end
  end
  pcall(c._env_register, env, data)
  c._last_error(env)
  return true
end
)lua";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hall::luamods::fuzz::Init(kDriver);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hall::luamods::fuzz::Run(data, size);
    return 0;
}
