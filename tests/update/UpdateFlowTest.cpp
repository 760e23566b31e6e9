// The version check and the download end to end against the local update service.
#include <sys/mount.h>
#include <sys/stat.h>
#include "UpdateTestSupport.h"

#include "core/Singletons.h"
#include "update/FreeSpace.h"
#include "update/ResourceUpdater.h"
#include "update/UpdateFlow.h"
#include "update/UpdateService.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

struct Check {
    std::string text;
    float value;
    bool isError;
};
// One report of the download. Index -1 means the update failed; at the end of a good one the index
// equals the count.
struct Progress {
    int count;
    float totalRam;
    int index;
    float ram;
};

// Runs the check and the download against a local server that plays the service, the content
// network and the master. A test calls Begin, changes src, publishes it as a version and calls
// CheckAndWait. The order matters: Begin installs src as it stands as version 1, so only later
// changes make an update.
class UpdateFlowTest : public UpdateTest {
  protected:
    UpdateFlowTest() : src(temp / "src") {
        // loginflist takes the files under files/login/ and mainflist, with its empty prefix, the
        // rest: when one file of each folder changes, mainflist's loader counts 1.
        src.Lists({"loginflist=files/login/", "mainflist="});
        src.Set("files/login/a.txt", "login a v1");
        src.Set("files/main/b.txt", "main b v1");
        src.Set("files/main/c.txt", "main c v1");
    }
    // Some tests call this once a round, each time for a new server. The flag keeps the handlers
    // from being added to the same singletons again, which would store each report twice.
    void Begin(std::vector<dev::UpdateFault> faults = {}) {
        StartServer(std::move(faults));
        InstallPackage(src, 1);
        checker = ComponentSingleton<VersionChecker>::Instance();
        updater = ComponentSingleton<ResourceUpdater>::Instance();
        if (subscribed) return;
        subscribed = true;
        checker->check.Add([this](std::string t, float v, bool e) { checks.push_back({t, v, e}); });
        updater->updateResourceDelegate.Add([this](int c, float t, int i, float r) {
            progress.push_back({c, t, i, r});
        });
    }
    bool subscribed = false;
    // Reads the last report of the check and of the download. An old error in either would end the
    // next wait at once, so a retry clears the one that holds it.
    bool Failed() const {
        return (!checks.empty() && checks.back().isError) ||
               (!progress.empty() && progress.back().index == -1);
    }
    // Three ends stop the wait: nothing to update (reloads), an update done (updatesFinished), or
    // a failure. True therefore does not mean success. Neither counter is reset, so a call after a
    // success would not wait.
    bool CheckAndWait() {
        checker->Check();
        return RunUntil([this] { return reloads > 0 || updatesFinished > 0 || Failed(); });
    }
    std::vector<std::string> ServiceLists() const {
        std::vector<std::string> names;
        for (const std::string& q : server->ServiceQueries())
            names.push_back(q.substr(2, q.find('"', 2) - 2));
        return names;
    }

    SourceTree src;
    VersionChecker* checker = nullptr;
    ResourceUpdater* updater = nullptr;
    std::vector<Check> checks;
    std::vector<Progress> progress;
};

TEST_F(UpdateFlowTest, NothingToUpdateStartsTheScripts) {
    Begin();
    PublishVersion(src, 1);
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(updatesFinished, 0);
    EXPECT_EQ(ServiceLists(), (std::vector<std::string>{"loginflist", "mainflist"}));
    // The query carries the version installed by Begin.
    EXPECT_EQ(server->ServiceQueries()[1], R"({"mainflist":1})");
    EXPECT_TRUE(FileRequests(false).empty());
    EXPECT_TRUE(log.Contains("mainflist not Need Update"));
    EXPECT_TRUE(log.Contains("mainflist URL-->http://127.0.0.1:"));
    EXPECT_TRUE(log.Contains("data=%7b%22mainflist%22%3a1%7d"));
}

