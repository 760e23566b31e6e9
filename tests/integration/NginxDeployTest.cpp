// The static deployment of docs/deploy.md with a real nginx on loopback, run as the current user
// from a temporary folder: the site block of the doc, a host root that hallpack publish
// --static-service wrote, and two runs of the hallshell executable through it (a first run, then
// an update to a newly published version that fetches only the changed files).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// Serves a published folder through a private nginx and checks, from the shell's output, the
// access log and libcurl requests, that clients get what they need. The fixture's set-up reads the
// site template, starts nginx on two free ports and packages the sample, in that order, and stops
// at the first step that fails or skips. Each test then publishes into the host root, runs the
// shell and asks which requests arrived since the last look. The ports picked at start-up go into
// the URLs, the published lists and the log lines, so they must stay fixed for the whole test.
extern char** environ;

namespace hall {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so logs can be read before
// anything has written them.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// caller's next step. It replaces old content but does not create the parent folder.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The search goes on behind the inserted text, so a value that contains the placeholder is not
// expanded again and the loop ends. `from` must not be empty.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs a command line with its output in `log`; its exit code (-1: no normal exit).
int RunCommand(const std::string& command, const fs::path& log) {
    // The command goes through the shell, which splits it into words and truncates the log on each
    // run. The file redirection has to come before 2>&1, or stderr would not reach the log.
    int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 3 arrives as
    // 768 and must be unpacked.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A loopback port that was free a moment ago (nginx cannot take port 0).
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces leave sin_port at 0, which makes bind pick a free port; getsockname then reads
    // back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    // The socket is closed on success too, because nginx has to bind the same port next. Another
    // program can take it in between, which is why StartNginx retries.
    if (fd >= 0) ::close(fd);
    return port;
}

bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A completed connect is enough to show that something listens; no request is sent.
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

std::string FindNginx() {
    // The first executable candidate wins. An empty result makes SetUp skip the test instead of
    // failing it.
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// The site block of docs/deploy.md: the nginx block after the line that marks it.
std::string SiteTemplate(const fs::path& doc) {
    std::string text = ReadText(doc);
    size_t mark = text.find("<!-- The block below is the site the nginx deployment test runs");
    if (mark == std::string::npos) return {};
    // The search starts at the marker, so an nginx block earlier in the document is not taken by
    // mistake.
    size_t start = text.find("```nginx\n", mark);
    if (start == std::string::npos) return {};
    // Steps over the opening fence: three backquotes, five letters and the newline are 9
    // characters.
    start += 9;
    size_t end = text.find("\n```", start);
    // The + 1 keeps the newline that ends the last line of the block. A missing marker or fence
    // gives an empty string, which SetUp reports as a failure.
    return end == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

struct Response {
    // Stays 0 when the transfer itself failed, so it cannot be confused with an HTTP status.
    long status = 0;
    // The raw header lines in lower case, values included; search them with lower-case text.
    std::string headers;
    std::string body;
};

// The libcurl callback for both body and headers, with the target string in `out`. Data may come
// in several pieces, so it appends. Returning any count other than the bytes received would make
// libcurl abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Response Get(const std::string& url) {
    Response response;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // An HTTP error such as 404 still counts as CURLE_OK here, because CURLOPT_FAILONERROR is not
    // set, so its status is recorded like any other.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    // Header names are case-insensitive, so they are folded before the tests search them. The
    // unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(response.headers.begin(), response.headers.end(), response.headers.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return response;
}

class NginxDeployTest : public ::testing::Test {
  protected:
    // A missing nginx or an environment where it cannot run skips the test; a missing marked
    // block, a refused site or a failed packaging fails it.
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        sourceDir = source;
        nginx = FindNginx();
        if (nginx.empty())
            GTEST_SKIP()
                << "nginx is not installed (the Debian package nginx; scripts/bootstrap installs it)";
        site = SiteTemplate(sourceDir / "docs/deploy.md");
        ASSERT_FALSE(site.empty()) << "no marked nginx block in docs/deploy.md";
        // The host folder is the served root. nginx/temp is the parent of the five temporary paths
        // in MainConfig and has to exist before nginx uses them.
        fs::create_directories(root / "host");
        fs::create_directories(root / "nginx/temp");
        // A fatal assertion inside a helper only leaves that helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(StartNginx());
        // GTEST_SKIP in StartNginx also returns only from there, so without this check SetUp would
        // go on to package the sample.
        if (IsSkipped()) return;
        ASSERT_EQ(Run(std::string(HALLPACK_EXE) + " package " + (sourceDir / "content/sample").string() +
                          " " + (root / "package").string(),
                      "package"),
                  0)
            << ReadText(root / "package.log");
    }
    // GoogleTest calls this after a failed or skipped SetUp too, so it cannot assume that nginx
    // runs.
    void TearDown() override {
        // The guard is essential: kill with pid -1 would signal every process the user may signal.
        // Waiting afterwards makes sure nginx is gone before the fixture's members are destroyed.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        // Prints the server's side of the story and keeps the folder with the logs for inspection.
        if (HasFailure()) {
            std::fprintf(stderr, "nginx error log:\n%s\n", ReadText(root / "nginx/error.log").c_str());
            temp.Keep();
        }
    }

    int Run(const std::string& command, const std::string& name) {
        // The name selects the log file, so running twice under one name leaves only the later
        // output.
        return RunCommand(command, root / (name + ".log"));
    }

    // The main configuration of a private nginx: its own pid, logs and temporary folders, in
    // the foreground, one process (no user to switch to), and the site of the doc included.
    std::string MainConfig(bool withSite) const {
        fs::path dir = root / "nginx";
        std::string d = dir.string();
        // The log format is a contract with Served, Files and Count: a request for /2/news.txt on
        // port 8080 is logged as "8080 200 /2/news.txt". Leaving out the site gives a
        // configuration with no server block, which StartNginx uses as a control.
        return "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " +
               d +
               "/error.log notice;\nevents { worker_connections 64; }\nhttp {\n"
               "    log_format paths '$server_port $status $request_uri';\n    access_log " +
               d + "/access.log paths;\n    client_body_temp_path " + d +
               "/temp/body;\n    proxy_temp_path " + d + "/temp/proxy;\n    fastcgi_temp_path " + d +
               "/temp/fastcgi;\n    uwsgi_temp_path " + d + "/temp/uwsgi;\n    scgi_temp_path " + d +
               "/temp/scgi;\n" + (withSite ? "    include " + d + "/site.conf;\n" : "") + "}\n";
    }

    // nginx -t on a configuration: its output, empty when nginx accepts it.
    std::string Test(const fs::path& config) {
        fs::path dir = root / "nginx";
        // -e sends messages from before the configuration is read to the private log as well,
        // instead of the log path built into nginx.
        int code = RunCommand(
            nginx + " -t -q -p " + dir.string() + "/ -e " + dir.string() + "/error.log -c " + config.string(),
            dir / "test.log");
        return code == 0 ? std::string() : ReadText(dir / "test.log") + ReadText(dir / "error.log");
    }

    // Each attempt picks ports, writes the configurations, has nginx check them, starts it and
    // polls until both ports answer. On success `pid` holds the running child. A lost port leads
    // to another attempt; other problems end in a skip or a failure that the caller must look for.
    void StartNginx() {
        fs::path dir = root / "nginx";
        for (int attempt = 0; attempt < 5; ++attempt) {
            contentPort = FreePort();
            masterPort = FreePort();
            ASSERT_GT(contentPort, 0);
            ASSERT_GT(masterPort, 0);
            // The first probe socket is already closed when the second port is picked, so both
            // calls can return the same number. That uses up one attempt.
            if (contentPort == masterPort) continue;
            // Works on a copy, because `site` must keep its placeholders for the next attempt.
            std::string conf = site;
            Replace(conf, "@HOST_ROOT@", (root / "host").string());
            Replace(conf, "@CONTENT_LISTEN@", "127.0.0.1:" + std::to_string(contentPort));
            Replace(conf, "@MASTER_LISTEN@", "127.0.0.1:" + std::to_string(masterPort));
            // Both sites carry the same name; only the port tells them apart.
            Replace(conf, "@CONTENT_NAME@", "127.0.0.1");
            Replace(conf, "@MASTER_NAME@", "127.0.0.1");
            // After the five replacements no '@' may remain, so the block in the document cannot
            // use that character for anything else.
            ASSERT_EQ(conf.find('@'), std::string::npos) << "a value of the template left out:\n" << conf;
            WriteText(dir / "site.conf", conf);
            WriteText(dir / "nginx.conf", MainConfig(true));
            WriteText(dir / "bare.conf", MainConfig(false));
            // If nginx refuses the full configuration, the bare one decides who is to blame: bare
            // refused too means the environment, so skip; bare accepted means the documented site,
            // so fail.
            std::string refused = Test(dir / "nginx.conf");
            if (!refused.empty()) {
                std::string bare = Test(dir / "bare.conf");
                if (!bare.empty()) GTEST_SKIP() << "nginx cannot run here: " << bare;
                FAIL() << "nginx refuses the site of docs/deploy.md:\n" << refused << "\n" << conf;
            }
            // The checks above may have written to this log. Removing it means that an address
            // error found below comes from this start.
            fs::remove(dir / "error.log");
            std::vector<std::string> args = {nginx,
                                             "-p",
                                             dir.string() + "/",
                                             "-e",
                                             (dir / "error.log").string(),
                                             "-c",
                                             (dir / "nginx.conf").string()};
            // These pointers refer into the strings of `args`, which must stay unchanged until the
            // spawn. The array has to end with a null pointer.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Spawn actions run in the order they were added: stdout is opened on the file first,
            // then stderr is made a copy of it.
            posix_spawn_file_actions_addopen(&actions, 1, (dir / "nginx.out").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            // posix_spawn does not search PATH, so argv[0] must be the full path from FindNginx.
            int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            // The error number is the return value; posix_spawn does not report it through errno.
            if (rc != 0) GTEST_SKIP() << "nginx cannot be started: " << std::strerror(rc);
            bool exited = false;
            // Up to 500 rounds with a pause of 10 ms, so about five seconds, but it ends as soon
            // as both ports accept.
            for (int i = 0; i < 500; ++i) {
                if (Accepts(contentPort) && Accepts(masterPort)) return;
                int status = 0;
                // With WNOHANG the result is 0 while nginx runs and its pid once it has ended.
                // That call also reaps the child, so the clean-up below must not signal or wait
                // for it again.
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    exited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!exited) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
            // Keeps TearDown from signalling a process that has already been reaped.
            pid = -1;
            std::string error = ReadText(dir / "error.log") + ReadText(dir / "nginx.out");
            // Another program took a port between the check and nginx: other ports.
            if (error.find("Address already in use") != std::string::npos) continue;
            GTEST_SKIP() << "nginx cannot run here: " << error;
        }
        // Reached only when every attempt ended in equal ports or an address already in use.
        FAIL() << "no two free loopback ports for nginx in five tries";
    }

    // Ends in a slash, so callers append paths without a leading one.
    std::string ContentUrl() const { return "http://127.0.0.1:" + std::to_string(contentPort) + "/"; }

    // hallpack publish of `src` as `version` into the host root.
    void Publish(const fs::path& src, int version, const std::string& options) {
        // The base URL carries this run's port, which is how the published lists point back at the
        // private nginx. Call it inside ASSERT_NO_FATAL_FAILURE, or a failed publish will not stop
        // the test.
        ASSERT_EQ(
            Run(std::string(HALLPACK_EXE) + " publish " + options + " --version " + std::to_string(version) +
                    " --base-url " + ContentUrl() + " " + src.string() + " " + (root / "host").string(),
                "publish"),
            0)
            << ReadText(root / "publish.log");
    }

    // One run of the shell as docs/deploy.md starts it, up to the login scene; its output.
    std::string Shell(const std::string& name) {
        // Each call shares the data folder and preferences, so a second run continues from the
        // state of the first, while the package stays at version 1. The outer timeout of 120
        // seconds ends a run that overstays its own limit of 60.
        std::string command =
            std::string("timeout 120 ") + HALLSHELL_EXE + " --content " + (root / "package").string() +
            " --data " + (root / "data").string() + " --prefs " + (root / "prefs.sqlite").string() +
            " --web-url " + ContentUrl() +
            "service/sync/resversion? --master-address 127.0.0.1:" + std::to_string(masterPort) +
            " --pref ClientState=true --until-login --seconds 60 --debug";
        int code = Run(command, name);
        std::string output = ReadText(root / (name + ".log"));
        // A non-fatal check, because a method that returns a value cannot use ASSERT.
        EXPECT_EQ(code, 0) << output;
        return output;
    }

    // What nginx served since the previous call: "<port> <status> <path>" per request.
    std::vector<std::string> Served() {
        std::string log = ReadText(root / "nginx/access.log");
        std::vector<std::string> lines;
        // `m_logSeen` is a byte offset: with 300 bytes seen and 420 in the log, the last 120 are
        // returned. substr throws on a start beyond the end, hence the min.
        std::istringstream in(log.substr(std::min(log.size(), m_logSeen)));
        m_logSeen = log.size();
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The content files of `served` (lists and service left out), with the port and status.
    static std::vector<std::string> Files(const std::vector<std::string>& served) {
        std::vector<std::string> files;
        for (const std::string& line : served)
            if (line.find(" /service/") == std::string::npos && line.find("flist.txt") == std::string::npos)
                files.push_back(line);
        // Sorted, so comparisons do not depend on the order of the requests. Repeated lines stay,
        // so a file fetched twice shows up.
        std::sort(files.begin(), files.end());
        return files;
    }
    size_t Count(const std::vector<std::string>& served, const std::string& part) const {
        return std::count_if(served.begin(), served.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    fs::path sourceDir;
    hall::testing::TempDir temp{"hall-nginx"};
    // Initialised from `temp`, which must therefore be declared before it.
    fs::path root = temp.path();
    std::string nginx;
    std::string site;
    int contentPort = -1;
    int masterPort = -1;
    pid_t pid = -1;
    size_t m_logSeen = 0;
};

TEST_F(NginxDeployTest, TheShellStartsAndUpdatesThroughTheStaticSite) {
    ASSERT_NO_FATAL_FAILURE(Publish(sourceDir / "content/sample", 1, "--static-service"));

    // A first run on the package of version 1: the one reply tells it about version 1; it
    // fetches the lists and no file.
    std::string first = Shell("first");
    EXPECT_NE(first.find("sample: scripts version 1"), std::string::npos) << first;
    EXPECT_NE(first.find("hallshell: login scene 'login' open after"), std::string::npos) << first;
    auto served = Served();
    std::string port = std::to_string(contentPort) + " ";
    EXPECT_EQ(Count(served, port + "200 /service/sync/resversion?appid="), 2u) << "one question per list";
    EXPECT_EQ(Count(served, port + "200 /1/loginflist.txt"), 1u);
    EXPECT_EQ(Count(served, port + "200 /1/mainflist.txt"), 1u);
    EXPECT_EQ(Files(served), std::vector<std::string>{});

    // Version 2 published into the served root (the reply follows without the option): only
    // what it changed comes over, from the content network.
    fs::copy(sourceDir / "content/sample", root / "v2", fs::copy_options::recursive);
    // The update lies over the copied sample; without overwrite_existing, fs::copy reports an
    // error for a file that already exists.
    fs::copy(sourceDir / "content/update-v2", root / "v2",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(Publish(root / "v2", 2, ""));
    std::string second = Shell("second");
    EXPECT_NE(second.find("sample: scripts version 2 (updated scripts)"), std::string::npos) << second;
    served = Served();
    EXPECT_EQ(Count(served, port + "200 /2/mainflist.txt"), 1u);
    // An exact comparison, so an unchanged file fetched needlessly fails the test just as a
    // missing one does.
    EXPECT_EQ(Files(served),
              (std::vector<std::string>{port + "200 /2/lua/SampleVersion.lua", port + "200 /2/news.txt"}));
    EXPECT_EQ(ReadText(root / "data/news.txt"), ReadText(root / "host/2/news.txt"));

    // The site's answers as a CDN and the master host see them.
    std::string query = "service/sync/resversion?appid=1&os=android&source=&data=%7B%22mainflist%22%3A2%7D";
    Response reply = Get(ContentUrl() + query);
    EXPECT_EQ(reply.status, 200);
    // The query has no influence: the reply is the published file, byte for byte.
    EXPECT_EQ(reply.body, ReadText(root / "host/service/sync/resversion"));
    EXPECT_NE(reply.body.find("\"url\":\"" + ContentUrl() + "2/mainflist.txt\""), std::string::npos)
        << reply.body;
    EXPECT_NE(reply.headers.find("content-type: application/json"), std::string::npos) << reply.headers;
    EXPECT_NE(reply.headers.find("cache-control: no-cache"), std::string::npos) << reply.headers;
    Response announcement = Get(ContentUrl() + "versions.json");
    EXPECT_NE(announcement.headers.find("cache-control: no-cache"), std::string::npos)
        << announcement.headers;
    Response file = Get(ContentUrl() + "2/news.txt");
    EXPECT_EQ(file.status, 200);
    // 31536000 seconds are 365 days. The version number is part of the path, so such a file can be
    // cached long, while the reply and versions.json keep their URLs and must be revalidated.
    EXPECT_NE(file.headers.find("max-age=31536000"), std::string::npos) << file.headers;
    Response master = Get("http://127.0.0.1:" + std::to_string(masterPort) + "/2/news.txt");
    EXPECT_EQ(master.status, 200);
    EXPECT_EQ(master.body, ReadText(root / "host/2/news.txt"));
}

TEST_F(NginxDeployTest, ALargeFileResumesFromItsKeptPartThroughTheSite) {
    ASSERT_NO_FATAL_FAILURE(Publish(sourceDir / "content/sample", 1, "--static-service"));
    Shell("first");
    // The result is dropped on purpose: the call moves the log offset past the first run, so the
    // counts below cover only the second.
    Served();
    // Version 2 adds a 20 MB file; an earlier run kept its first 12 MB when its transfer broke
    // off, with the list's URL, size and MD5 beside it.
    fs::copy(sourceDir / "content/sample", root / "v2", fs::copy_options::recursive);
    std::string big(20'000'000, '\0');
    // Varied bytes instead of zeros, so a remainder joined at the wrong offset shows up in the
    // final comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteText(root / "v2/files/big.bin", big);
    ASSERT_NO_FATAL_FAILURE(Publish(root / "v2", 2, ""));
    std::string list = ReadText(root / "host/2/mainflist.txt");
    size_t line = list.find("big.bin|");
    ASSERT_NE(line, std::string::npos) << list;
    // "big.bin|" is 8 characters long, and the 32 hex digits of the MD5 follow it in the list
    // line.
    std::string md5 = list.substr(line + 8, 32);
    WriteText(root / "data/big.bin.hsnew", big.substr(0, 12'000'000));
    // The size noted is that of the complete file, not the 12,000,000 bytes kept.
    WriteText(root / "data/big.bin.hsnew.resume", ContentUrl() + "2/big.bin\n20000000\n" + md5 + "\n");

    std::string second = Shell("second");
    EXPECT_NE(second.find("hallshell: login scene 'login' open after"), std::string::npos) << second;
    auto served = Served();
    std::string port = std::to_string(contentPort) + " ";
    EXPECT_EQ(Count(served, "/2/big.bin"), 1u);
    // Together with the total of one above, this rules out both a full download with status 200
    // and a second request.
    EXPECT_EQ(Count(served, port + "206 /2/big.bin"), 1u) << "only the rest is asked for";
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 20 MB.
    EXPECT_TRUE(ReadText(root / "data/big.bin") == big);
    EXPECT_FALSE(fs::exists(root / "data/big.bin.hsnew"));
    EXPECT_FALSE(fs::exists(root / "data/big.bin.hsnew.resume"));
}

}  // namespace
}  // namespace hall
