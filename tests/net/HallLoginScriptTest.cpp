// A script-driven hall session end to end: Lua connects to halldev's hall server, logs in
// with a scripted exchange of frames, reads the room list and hears the server drop it.
#include <gtest/gtest.h>

#include <string>

#include "lua/Binding.h"
#include "luahost/LuaManager.h"
#include "net/ScriptNetFixture.h"

namespace hall::test {
namespace {

TEST_F(ScriptNetTest, AScriptLogsInReadsTheRoomsAndHearsTheServerDropIt) {
    auto room = StartRoom();
    dev::GameServer::Options options;
    options.role = dev::GameServer::Role::Hall;
    options.roomPort = room->Port();
    // The login reply and the room list, then the server hangs up.
    options.fault = dev::FaultMode{dev::FaultMode::Kind::CloseAfter, 2};
    auto hall = StartServer(options);

    luaManager->Lua()->DoBuffer(NetScript("HallLogin.lua"), "@HallLogin.lua");
    Lua("HallClient.Start('127.0.0.1', " + std::to_string(hall->Port()) + ", 'alice', 'secret')");
    ASSERT_TRUE(RunUntil([&] { return LuaText("return HallClient.state") == "dropped"; }))
        << LuaText("return HallClient.state");

    EXPECT_EQ(Events(), "OnHallConnected;frame 0 000102;frame 0 000202;OnHallConectClosed");
    EXPECT_EQ(LuaNumber("return HallClient.userId"), 10005);
    std::string port = std::to_string(room->Port());
    EXPECT_EQ(LuaText("local t = {} for i, r in ipairs(HallClient.rooms) do "
                      "t[i] = r.id .. ' ' .. r.name .. ' ' .. r.host .. ':' .. r.port end return "
                      "table.concat(t, ', ')"),
              "1 Beginners 127.0.0.1:" + port + ", 2 Masters 127.0.0.1:" + port);
    EXPECT_EQ(LuaText("return table.concat(HallClient.notes, ';')"), "closed while in the lobby");
    EXPECT_EQ(LuaNumber("return GameCenter.GetInstance():IsHallConnected()"), -1);
    EXPECT_FALSE(log.Contains("secret")) << "the password is never logged";
}

}  // namespace
}  // namespace hall::test