TEST_F(UpdateFlowTest, FourRequestsInOrderWithTwoChildLists) {
    Begin();
    // Both child lists have to be in the data directory before the two Const calls below look for
    // them. The published version holds neither, and the check still ends without an update.
    WriteText(temp / "data/aflist.txt", "version=3\nbaseurl=x/\n");
    WriteText(temp / "data/bflist.txt", "version=4\nbaseurl=x/\n");
    Const::InitFlistFile();
    Const::GetChildFlists();
    ASSERT_TRUE(Const::isChildGame);
    PublishVersion(src, 1);
    ASSERT_TRUE(CheckAndWait());
    std::vector<std::string> lists = ServiceLists();
    std::vector<std::string> children(lists.begin() + 2, lists.end());
    // The children are asked for in the order of Const::flists, which this test does not fix. The
    // names are sorted to compare them, and the order is checked against flists itself.
    std::sort(children.begin(), children.end());
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0], "loginflist");
    EXPECT_EQ(lists[1], "mainflist");
    EXPECT_EQ(children, (std::vector<std::string>{"aflist", "bflist"}));
    EXPECT_EQ(lists[2], (*Const::flists)[0]);
    EXPECT_EQ(reloads, 1);
}

TEST_F(UpdateFlowTest, ASecondRequestFailingStopsTheCheckAndTheRetryStartsOver) {
    Begin({*dev::UpdateFault::Parse("service-error:2")});
    PublishVersion(src, 1);
    ASSERT_TRUE(CheckAndWait());
    ASSERT_TRUE(Failed());
    EXPECT_EQ(ServiceLists(), (std::vector<std::string>{"loginflist", "mainflist"}));
    EXPECT_EQ(checks.back().text, "ERROR_NETWORK");
    EXPECT_EQ(checks.back().value, 1.0f);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(log.Contains("VersionChecker Error...............HTTP status 500"));
    // Ten more frames would give a check that had not stopped the time to send a third request.
    RunFrames(10);
    // The progress value outlives the failure: the retry's first report lies 0.1 above it instead
    // of starting from zero.
    float before = checker->pregressValue;
    EXPECT_EQ(ServiceLists().size(), 2u);

    checks.clear();
    server->SetFaults({});
    // Otherwise ServiceLists would return the failed run's queries ahead of the retry's.
    server->ClearLog();
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(ServiceLists(), (std::vector<std::string>{"loginflist", "mainflist"}));
    ASSERT_FALSE(checks.empty());
    EXPECT_NEAR(checks.front().value, before + 0.1f, 1e-4);
}

TEST_F(UpdateFlowTest, RepliesThatAreNotUsableAreCheckErrors) {
    for (const char* fault : {"not-json", "no-success"}) {
        SCOPED_TRACE(fault);
        Begin({*dev::UpdateFault::Parse(fault)});
        PublishVersion(src, 1, /*force=*/true);
        ASSERT_TRUE(CheckAndWait());
        EXPECT_TRUE(Failed());
        EXPECT_EQ(ServiceLists().size(), 1u);
        EXPECT_EQ(reloads, 0);
        // Begin starts a new server in the next round, so the old server, the managers and the
        // stored error have to go first.
        server->Stop();
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        checks.clear();
    }
}

TEST_F(UpdateFlowTest, AnUpdateOfTwoListsFetchesBothListsBeforeAnyFile) {
    Begin();
    src.Set("files/login/a.txt", "login a v2");
    src.Set("files/main/b.txt", "main b v2");
    PublishVersion(src, 2);
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(updatesFinished, 1);
    auto requests = server->Requests();
    // firstFile starts past the end so that std::min settles on the earliest file request. With no
    // file request at all the comparison would pass too; the exact list of files below rules that
    // out.
    size_t lastList = 0, firstFile = requests.size();
    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].path.ends_with("flist.txt"))
            lastList = i;
        else if (requests[i].path.find("/files/") != std::string::npos)
            firstFile = std::min(firstFile, i);
    }
    EXPECT_LT(lastList, firstFile);
    EXPECT_EQ(FileRequests(false), (std::vector<std::string>{"/2/files/login/a.txt", "/2/files/main/b.txt"}));
    EXPECT_EQ(ReadText(temp / "data/files/login/a.txt"), "login a v2");
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v2");
    EXPECT_EQ(ReadText(temp / "data/mainflist.txt"), ReadText(temp / "host/2/mainflist.txt"));
    // The scripts start before the versions are recorded.
    EXPECT_EQ(versionAtFinish, "");
    EXPECT_EQ(engine.settings().GetString("Version", ""), "2.2");
    // Each loader counts its own files, 1 here, while the progress reports below count 2 over both
    // lists.
    EXPECT_TRUE(log.Contains("mainflist_Loader Success------------Count=>1"));
    RunFrames(2);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().count, 2);
    EXPECT_EQ(progress.back().index, 2);
}

