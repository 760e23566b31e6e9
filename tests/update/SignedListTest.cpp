// Signed version lists end to end: hallpack signs what it publishes, the shell with a content
// key uses only lists whose signature holds and that are not older than its own.
#include <sys/stat.h>

#include "UpdateTestSupport.h"
#include "core/ContentSignature.h"
#include "core/Singletons.h"
#include "hallpack/KeygenCommand.h"
#include "hallpack/VerifyCommand.h"
#include "update/ResourceUpdater.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

// Two key pairs are made for each test: `key` is the one a shell gets as its ContentPublicKey,
// `other` is a signer it doesn't know. Begin leaves that setting alone, so a test that wants
// signatures checked must set it between Begin and CheckAndWait.
class SignedListTest : public UpdateTest {
  protected:
    SignedListTest() : src(temp / "src") {
        src.Lists({"loginflist=files/login/", "mainflist="});
        src.Set("files/login/a.txt", "login a v1");
        src.Set("files/main/b.txt", "main b v1");
        key = MakeKey("key");
        other = MakeKey("other");
    }
    struct Key {
        fs::path privatePath;
        std::string publicBase64;
    };
    // Runs the real keygen command, which writes the private key to the path and the public key
    // next to it as ".pub". It uses EXPECT because a gtest ASSERT can't stand in a function that
    // returns a value.
    Key MakeKey(const std::string& name) {
        fs::path path = temp / name;
        EXPECT_EQ(pack::KeygenCommand({path.string()}), 0);
        return {path, Trimmed(ReadText(path.string() + ".pub"))};
    }
    // Drops line ends from the end of the text, so that the key read from a file can serve as a
    // setting and as a command argument. Text made up of line ends alone becomes empty.
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    // The table test calls this once per case. Server, package and checker are set up each time,
    // but the handlers are added on the first call only, or they would pile up with the cases.
    void Begin(int installed = 1) {
        StartServer();
        InstallPackage(src, installed);
        checker = ComponentSingleton<VersionChecker>::Instance();
        if (subscribed) return;
        subscribed = true;
        // Index -1 reports a failed update. The flag is only ever raised here, so a later good
        // report can't hide a failure; whoever starts another run must lower it.
        ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate.Add(
            [this](int, float, int i, float) { failed = failed || i == -1; });
        checker->check.Add([this](std::string, float, bool e) { failed = failed || e; });
    }
    // hallpack publish as the command line runs it; `signer` empty: unsigned.
    void PublishSigned(int version, const fs::path& signer, bool force = false) {
        // The base URL holds the port of the running server, so StartServer has to come before any
        // publish. Options go first, then the source and host directories. The ASSERT at the end
        // leaves this helper only, not the test that called it.
        std::vector<std::string> args = {"--version", std::to_string(version), "--base-url",
                                         "http://127.0.0.1:" + std::to_string(server->Port()) + "/"};
        if (!signer.empty()) args.insert(args.end(), {"--sign", signer.string()});
        if (force) args.push_back("--force");
        args.insert(args.end(), {src.root().string(), (temp / "host").string()});
        ASSERT_EQ(pack::PublishCommand(args), 0);
    }
    // True means that the run ended, not that it went well, so callers still look at `failed`. The
    // counters and the flag aren't reset here: with one left over from an earlier run the
    // condition would already hold.
    bool CheckAndWait() {
        checker->Check();
        return RunUntil([this] { return reloads > 0 || updatesFinished > 0 || failed; });
    }
    // Every file of version 2 fetched and current, or nothing of it anywhere.
    void ExpectUpdated() {
        EXPECT_EQ(updatesFinished, 1);
        EXPECT_FALSE(failed);
        EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v2");
        EXPECT_EQ(ReadText(temp / "data/mainflist.txt"), ReadText(temp / "host/2/mainflist.txt"));
        // Refused updates leave this setting empty, so a value here shows that the update was
        // carried to its end.
        EXPECT_EQ(engine.settings().GetString("Version", ""), "2.2");
    }

