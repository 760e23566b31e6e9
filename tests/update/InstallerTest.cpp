/*
 * Runs child game installs against a local update server and checks what the scripts are told,
 * what lands on disk and what is asked of the server. The fixture installs a package at version 1,
 * publishes version 7 and loads a Lua recorder that listens for the install messages. A test
 * starts an install, lets frames run until a success or failure message is recorded, and then
 * compares the recorded lines. The record grows until the recorder script is loaded again, so a
 * test with several installs either reloads it or waits for new lines. Server faults stay set
 * until they are replaced.
 */
#include "UpdateTestSupport.h"
#include "core/ScriptScramble.h"
#include "core/Singletons.h"
#include "hallpack/KeygenCommand.h"
#include "update/ChildGameInstaller.h"

namespace hall::test {
namespace {

class InstallerTest : public UpdateTest {
  protected:
    InstallerTest() : src(temp / "src") {
        src.Lists({"loginflist=files/login/", "child:pokerflist=files/poker/", "mainflist="});
        src.Set("files/login/a.txt", "a");
        // Four files of 1024 bytes make the progress steps even: 1024 / 4096 = 0.25 for each file.
        for (int i = 0; i < 4; ++i)
            src.Set("files/poker/" + std::to_string(i) + ".bin",
                    std::string(1024, static_cast<char>('0' + i)));
        StartServer();
        InstallPackage(src, 1);
        // Published after the package was installed, so an install has to fetch the child's files
        // from version 7 on the server.
        PublishVersion(src, 7);
        installer = ComponentSingleton<ChildGameInstaller>::Instance();
        // A script that records the hub's install messages as the scripts receive them.
        WriteText(temp / "data/lua/Rec.lua", ScriptScramble::Scramble(R"(
Rec = { lines = {} }
function Rec.On(name, ...)
    local parts = { name }
    for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    Rec.lines[#Rec.lines + 1] = table.concat(parts, " ")
end
function Rec.Dump() return table.concat(Rec.lines, "\n") end
)"));
        // Running the script assigns a new Rec with no lines. Tests run it again to clear the
        // record; the listeners are registered under the name "Rec.On" and go on working with the
        // new table.
        lua()->DoFile("Rec");
        // The message name is bound as the first argument, so each recorded line starts with it.
        for (const char* name : {"Install_Start", "Install_Progress", "Install_Success", "Install_Fail"})
            CSFrameMessager::RegisterLuaMessageListener(name, "Rec.On", {lua::Value(name)});
    }
    LuaManager* lua() { return AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua); }
    std::vector<std::string> Sent() {
        auto result = lua()->CallFunction("Rec.Dump", {});
        std::vector<std::string> lines;
        // An empty record gives no lines here, instead of whatever splitting an empty text would
        // give.
        if (!result || result->empty() || (*result)[0].AsString().empty()) return lines;
        return Util::Split((*result)[0].AsString(), '\n');
    }
    // Looks at all recorded lines, so it stays true after the first finished install until the
    // record is cleared.
    bool Done() {
        for (auto& line : Sent())
            if (line.starts_with("Install_Success") || line.starts_with("Install_Fail")) return true;
        return false;
    }
    bool InstallAndWait(const std::string& name) {
        installer->Install(name);
        return RunUntil([this] { return Done(); });
    }

    SourceTree src;
    ChildGameInstaller* installer = nullptr;
};

TEST_F(InstallerTest, FourFilesOfAKilobyteReportQuarterSteps) {
    ASSERT_TRUE(InstallAndWait("pokerflist"));
    // The sizes are running totals. Exactly 1024 bytes is still written in bytes, and larger
    // totals in KB.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Install_Start 4.00KB", "Install_Progress 0.25 1,024B",
                                                "Install_Progress 0.5 2.00KB", "Install_Progress 0.75 3.00KB",
                                                "Install_Progress 1 4.00KB", "Install_Success"}));
    EXPECT_TRUE(Const::isHasFlist("pokerflist"));
    EXPECT_EQ(engine.settings().GetString("ChildFlists", ""), "pokerflist");
    // The start-up skipped the check: the version string names the lists it knows.
    EXPECT_EQ(engine.settings().GetString("Version", ""), "7");
    EXPECT_EQ(ReadText(temp / "data/files/poker/3.bin"), std::string(1024, '3'));
    EXPECT_TRUE(log.Contains("Install-------------------->pokerflist"));
    EXPECT_TRUE(log.Contains("pokerflist URL---------------->http://127.0.0.1:"));
}