// "Last" before a list's name marks a list that was fetched but whose update is not finished. The
// login loader thus has its list at once and sends no request for it, yet its files must still
// wait for mainflist.
TEST_F(UpdateFlowTest, AListResumedFirstWaitsForTheListsAfterIt) {
    Begin();
    src.Set("files/login/a.txt", "login a v2");
    src.Set("files/main/b.txt", "main b v2");
    PublishVersion(src, 2);
    // An earlier run fetched the login list and stopped.
    fs::copy_file(temp / "host/2/loginflist.txt", temp / "data/Lastloginflist.txt");
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(updatesFinished, 1);
    auto requests = server->Requests();
    auto mainList = std::find_if(requests.begin(), requests.end(),
                                 [](auto& r) { return r.path.ends_with("/2/mainflist.txt"); });
    auto firstFile = std::find_if(requests.begin(), requests.end(),
                                  [](auto& r) { return r.path.find("/files/") != std::string::npos; });
    ASSERT_NE(mainList, requests.end());
    EXPECT_LT(mainList - requests.begin(), firstFile - requests.begin());
    EXPECT_EQ(CountRequests("/2/loginflist.txt", false), 0u);
    EXPECT_EQ(ReadText(temp / "data/files/login/a.txt"), "login a v2");
    EXPECT_EQ(engine.settings().GetString("Version", ""), "2.2");
}

TEST_F(UpdateFlowTest, AnOldListOnTheContentNetworkMovesTheListAndItsFilesToTheMaster) {
    Begin();
    // Version 2 repeats the files of version 1, so b.txt of version 3 is the one file that differs
    // from the installed package.
    PublishVersion(src, 2);
    src.Set("files/main/b.txt", "main b v3");
    PublishVersion(src, 3);
    server->SetFaults({*dev::UpdateFault::Parse("old-list")});
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(updatesFinished, 1);
    EXPECT_EQ(CountRequests("/3/mainflist.txt", true), 1u);
    EXPECT_TRUE(FileRequests(false).empty());
    EXPECT_EQ(FileRequests(true), (std::vector<std::string>{"/3/files/main/b.txt"}));
    EXPECT_TRUE(log.Contains("Use Maeter  URL........................."));
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v3");
    EXPECT_EQ(engine.settings().GetString("Version", ""), "3.3");
}

// b.txt is asked for twice, first from the content network and then from the master, but it is one
// file in the loader's count: with c.txt that makes 2.
TEST_F(UpdateFlowTest, AContentNetworkMissFetchedFromTheMasterCountsOnce) {
    Begin({*dev::UpdateFault::Parse("cdn-miss:main/b.txt")});
    src.Set("files/main/b.txt", "main b v2");
    src.Set("files/main/c.txt", "main c v2");
    PublishVersion(src, 2);
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(updatesFinished, 1);
    EXPECT_EQ(FileRequests(true), (std::vector<std::string>{"/2/files/main/b.txt"}));
    EXPECT_TRUE(log.Contains("downURL...Error......HTTP status 404"));
    EXPECT_TRUE(log.Contains("mainflist_Loader Success------------Count=>2"));
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v2");
}

