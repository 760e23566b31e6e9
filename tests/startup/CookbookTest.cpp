// The cookbook of docs/scripting.md: every snippet, taken from the page, runs in the shell started
// on the packaged sample (login scene open) against halldev's hall and room servers and a
// loopback web server, and must write the line its "-- logs:" comment names.
#include <chrono>
#include <fstream>
#include <sstream>

#include "StartupFixture.h"
#include "core/Const.h"
#include "halldev/GameServer.h"
#include "halldev/HttpServer.h"
#include "support/RunUntil.h"

namespace hall::test {
namespace {

struct Snippet {
    std::string title;
    std::string code;
    std::string expected;  // the "-- logs:" line
};

// The ```lua blocks below "## Cookbook", each with the "### " heading above it.
std::vector<Snippet> CookbookSnippets(const std::string& page) {
    std::vector<Snippet> out;
    std::istringstream in(page);
    std::string line, title;
    bool inCookbook = false, inCode = false;
    Snippet current;
    while (std::getline(in, line)) {
        if (inCode) {
            if (line == "```") {
                inCode = false;
                out.push_back(current);
                continue;
            }
            current.code += line + "\n";
            if (line.starts_with("-- logs: ")) current.expected = line.substr(9);
            continue;
        }
        if (line.starts_with("## ")) inCookbook = line == "## Cookbook";
        if (!inCookbook) continue;
        if (line.starts_with("### ")) title = line.substr(4);
        if (line == "```lua") {
            inCode = true;
            current = Snippet{title, "", ""};
        }
    }
    return out;
}

class CookbookTest : public StartupTest {};

TEST_F(CookbookTest, EverySnippetRunsAndLogsWhatItSays) {
    std::ifstream in(sourceDir / "docs/scripting.md");
    std::stringstream page;
    page << in.rdbuf();
    std::vector<Snippet> snippets = CookbookSnippets(page.str());
    ASSERT_GE(snippets.size(), 8u) << "the cookbook's snippets";

    dev::GameServer::Options roomOptions;
    roomOptions.role = dev::GameServer::Role::Room;
    dev::GameServer roomServer(roomOptions);
    std::string error;
    ASSERT_TRUE(roomServer.Start(error)) << error;
    dev::GameServer::Options hallOptions;
    hallOptions.roomPort = roomServer.Port();
    dev::GameServer hallServer(hallOptions);
    ASSERT_TRUE(hallServer.Start(error)) << error;
    dev::HttpServer web(0, [](dev::HttpServer::Exchange& exchange) { exchange.Send(200, "pong"); });
    ASSERT_TRUE(web.Start(error)) << error;

    for (const Snippet& snippet : snippets) {
        SCOPED_TRACE(snippet.title);
        ASSERT_FALSE(snippet.expected.empty()) << "a snippet says what it logs:\n" << snippet.code;
        Start();
        ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); })) << "the login scene";
        Const::SocketAddress = "127.0.0.1";
        Const::SocketPort = hallServer.Port();
        Const::WebUrl = "http://127.0.0.1:" + std::to_string(web.Port()) + "/service?";
        int errorsBefore = engine->CallbackErrorCount();
        try {
            Lua()->Lua()->DoBuffer(snippet.code, "=cookbook");
        } catch (const lua::LuaError& e) {
            ADD_FAILURE() << e.what() << "\n" << snippet.code;
        }
        bool logged =
            testing::RunUntil([&] { return log->Contains(snippet.expected); }, [&] { engine->RunFrame(); },
                              std::chrono::seconds(10), std::chrono::microseconds(2000));
        EXPECT_TRUE(logged) << "never logged \"" << snippet.expected << "\":\n" << snippet.code;
        EXPECT_EQ(engine->CallbackErrorCount(), errorsBefore) << snippet.code;
        Stop();
    }
}

}  // namespace
}  // namespace hall::test
