// sproto.core on arbitrary bytes: decode as each type, unpack, and newproto; what decodes
// must encode and decode again.

#include "FuzzLua.h"

// The low two bits of the first byte choose the path: 3 feeds the body to newproto, 2 unpacks it
// before decoding, 0 and 1 decode it as it is. The remaining bits choose the type: byte 14 unpacks
// (14 % 4 = 2) and decodes as types[4], "Bag" (floor(14 / 4) % 5 = 3). Rejected input must raise
// exactly the expected message; another text makes fuzz return false.
static const char kDriver[] = R"lua(
package.path = DATA_DIR .. "/?.lua;" .. package.path
local core = require "sproto.core"
local schema = require "sproto_schema"
local sp = assert(core.newproto(schema.build(dofile(DATA_DIR .. "/game_sproto.lua"))))
HOLDER = newproxy(true)  -- deletes the schema when the VM closes, as sproto.lua's __gc does
getmetatable(HOLDER).__gc = function() core.deleteproto(sp) end
local names = {"Table", "Player", "Item", "Bag", "package"}
local types = {}
for i, n in ipairs(names) do types[i] = assert(core.querytype(sp, n), n) end
function fuzz(data)
  local sel = data:byte(1) or 0
  local body = data:sub(2)
  if sel % 4 == 3 then
    local p = core.newproto(body)
    if p then
      core.deleteproto(p)
    end
    return true
  end
  if sel % 4 == 2 then
    local ok, u = pcall(core.unpack, body)
    if not ok then return u == "Invalid unpack stream" end
    if core.unpack(core.pack(u)) ~= u then return false end
    body = u
  end
  local st = types[math.floor(sel / 4) % #types + 1]
  local ok, t = pcall(core.decode, st, body)
  if not ok then return t == "decode error" end
  local ok2, bin = pcall(core.encode, st, t)
  if not ok2 then
    io.stderr:write("encode: ", tostring(bin), "\n")
    return false
  end
  return (pcall(core.decode, st, bin))
end
)lua";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hall::luamods::fuzz::Init(kDriver);
    return 0;
}

// Returns 0 for accepted and rejected input alike, since a real failure never comes back from Run:
// it aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hall::luamods::fuzz::Run(data, size);
    return 0;
}