TEST_F(UpdateFlowTest, ASecondMismatchIsCountedNotRetriedAndTheUpdateFails) {
    Begin({*dev::UpdateFault::Parse("bad-bytes:main/b.txt")});
    std::string listBefore = ReadText(temp / "data/mainflist.txt");
    src.Set("files/login/a.txt", "login a v2");
    src.Set("files/main/b.txt", "main b v2");
    src.Set("files/main/c.txt", "main c v2");
    PublishVersion(src, 2);
    ASSERT_TRUE(CheckAndWait());
    ASSERT_TRUE(Failed());
    RunFrames(3);
    EXPECT_EQ(progress.back().index, -1);
    EXPECT_EQ(CountRequests("/2/files/main/b.txt", false), 1u);
    EXPECT_EQ(CountRequests("/2/files/main/b.txt", true), 1u);
    EXPECT_EQ(CountRequests("/2/files/main/c.txt", false), 1u);
    EXPECT_TRUE(log.Contains("mainflist_Loader Fail->------------>"));
    // Nothing verified is lost: the old copy stays, the list and "Version" are unchanged;
    // the login list, complete before, is current already.
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v1");
    EXPECT_EQ(ReadText(temp / "data/mainflist.txt"), listBefore);
    // The retry goes on from this pending list, which is why it sends no request for
    // mainflist.txt.
    EXPECT_TRUE(fs::exists(temp / "data/Lastmainflist.txt"));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "");
    EXPECT_EQ(updatesFinished, 0);

    // The retry resumes from the pending list: the file verified already is not fetched again.
    server->SetFaults({});
    server->ClearLog();
    progress.clear();
    ASSERT_TRUE(CheckAndWait());
    ASSERT_EQ(updatesFinished, 1);
    EXPECT_EQ(FileRequests(false), (std::vector<std::string>{"/2/files/main/b.txt"}));
    EXPECT_EQ(CountRequests("/2/mainflist.txt", false), 0u);
    EXPECT_TRUE(log.Contains("files/main/c.txt is Exist.........."));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "2.2");
}

TEST_F(UpdateFlowTest, BrokenTransfersFallBackToTheMaster) {
    for (const char* fault : {"reset:main/b.txt", "truncated:main/b.txt"}) {
        SCOPED_TRACE(fault);
        Begin();
        src.Set("files/main/b.txt", std::string(64 * 1024, 'b') + fault);
        PublishVersion(src, 2);
        // Both hosts misbehave: the file is unobtainable and the update fails.
        server->SetFaults({*dev::UpdateFault::Parse(fault)});
        ASSERT_TRUE(CheckAndWait());
        RunFrames(3);
        EXPECT_TRUE(Failed());
        EXPECT_TRUE(log.Contains("NewDownURL...Error......"));
        EXPECT_TRUE(ReadText(temp / "data/files/main/b.txt") == "main b v1");
        // New bytes are written to a .hsnew file beside the target, and a failed transfer must not
        // leave it behind.
        EXPECT_FALSE(fs::exists(temp / "data/files/main/b.txt.hsnew"));
        // Begin installs src as version 1, so b.txt needs its first text again before the next
        // round. The host and data folders are emptied too, or the published version 2 and the
        // pending list would carry over.
        src.Set("files/main/b.txt", "main b v1");
        server->Stop();
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        progress.clear();
        checks.clear();
        fs::remove_all(temp / "host");
        fs::remove_all(temp / "data");
        fs::create_directories(temp / "data");
    }
}

// A failure with a fallback after it is a warning, one that stops the stage an error; the
// stopped stage is kept with its error for the run's report, and a retry clears it.
struct FailureCase {
    const char* fault;  // a fault mode of the server, or a file of the host root that is missing
    const char* line;
    engine::LogType type;
    const char* stage;  // "" when the update goes through
    const char* error;  // part of the kept error
};