TEST_F(InstallerTest, AnInstalledChildSendsNothingAndASecondInstallIsRefused) {
    ASSERT_TRUE(InstallAndWait("pokerflist"));
    size_t before = Sent().size();
    // An installed child is turned away without a message, so there is nothing to wait for; a few
    // frames pass before the count is compared.
    installer->Install("pokerflist");
    RunFrames(5);
    EXPECT_EQ(Sent().size(), before);
    EXPECT_TRUE(log.Contains("Not Install Again--->pokerflist"));

    // Without its list and the pending "Last" copy the child no longer counts as installed,
    // although its files are still there.
    fs::remove(temp / "data/pokerflist.txt");
    fs::remove(temp / "data/Lastpokerflist.txt");
    // Slows the server down so that the first install is still running when the second one is
    // tried.
    server->SetFaults({*dev::UpdateFault::Parse("slow:0.5")});
    installer->Install("pokerflist");
    ASSERT_TRUE(installer->IsInstalling());
    installer->Install("otherflist");
    EXPECT_TRUE(log.Contains("Install Refused, Installing--->pokerflist"));
    // The refused call must not replace the name the running install works with.
    EXPECT_EQ(installer->flistName, "pokerflist");
    // Done() would be true at once here because of the success recorded at the start of the test.
    ASSERT_TRUE(RunUntil([this] { return !installer->IsInstalling(); }));
    EXPECT_EQ(Sent().back(), "Install_Success");
}

TEST_F(InstallerTest, FailuresCarryTheirType) {
    // The number after Install_Fail tells the stage: 1 when the service gives no usable answer, 2
    // when a file's transfer breaks off, 3 when a file arrives with wrong bytes.
    struct Case {
        const char* fault;
        const char* message;
    } cases[] = {
        {"service-error:0", "Install_Fail 1"},
        {"no-success", "Install_Fail 1"},
        {"reset:poker/2.bin", "Install_Fail 2"},
        {"bad-bytes:poker/2.bin", "Install_Fail 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        server->SetFaults({*dev::UpdateFault::Parse(c.fault)});
        lua()->DoFile("Rec");
        ASSERT_TRUE(InstallAndWait("pokerflist"));
        EXPECT_EQ(Sent().back(), c.message);
        // The list may appear under its final name only after success, since that is what marks
        // the child as installed.
        EXPECT_FALSE(fs::exists(temp / "data/pokerflist.txt"));
        EXPECT_FALSE(installer->IsInstalling());
    }
    // The pending list stayed: the next install resumes from it without asking the service.
    server->SetFaults({});
    server->ClearLog();
    lua()->DoFile("Rec");
    ASSERT_TRUE(InstallAndWait("pokerflist"));
    EXPECT_EQ(Sent().back(), "Install_Success");
    EXPECT_EQ(CountRequests("/service/", false), 0u);
    // The other three files were fetched by the failed runs and are kept, so only the file that
    // had the fault is asked for again.
    EXPECT_EQ(FileRequests(false), (std::vector<std::string>{"/7/files/poker/2.bin"}));
}

}  // namespace
}  // namespace hall::test

namespace hall::test {
namespace {

// A child game's list goes through the same signature check and free-space check as an update.
TEST_F(InstallerTest, AChildListNeedsItsSignatureAndTheRoomItsFilesTake) {
    // The last message of an install that follows others.
    auto install = [this] {
        // The record is not cleared between these installs, so the wait needs a line beyond the
        // old count as well as a final message at the end.
        size_t before = Sent().size();
        installer->Install("pokerflist");
        EXPECT_TRUE(RunUntil([&] {
            auto sent = Sent();
            return sent.size() > before &&
                   (sent.back().starts_with("Install_Success") || sent.back().starts_with("Install_Fail"));
        }));
        return Sent().back();
    };
    fs::path key = temp / "key";
    ASSERT_EQ(pack::KeygenCommand({key.string()}), 0);
    // From here on a list has to carry a signature that matches this key.
    engine.settings().SetString("ContentPublicKey", ReadText(key.string() + ".pub"));
    // Version 7 is published unsigned.
    EXPECT_EQ(install(), "Install_Fail 1");
    EXPECT_TRUE(log.Contains("pokerflist: list refused, http://"));
    EXPECT_FALSE(fs::exists(temp / "data/Lastpokerflist.txt"));
    EXPECT_FALSE(fs::exists(temp / "data/files/poker/0.bin"));

    ASSERT_EQ(pack::PublishCommand({"--version", "8", "--base-url",
                                    "http://127.0.0.1:" + std::to_string(server->Port()) + "/", "--sign",
                                    key.string(), src.root().string(), (temp / "host").string()}),
              0);
    // 4096 bytes is exactly what the four files hold, and the install is still refused, so more
    // than the bare files is counted.
    update::FreeSpace::SetQueryForTests([](const std::string&) { return std::optional<uint64_t>(4096); });
    EXPECT_EQ(install(), "Install_Fail 1");
    EXPECT_TRUE(log.Contains("pokerflist install needs "));
    EXPECT_FALSE(fs::exists(temp / "data/files/poker/0.bin"));

    // The pending list kept with its signature is resumed once there is room.
    update::FreeSpace::SetQueryForTests({});
    EXPECT_EQ(install(), "Install_Success");
    // The log is not cleared in this test, so this covers the earlier installs too.
    EXPECT_FALSE(log.Contains("pokerflist: pending list refused"));
    EXPECT_EQ(ReadText(temp / "data/files/poker/3.bin"), std::string(1024, '3'));
}

}  // namespace
}  // namespace hall::test
