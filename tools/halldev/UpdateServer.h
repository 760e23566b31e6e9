#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "halldev/HttpServer.h"

namespace hall::dev {

// How the update service or the content hosts misbehave, for tests of the shell.
struct UpdateFault {
    enum class Kind {
        OldList,       // the content network answers a list with the previous version's
        CdnMiss,       // files whose path contains `path`: 404 on the content network only
        BadBytes,      // files whose path contains `path`: wrong bytes on both hosts
        NotJson,       // the service answers text that is not JSON
        NoSuccess,     // the service answers a JSON object without "isSuccess"
        Slow,          // the service answers after `seconds`
        Reset,         // files whose path contains `path`: the connection is reset mid-body
        Truncated,     // files whose path contains `path`: the body ends early
        ServiceError,  // the service's `count`-th request (0: every one) answers status 500
        Cut,           // file answers longer than `count` bytes end after `count` bytes (both hosts)
        NoList,        // lists whose path contains `path`: 404 on both hosts
    };
    Kind kind;
    std::string path;
    double seconds = 0;
    int count = 0;

    // "old-list", "cdn-miss:PATH", "bad-bytes:PATH", "not-json", "no-success", "slow:S",
    // "reset:PATH", "truncated:PATH", "service-error:N", "cut:N", "no-list:PATH".
    static std::optional<UpdateFault> Parse(const std::string& text);
};

// The update service and the content network on one port, the master content host on
// another, all serving a root that `hallpack publish` made: "versions.json" (what the
// service announces) and one folder per version. Files are served with byte ranges
// ("Range: bytes=N-" or "bytes=N-M": 206, or 416 past the end).
class UpdateServer {
  public:
    struct Options {
        std::string root;
        int port = 0;
        int masterPort = 0;
        std::vector<UpdateFault> faults;
    };
    struct Request {
        bool master;
        std::string path;
        std::string range = {};  // the "Range" header, "" without one
    };

    explicit UpdateServer(Options options);
    ~UpdateServer();

    bool Start(std::string& error);
    void Stop();
    int Port() const;
    int MasterPort() const;

    // Faults may change while the server runs (tests).
    void SetFaults(std::vector<UpdateFault> faults);
    std::vector<Request> Requests() const;
    // The service requests' "data" parameters, decoded, in arrival order.
    std::vector<std::string> ServiceQueries() const;
    void ClearLog();

  private:
    void Handle(HttpServer::Exchange& exchange, bool master);
    void Service(HttpServer::Exchange& exchange, const std::string& query);
    void Content(HttpServer::Exchange& exchange, const std::string& path, bool master);
    std::vector<UpdateFault> Faults() const;

    Options m_options;
    std::unique_ptr<HttpServer> m_content;
    std::unique_ptr<HttpServer> m_master;
    mutable std::mutex m_lock;  // guards m_options.faults, m_requests, m_queries, m_serviceCount
    std::vector<Request> m_requests;
    std::vector<std::string> m_queries;
    int m_serviceCount = 0;
};

// halldev update --root DIR --port P --master-port Q [--fault F]... [--seconds S]
int UpdateCommand(const std::vector<std::string>& args);

}  // namespace hall::dev
