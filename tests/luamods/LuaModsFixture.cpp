#include "LuaModsFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>

#include "luamods/SerializationModules.h"
#include "support/TempDir.h"

namespace hall::luamods::test {

namespace {

const char kHelpers[] = R"lua(
function hex(s)
  return (s:gsub(".", function(c) return string.format("%02X ", c:byte()) end):gsub(" $", ""))
end
function unhex(h)
  return (h:gsub("[^%x]", ""):gsub("..", function(x) return string.char(tonumber(x, 16)) end))
end
local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end
-- eq(actual, expected, label): a readable failure instead of a bare assert
function eq(a, b, label)
  if a ~= b then
    error((label or "value") .. ": expected " .. show(b) .. ", got " .. show(a), 2)
  end
end
function hexeq(bytes, expected, label)
  eq(hex(bytes), (expected:gsub("%s+", " "):gsub("^ ", ""):gsub(" $", "")), label)
end
-- check_cases(cases, before, name): each case {label, chunk, expected} runs the chunk (named
-- name, default "case"); expected is the value it returns, or {err = text} for an error
-- containing text. before(), when given, runs first.
function check_cases(cases, before, name)
  for _, c in ipairs(cases) do
    if before then before() end
    local ok, r = pcall(assert(loadstring(c[2], "=" .. (name or "case"))))
    if type(c[3]) == "table" then
      assert(not ok, c[1] .. ": expected an error, got " .. tostring(r))
      assert(tostring(r):find(c[3].err, 1, true), c[1] .. ": expected error '" .. c[3].err .. "', got: " .. tostring(r))
    else
      assert(ok, c[1] .. ": " .. tostring(r))
      eq(r, c[3], c[1])
    end
  end
end
-- errors(fn, pattern, ...): fn(...) must fail with a message containing pattern (plain)
function errors(pattern, fn, ...)
  local ok, msg = pcall(fn, ...)
  if ok then error("expected an error containing '" .. pattern .. "', got success", 2) end
  if not tostring(msg):find(pattern, 1, true) then
    error("expected an error containing '" .. pattern .. "', got: " .. tostring(msg), 2)
  end
end
package.path = DATA_DIR .. "/?.lua;" .. package.path
)lua";

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool HaveProtoc() {
    return std::system("command -v protoc >/dev/null 2>&1") == 0;
}

// Runs protoc with args, stdin from inFile (may be empty), stdout to outFile; "" or an error.
std::string RunProtoc(const std::string& args, const std::string& input, std::string& output) {
    if (!HaveProtoc())
        return "protoc not found on PATH (Debian package protobuf-compiler; run scripts/bootstrap)";
    std::optional<hall::testing::TempDir> temp;
    try {
        temp.emplace("luamods-protoc");
    } catch (const std::exception&) {
        return "cannot create a temporary directory";
    }
    std::string dir = temp->path().string();
    std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = "cd '" + dir + "' && protoc -I '" + DataDir() + "' " + args + " <in >out 2>err";
    int rc = std::system(cmd.c_str());
    std::string errText;
    ReadFile(err, errText);
    bool ok = rc == 0 && ReadFile(out, output);
    return ok ? std::string() : "protoc failed (" + args + "): " + errText;
}

// The protoc helpers build C++ strings, so they do their work in these functions, which
// push the result or the error text, and raise the Lua error only after they returned.
bool PushProtocFds(lua_State* L) {
    // A first argument "-" leaves the imported files out.
    bool imports = lua_gettop(L) == 0 || std::string(lua_tostring(L, 1)) != "-";
    std::string args =
        imports ? "--include_imports --descriptor_set_out=/dev/stdout" : "--descriptor_set_out=/dev/stdout";
    for (int i = imports ? 1 : 2; i <= lua_gettop(L); ++i)
        args += std::string(" '") + lua_tostring(L, i) + "'";
    std::string out, err = RunProtoc(args, "", out);
    const std::string& result = err.empty() ? out : err;
    lua_pushlstring(L, result.data(), result.size());
    return err.empty();
}

bool PushProtocCodec(lua_State* L, const char* mode) {
    std::string args = std::string(mode) + "=" + lua_tostring(L, 2) + " '" + lua_tostring(L, 1) + "'";
    size_t len;
    const char* in = lua_tolstring(L, 3, &len);
    std::string out, err = RunProtoc(args, std::string(in, len), out);
    const std::string& result = err.empty() ? out : err;
    lua_pushlstring(L, result.data(), result.size());
    return err.empty();
}

// protoc_fds(["-",] file1, file2, ...) -> serialized FileDescriptorSet
int ProtocFds(lua_State* L) {
    for (int i = 1; i <= lua_gettop(L); ++i)
        luaL_checkstring(L, i);
    return PushProtocFds(L) ? 1 : lua_error(L);
}

// protoc_text(source) -> serialized FileDescriptorSet of that one .proto text
bool PushProtocText(lua_State* L) {
    size_t len;
    const char* src = lua_tolstring(L, 1, &len);
    std::string out, err;
    try {
        hall::testing::TempDir temp("luamods-text");
        const std::string dir = temp.path().string();
        std::ofstream(dir + "/case.proto", std::ios::binary) << std::string(src, len);
        err =
            RunProtoc("-I '" + dir + "' --descriptor_set_out=/dev/stdout '" + dir + "/case.proto'", "", out);
    } catch (const std::exception&) {
        err = "cannot create a temporary directory";
    }
    const std::string& result = err.empty() ? out : err;
    lua_pushlstring(L, result.data(), result.size());
    return err.empty();
}

int ProtocText(lua_State* L) {
    luaL_checkstring(L, 1);
    return PushProtocText(L) ? 1 : lua_error(L);
}

// protoc_encode(file, type, text) -> bytes;  protoc_decode(file, type, bytes) -> text
int ProtocEncode(lua_State* L) {
    for (int i = 1; i <= 3; ++i)
        luaL_checkstring(L, i);
    return PushProtocCodec(L, "--encode") ? 1 : lua_error(L);
}

int ProtocDecode(lua_State* L) {
    for (int i = 1; i <= 3; ++i)
        luaL_checkstring(L, i);
    return PushProtocCodec(L, "--decode") ? 1 : lua_error(L);
}

}  // namespace

std::string DataDir() {
    const char* src = std::getenv("HALL_SOURCE_DIR");
    return std::string(src ? src : HALL_LUAMODS_SOURCE_DIR) + "/tests/luamods/data";
}

void LuaModsTest::SetUp() {
    L = luaL_newstate();
    luaL_openlibs(L);
    // The order of the Lua manager's OpenLibs.
    OpenPb(L);
    OpenSprotoCore(L);
    OpenProtobufC(L);
    ASSERT_EQ(0, lua_gettop(L));
    lua_pushstring(L, DataDir().c_str());
    lua_setglobal(L, "DATA_DIR");
    lua_register(L, "protoc_fds", ProtocFds);
    lua_register(L, "protoc_text", ProtocText);
    lua_register(L, "protoc_encode", ProtocEncode);
    lua_register(L, "protoc_decode", ProtocDecode);
    ASSERT_EQ("", Run(kHelpers));
}

void LuaModsTest::TearDown() {
    if (L) lua_close(L);
    L = nullptr;
}

std::string LuaModsTest::Run(const std::string& code) {
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        const char* msg = lua_tostring(L, -1);
        result = msg ? msg : "(error object is not a string)";
        lua_pop(L, 1);
    }
    EXPECT_EQ(0, lua_gettop(L)) << "stack left unbalanced";
    lua_settop(L, 0);
    return result;
}

}  // namespace hall::luamods::test