class UpdateFailureTest : public UpdateFlowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpdateFailureTest, IsAWarningOrAnErrorAndTheStoppedStageIsKept) {
    const FailureCase& c = GetParam();
    Begin();
    src.Set("files/main/b.txt", std::string(64 * 1024, 'b') + c.fault);
    PublishVersion(src, 2);
    // Parse gives nothing for a string that is no fault mode; the string is then a path under the
    // host folder. The file's text is kept before the file is removed, so that the retry can put
    // it back.
    auto fault = dev::UpdateFault::Parse(c.fault);
    std::string missing = fault ? "" : ReadText(temp / "host" / c.fault);
    if (fault)
        server->SetFaults({*fault});
    else
        fs::remove(temp / "host" / c.fault);
    ASSERT_TRUE(CheckAndWait());
    RunFrames(3);
    EXPECT_EQ(log.TypeOf(c.line), c.type);
    auto failure = update::UpdateFlow::LastFailure();
    // An empty stage means the fallback worked: the warning is in the log, but no failure may be
    // kept.
    if (!*c.stage) {
        EXPECT_FALSE(failure) << failure->stage << ": " << failure->error;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stage, c.stage);
    EXPECT_NE(failure->error.find(c.error), std::string::npos) << failure->error;
    server->SetFaults({});
    if (!fault) WriteText(temp / "host" / c.fault, missing);
    checks.clear();
    progress.clear();
    ASSERT_TRUE(CheckAndWait());
    RunFrames(3);
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(update::UpdateFlow::LastFailure()) << "the retry went through";
}

// 2/mainflist.txt appears twice because one removed file gives two log lines: a warning when the
// content network lacks it, since the master is still to be tried, and an error when the master
// lacks it too. Both cases end as a failure of the download stage.
INSTANTIATE_TEST_SUITE_P(
    Failures, UpdateFailureTest,
    ::testing::Values(FailureCase{"service-error:0", "VersionChecker Error...............HTTP status 500",
                                  engine::LogType::Error, "version check", "/service/sync/resversion?"},
                      FailureCase{"cdn-miss:main/b.txt", "downURL...Error......HTTP status 404",
                                  engine::LogType::Warning, "", ""},
                      FailureCase{"2/mainflist.txt", "CDN Error=====", engine::LogType::Warning, "download",
                                  "mainflist: http://"},
                      FailureCase{"2/mainflist.txt", "Use Master Error====", engine::LogType::Error,
                                  "download", "HTTP status 404"},
                      FailureCase{"reset:main/b.txt", "NewDownURL...Error......", engine::LogType::Error,
                                  "download", "mainflist: http://"},
                      FailureCase{"bad-bytes:main/b.txt", "mainflist_Loader Fail->------------>",
                                  engine::LogType::Error, "download", "did not match"}));

TEST_F(UpdateFlowTest, AListPathOutsideTheDataDirectoryIsAFailedFile) {
    Begin();
    PublishVersion(src, 2);
    // A hostile list: one entry climbs out of the data directory.
    std::string list = ReadText(temp / "host/2/mainflist.txt");
    // Digest and size fit the file placed on the host, "evil" with 4 bytes, so the path alone can
    // cause the refusal. The request counts below show that the file was not even asked for.
    list += "../escaped.txt|" + Util::md5("evil") + "|4\n";
    WriteText(temp / "host/2/mainflist.txt", list);
    WriteText(temp / "host/escaped.txt", "evil");
    ASSERT_TRUE(CheckAndWait());
    RunFrames(3);
    EXPECT_TRUE(Failed());
    EXPECT_FALSE(fs::exists(temp / "escaped.txt"));
    EXPECT_TRUE(log.Contains("refused the path ../escaped.txt"));
    EXPECT_EQ(CountRequests("escaped", false) + CountRequests("escaped", true), 0u);
    EXPECT_EQ(engine.settings().GetString("Version", ""), "");
}

