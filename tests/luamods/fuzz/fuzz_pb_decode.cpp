// pb.decode on arbitrary bytes, under several option sets; what decodes must encode and
// decode again.

#include "FuzzLua.h"

// The first input byte picks the type and the options, and the rest is the message; empty input
// counts as 0. Byte 157 gives types[2], ".game.Player" (157 % 4 = 1), with int64_as_string,
// use_default_values, enum_as_value and decode_default_array. A failed first decode is fine if its
// error is a string; after a successful one, encode and the second decode must succeed too.
static const char kDriver[] = R"lua(
local pb = require "pb"
assert(pb.loadfile(DATA_DIR .. "/fuzz.pb"))
local types = {".game.Table", ".game.Player", ".t2.Scalars", ".game.Node"}
function fuzz(data)
  local sel = data:byte(1) or 0
  local t = types[sel % #types + 1]
  pb.option(sel >= 128 and "int64_as_string" or "int64_as_number")
  pb.option(sel % 8 >= 4 and "use_default_values" or "auto_default_values")
  pb.option(sel % 16 >= 8 and "enum_as_value" or "enum_as_name")
  pb.option(sel % 32 >= 16 and "decode_default_array" or "no_decode_default_array")
  local ok, msg = pcall(pb.decode, t, data:sub(2))
  if not ok then
    return type(msg) == "string"
  end
  local ok2, bin = pcall(pb.encode, t, msg)
  if not ok2 then
    io.stderr:write("encode: ", tostring(bin), "\n")
    return false
  end
  return (pcall(pb.decode, t, bin))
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