    SourceTree src;
    Key key, other;
    VersionChecker* checker = nullptr;
    bool subscribed = false;
    bool failed = false;
};

TEST_F(SignedListTest, KeygenWritesAPrivateKeyOnlyItsOwnerReadsAndNeverReplacesOne) {
    struct stat info {};
    ASSERT_EQ(::stat(key.privatePath.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string raw, error;
    EXPECT_TRUE(ContentSignature::ReadPublicKey(key.publicBase64, raw, error)) << error;
    std::string before = ReadText(key.privatePath);
    // The command answers 3 when the key file exists and 2 when the path is missing. The content
    // is compared as well, since the exit code alone wouldn't show that the old key was left
    // untouched.
    EXPECT_EQ(pack::KeygenCommand({key.privatePath.string()}), 3);
    EXPECT_EQ(ReadText(key.privatePath), before);
    EXPECT_EQ(pack::KeygenCommand({}), 2);
}

TEST_F(SignedListTest, VerifyChecksEverySignatureOfTheHost) {
    // No shell runs in this test; the server is started because PublishSigned needs its port.
    StartServer();
    fs::path host = temp / "host";
    PublishSigned(1, key.privatePath);
    src.Set("files/main/b.txt", "main b v2");
    PublishSigned(2, key.privatePath);
    for (const char* file : {"versions.json.sig", "1/mainflist.txt.sig", "2/loginflist.txt.sig"})
        EXPECT_TRUE(fs::exists(host / file)) << file;
    std::string pub = key.privatePath.string() + ".pub";
    // The key may be given as a file, as here, or as the base64 text itself, as in the next call.
    // Code 1 means that the host fails the check, 2 that the key argument can't be used.
    EXPECT_EQ(pack::VerifyCommand({"--key", pub, host.string()}), 0);
    EXPECT_EQ(pack::VerifyCommand({"--key", other.publicBase64, host.string()}), 1);
    EXPECT_EQ(pack::VerifyCommand({"--key", "bm90IGEga2V5", host.string()}), 2);

    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    // Both originals are read before the first damage, so that each case can be undone.
    std::string list = ReadText(host / "1/mainflist.txt");
    std::string sig = ReadText(host / "2/mainflist.txt.sig");
    const Damage damages[] = {
        {"an old version's list changed", [&] { WriteText(host / "1/mainflist.txt", list + "\n"); }},
        {"an announced list unsigned", [&] { fs::remove(host / "2/mainflist.txt.sig"); }},
        {"a signature of another list",
         [&] { WriteText(host / "2/mainflist.txt.sig", ReadText(host / "2/loginflist.txt.sig")); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply();
        // Without a key the damaged host still passes, which shows that the damage is found
        // through the signatures and not by some other check.
        EXPECT_EQ(pack::VerifyCommand({host.string()}), 0);
        EXPECT_EQ(pack::VerifyCommand({"--key", pub, host.string()}), 1);
        // Both files are put back whichever was damaged. Each case then differs from a fully
        // signed host in one point, and so does the unsigned publish after the loop.
        WriteText(host / "1/mainflist.txt", list);
        WriteText(host / "2/mainflist.txt.sig", sig);
    }
    // An unsigned publish leaves no announcement signature that no longer matches.
    src.Set("files/main/b.txt", "main b v3");
    // An empty signer path leaves out --sign. The announcement signature of version 2 has to go,
    // because versions.json now names version 3.
    PublishSigned(3, {});
    EXPECT_FALSE(fs::exists(host / "versions.json.sig"));
    EXPECT_EQ(pack::VerifyCommand({"--key", pub, host.string()}), 1);
}

// Each hostile or damaged host is refused as an unobtainable list, and nothing of it is used.
TEST_F(SignedListTest, ListsWithoutAGoodSignatureAreRefused) {
    // `setting` is a function like `host`, so a case can supply its own key text. `installed` is
    // the version the player starts from; a case that doesn't name it gets 1.
    struct Case {
        const char* what;
        std::function<void()> host;  // publishes version 2 (or lies about it)
        std::function<std::string()> setting;
        const char* log;
        int installed = 1;
    };
    auto ourKey = [this] { return key.publicBase64; };
    const Case cases[] = {
        {"unsigned", [this] { PublishSigned(2, {}); }, ourKey, "flist.txt: it has no signature (http://"},
        {"wrongly signed",
         [this] {
             // One bit is flipped in the decoded bytes, which are then encoded again. The result
             // still has the right form and length, so it gets as far as the comparison with the
             // key.
             PublishSigned(2, key.privatePath);
             std::string bytes;
             ContentSignature::FromBase64(ReadText(temp / "host/2/mainflist.txt.sig"), bytes);
             bytes[10] ^= 1;
             WriteText(temp / "host/2/mainflist.txt.sig", ContentSignature::Base64(bytes));
         },
         ourKey, "its signature is wrong: the signature does not match the key"},
        {"a list changed after signing",
         [this] {
             // The added entry is true in itself: x.txt is on the host, has the listed MD5 and is
             // 1 byte long. Only the signature tells that the list was changed.
             PublishSigned(2, key.privatePath);
             std::string list = ReadText(temp / "host/2/mainflist.txt");
             WriteText(temp / "host/2/mainflist.txt", list + "files/main/x.txt|" + Util::md5("x") + "|1\n");
             WriteText(temp / "host/2/files/main/x.txt", "x");
         },
         ourKey, "its signature is wrong"},
        {"signed by another key", [this] { PublishSigned(2, other.privatePath); }, ourKey,
         "its signature is wrong"},
        {"a signed announcement naming an unsigned list",
         [this] {
             // The announcement and its signature stay as published, so this shows that a good
             // announcement doesn't vouch for the lists it names.
             PublishSigned(2, key.privatePath);
             fs::remove(temp / "host/2/mainflist.txt.sig");
         },
         ourKey, "mainflist: list refused, http://"},
        {"a signature that is not one",
         [this] {
             // A web page in place of the signature fails at decoding, before any comparison with
             // the key, hence a log text of its own.
             PublishSigned(2, key.privatePath);
             WriteText(temp / "host/2/mainflist.txt.sig", "<html>not found</html>");
         },
         ourKey, "the signature is not the base64 of 64 bytes"},
        {"a key that is not one", [this] { PublishSigned(2, key.privatePath); },
         [] { return std::string("c2hvcnQ="); }, "the setting ContentPublicKey is unusable"},
        // The player is at version 3; a forged announcement sends it to the signed version 2.
        {"an old signed list replayed",
         [this] {
             // The lists at these URLs carry genuine signatures. The announcement says 4, yet the
             // refusal speaks of version 2: the number compared with the player's 3 comes from the
             // list, not from the announcement.
             PublishSigned(2, key.privatePath);
             std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/2/";
             WriteText(temp / "host/versions.json",
                       R"({"loginflist":{"ver":4,"url":")" + url + R"(loginflist.txt"},)" +
                           R"("mainflist":{"ver":4,"url":")" + url + R"(mainflist.txt"}})");
         },
         ourKey, "it is version 2, older than the current version 3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(c.installed);
        // Set after Begin and before the check, and for every case anew, because the clean-up
        // below deletes all settings.
        engine.settings().SetString("ContentPublicKey", c.setting());
        src.Set("files/main/b.txt", "main b v2");
        c.host();
        // Read just before the check and compared after it, since the installed content differs
        // between cases: version 3 in the last, version 1 in the others.
        std::string listBefore = ReadText(temp / "data/mainflist.txt");
        std::string mainBefore = ReadText(temp / "data/files/main/b.txt");
        ASSERT_TRUE(CheckAndWait());
        // A few more frames after the failure, so that an update which went on regardless would
        // show in the checks below.
        RunFrames(3);
        EXPECT_TRUE(failed);
        EXPECT_EQ(updatesFinished, 0);
        EXPECT_TRUE(log.Contains(c.log));
        // The content network and then the master were asked; neither list was taken.
        EXPECT_EQ(CountRequests("/files/", false) + CountRequests("/files/", true), 0u);
        // This is where a pending list is kept. A refused list left here could be picked up by a
        // later run.
        EXPECT_FALSE(fs::exists(temp / "data/Lastmainflist.txt"));
        EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), mainBefore);
        EXPECT_EQ(ReadText(temp / "data/mainflist.txt"), listBefore);
        EXPECT_EQ(engine.settings().GetString("Version", ""), "");

        // Everything a case leaves behind is cleared, because all cases share one fixture. The
        // b.txt source goes back to v1, as the next Begin packages it. With `failed` still raised,
        // the next wait would end at once and its case would pass without having been checked.
        server->Stop();
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.settings().DeleteAll();
        src.Set("files/main/b.txt", "main b v1");
        failed = false;
        fs::remove_all(temp / "host");
        fs::remove_all(temp / "data");
        fs::create_directories(temp / "data");
    }
}

TEST_F(SignedListTest, ASignedUpdateIsUsedAndItsSignatureKeptForAResume) {
    Begin();
    engine.settings().SetString("ContentPublicKey", key.publicBase64);
    src.Set("files/main/b.txt", "main b v2");
    PublishSigned(2, key.privatePath);
    ASSERT_TRUE(CheckAndWait());
    ExpectUpdated();
    // The signature is stored beside the list it belongs to, exactly as the host sent it, so that
    // a resumed list can be checked again.
    EXPECT_EQ(ReadText(temp / "data/Lastmainflist.txt.sig"), ReadText(temp / "host/2/mainflist.txt.sig"));
    EXPECT_GE(CountRequests("/2/mainflist.txt.sig", false), 1u);
}

// With ContentPublicKey unset, an unsigned publish is accepted and no host is even asked for a
// signature.
TEST_F(SignedListTest, WithoutAKeyListsAreTakenAsToday) {
    Begin();
    src.Set("files/main/b.txt", "main b v2");
    PublishSigned(2, {});
    ASSERT_TRUE(CheckAndWait());
    ExpectUpdated();
    EXPECT_EQ(CountRequests(".sig", false) + CountRequests(".sig", true), 0u);
}

TEST_F(SignedListTest, APendingListWithoutItsSignatureIsFetchedAgainNotResumed) {
    Begin();
    engine.settings().SetString("ContentPublicKey", key.publicBase64);
    src.Set("files/main/b.txt", "main b v2");
    PublishSigned(2, key.privatePath);
    // Left by a run before the key was configured: a list nobody checked, naming a file of its own.
    std::string list = ReadText(temp / "host/2/mainflist.txt");
    // The extra entry has the right MD5 and size (4 bytes), and the host serves the file. If the
    // pending list were resumed, evil.txt would therefore be downloaded without any error, and the
    // checks below would see it.
    WriteText(temp / "data/Lastmainflist.txt", list + "files/main/evil.txt|" + Util::md5("evil") + "|4\n");
    WriteText(temp / "host/2/files/main/evil.txt", "evil");
    ASSERT_TRUE(CheckAndWait());
    ExpectUpdated();
    EXPECT_TRUE(log.Contains("mainflist: pending list refused, it has no signature"));
    // The list and its signature, once each.
    EXPECT_EQ(CountRequests("/2/mainflist.txt", false), 2u);
    EXPECT_EQ(CountRequests("/2/mainflist.txt.sig", false), 1u);
    EXPECT_EQ(CountRequests("evil", false) + CountRequests("evil", true), 0u);
    EXPECT_FALSE(fs::exists(temp / "data/files/main/evil.txt"));
}

}  // namespace
}  // namespace hall::test