TEST_F(UpdateFlowTest, AListPathWhoseFolderIsPastThePathLimitIsAFailedFile) {
    // The URL's "./" parts are dropped (the file is served), the data path keeps them: its
    // folder cannot be made. That threw inside the loader's task, and the update never ended.
    Begin();
    src.Set("files/main/b.txt", "main b v2");
    PublishVersion(src, 2);
    // 10 characters plus 2100 times "/." make 4210, past Linux's path limit of 4096. The digest
    // and the 9 bytes are those of b.txt itself, so the download matches and the write is what
    // fails.
    std::string deep = "files/main";
    for (int i = 0; i < 2100; ++i)
        deep += "/.";
    std::string list = ReadText(temp / "host/2/mainflist.txt");
    list += deep + "/b.txt|" + Util::md5("main b v2") + "|9\n";
    WriteText(temp / "host/2/mainflist.txt", list);
    ASSERT_TRUE(CheckAndWait());
    RunFrames(3);
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(log.Contains("cannot create "));
    EXPECT_GE(CountRequests("/2/files/main/b.txt", true), 1u) << "fetched, then refused at writing";
    EXPECT_EQ(engine.settings().GetString("Version", ""), "");
    EXPECT_EQ(updatesFinished, 0);
}

TEST_F(UpdateFlowTest, AListFlistManagerCannotReadFailsTheUpdate) {
    Begin();
    PublishVersion(src, 2);
    WriteText(temp / "host/2/mainflist.txt", "this is not a version list\n");
    // Kept to show that a downloaded list which cannot be read does not replace the installed one.
    std::string listBefore = ReadText(temp / "data/mainflist.txt");
    ASSERT_TRUE(CheckAndWait());
    RunFrames(3);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(ReadText(temp / "data/mainflist.txt"), listBefore);
    EXPECT_EQ(updatesFinished, 0);
}

TEST_F(UpdateFlowTest, AFullDiskFailsTheUpdateAndKeepsWhatWasVerified) {
    // Mounted before Begin, so the installed package, the pending list and the downloads share the
    // 256 KB.
    if (::mount("tmpfs", (temp / "data").c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // The disk fills after the free-space check (another writer): the writes themselves fail.
    update::FreeSpace::SetQueryForTests(
        [](const std::string&) { return std::optional<uint64_t>(uint64_t{1} << 40); });
    Begin();
    std::string listBefore = ReadText(temp / "data/mainflist.txt");
    // 512 KB is twice the size of the disk. The query above answers 1 << 40 bytes, which is 1 TiB,
    // so the check for free space passes and the write has to fail.
    src.Set("files/main/b.txt", std::string(512 * 1024, 'x'));
    PublishVersion(src, 2);
    // Everything the assertions need is read while the disk is mounted, and the managers and
    // objects are gone before it is unmounted. The assertions come last, because a failing ASSERT
    // returns early and would leave the mount in place.
    bool ran = CheckAndWait();
    RunFrames(3);
    bool failed = Failed();
    std::string b = ReadText(temp / "data/files/main/b.txt");
    std::string list = ReadText(temp / "data/mainflist.txt");
    bool temporary = fs::exists(temp / "data/files/main/b.txt.hsnew");
    if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
    engine.DestroyAllObjects(true);
    ::umount2((temp / "data").c_str(), MNT_DETACH);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(failed);
    EXPECT_EQ(b, "main b v1");
    EXPECT_EQ(list, listBefore);
    EXPECT_FALSE(temporary);
    EXPECT_TRUE(log.Contains("WriteAllBytes Exception->"));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "");
}

TEST_F(UpdateFlowTest, LocalFileUrlsNamedByTheServiceOrAListAreRefused) {
    // A file:// list URL copied a local file in as the pending list; one of a pipe or device
    // blocked the main thread inside the transfer for ever.
    WriteText(temp / "secret.txt", "root:x:0:0\n");
    // Opening a pipe for reading waits until a writer opens it, so a transfer from it would hang
    // and not fail.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string url;
        bool baseUrl;  // the list's baseurl, else the service's list URL
        std::string log;
    } cases[] = {
        {"a local file as the list", "file://" + (temp / "secret.txt").string(), false,
         "mainflist: refused the list URL file://"},
        {"a pipe as the list", "FILE://" + (temp / "pipe").string(), false,
         "mainflist: refused the list URL FILE://"},
        {"a local folder as the base", "file://" + (temp / "host/2/").string(), true,
         "mainflist: refused the base URL file://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        src.Set("files/main/b.txt", "main b v2");
        PublishVersion(src, 2, /*force=*/true);
        // A base URL is changed inside the published list, a list URL inside the service's
        // versions.json. The replacement runs from "baseurl=" up to the newline, so the list's
        // other lines stay as they were.
        if (c.baseUrl) {
            std::string list = ReadText(temp / "host/2/mainflist.txt");
            size_t at = list.find("baseurl=");
            ASSERT_NE(at, std::string::npos);
            list.replace(at, list.find('\n', at) - at, "baseurl=" + c.url);
            WriteText(temp / "host/2/mainflist.txt", list);
        } else {
            auto versions = nlohmann::json::parse(ReadText(temp / "host/versions.json"));
            versions["mainflist"]["url"] = c.url;
            WriteText(temp / "host/versions.json", versions.dump());
        }
        ASSERT_TRUE(CheckAndWait());
        RunFrames(3);
        EXPECT_TRUE(Failed());
        EXPECT_TRUE(log.Contains(c.log));
        // With a refused base URL the list itself came from the server, so a pending copy may
        // exist; only a refused list URL rules one out.
        if (!c.baseUrl) {
            EXPECT_FALSE(fs::exists(temp / "data/Lastmainflist.txt"));
        }
        EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v1");
        EXPECT_TRUE(FileRequests(true).empty());
        EXPECT_EQ(updatesFinished, 0);
        src.Set("files/main/b.txt", "main b v1");
        server->Stop();
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        progress.clear();
        checks.clear();
        // The log is searched as a whole, so each round has to start with an empty one.
        log.Clear();
        fs::remove_all(temp / "host");
        fs::remove_all(temp / "data");
        fs::create_directories(temp / "data");
    }
}

TEST_F(UpdateFlowTest, AServiceReplyPastItsSizeLimitIsACheckErrorAndNothingMore) {
    // A reply holds version numbers: a 50 MB one was read, and parsed twice, on the main thread.
    Begin();
    src.Set("files/main/b.txt", "main b v2");
    PublishVersion(src, 2);
    auto versions = nlohmann::json::parse(ReadText(temp / "host/versions.json"));
    // The padding alone has the limit's 262144 bytes, so the reply as a whole is past it. One
    // query is then the last: the check does not go on to mainflist.
    versions["loginflist"]["padding"] = std::string(update::UpdateService::kMaxReplyBytes, 'x');
    WriteText(temp / "host/versions.json", versions.dump());
    ASSERT_TRUE(CheckAndWait());
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(log.Contains("VersionChecker Error...............the answer is larger than 262144 bytes"));
    EXPECT_EQ(ServiceLists().size(), 1u);
    EXPECT_TRUE(FileRequests(false).empty());
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v1");

    // Below the limit the same reply is used.
    checks.clear();
    // Half the limit leaves room for the other fields. The padding is ignored, and the versions
    // beside it lead to the update.
    versions["loginflist"]["padding"] = std::string(update::UpdateService::kMaxReplyBytes / 2, 'x');
    WriteText(temp / "host/versions.json", versions.dump());
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(updatesFinished, 1);
    EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v2");
}

TEST_F(UpdateFlowTest, AServiceSlowerThanTheTimeOutIsANetworkError) {
    Begin({*dev::UpdateFault::Parse("slow:6")});
    PublishVersion(src, 1);
    // Check is called directly so that the wait can have a limit of its own: the checker's
    // time-out has to pass before the failure is reported. The single query shows that a request
    // that timed out is not sent again.
    checker->Check();
    ASSERT_TRUE(RunUntil([this] { return Failed() || reloads > 0; }, 30));
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(log.Contains("VersionChecker Error..............."));
    EXPECT_EQ(ServiceLists().size(), 1u);
}

}  // namespace
}  // namespace hall::test
