/*
 * Answers the shell's update requests from a folder on disk and spoils the answers as the current
 * faults ask. Both hosts pass each exchange to Handle(), which logs it and sends it to Service()
 * for the version question or to Content() for a file; a flag tells the master host from the
 * content network. Faults, logs and the request counter share one mutex, which is held just for
 * short copies and updates and not while an answer is built or delayed. Port numbers are
 * meaningful after Start().
 */
#include "halldev/UpdateServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace hall::dev {

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Decodes form encoding: "%7B%22a%22%3A1%7D+x" becomes {"a":1} x. A percent sign with fewer than
// two characters after it is kept as it stands, so "50%" stays "50%".
std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns the first parameter of that name, decoded. A missing parameter and an empty one both
// give "". In "appid=1&data=%7B%7D" the search for "data" passes over the first part, goes on at
// index 8 and returns "{}".
std::string Parameter(const std::string& query, const std::string& name) {
    size_t at = 0;
    while (at < query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(at, end - at);
        // The "=" belongs to the comparison, so "data" does not match "database=1". Decoding comes
        // after the split, which lets a value hold an encoded "&".
        if (part.compare(0, name.size() + 1, name + "=") == 0) return UrlDecode(part.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

// Only paths below the root: no ".." part, no backslash.
bool IsServable(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

// "bytes=N-" or "bytes=N-M" (`to` -1 for the first).
bool ParseRange(const std::string& value, long long& from, long long& to) {
    if (value.compare(0, 6, "bytes=") != 0) return false;
    std::string range = value.substr(6);
    size_t dash = range.find('-');
    // Suffix ranges ("bytes=-5") and lists of ranges count as unknown forms; Content() then
    // answers with the whole body.
    if (dash == std::string::npos || dash == 0 || range.find(',') != std::string::npos) return false;
    char* end = nullptr;
    std::string first = range.substr(0, dash), second = range.substr(dash + 1);
    from = std::strtoll(first.c_str(), &end, 10);
    // `end` must have reached the terminator, so "5x" is refused instead of being read as 5.
    if (*end || from < 0) return false;
    to = -1;
    if (!second.empty()) {
        to = std::strtoll(second.c_str(), &end, 10);
        if (*end || to < from) return false;
    }
    return true;
}

}  // namespace

// Splits at the first colon, so a path may hold more of them: "cdn-miss:a:b" gives the path "a:b".
// An unknown name, a missing argument or one out of range gives nullopt.
std::optional<UpdateFault> UpdateFault::Parse(const std::string& text) {
    auto colon = text.find(':');
    std::string name = text.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : text.substr(colon + 1);
    // Starts out as the old-list fault, which the first test below returns unchanged; needsPath
    // overwrites kind and path for the others.
    UpdateFault f{Kind::OldList, {}, 0, 0};
    auto needsPath = [&](Kind k) -> std::optional<UpdateFault> {
        if (arg.empty()) return std::nullopt;
        f.kind = k;
        f.path = arg;
        return f;
    };
    if (name == "old-list" && arg.empty()) return f;
    if (name == "cdn-miss") return needsPath(Kind::CdnMiss);
    if (name == "bad-bytes") return needsPath(Kind::BadBytes);
    if (name == "reset") return needsPath(Kind::Reset);
    if (name == "truncated") return needsPath(Kind::Truncated);
    if (name == "no-list") return needsPath(Kind::NoList);
    if (name == "not-json" && arg.empty()) return UpdateFault{Kind::NotJson, {}, 0, 0};
    if (name == "no-success" && arg.empty()) return UpdateFault{Kind::NoSuccess, {}, 0, 0};
    char* end = nullptr;
    if (name == "slow") {
        double s = std::strtod(arg.c_str(), &end);
        // The empty argument needs its own test: strtod reads it as 0 and leaves `end` at the
        // terminator, as for a valid number.
        if (arg.empty() || *end || s < 0 || s > 600) return std::nullopt;
        return UpdateFault{Kind::Slow, {}, s, 0};
    }
    if (name == "cut") {
        long n = std::strtol(arg.c_str(), &end, 10);
        // Zero is refused here, while service-error below accepts it with the meaning "every
        // request".
        if (arg.empty() || *end || n <= 0) return std::nullopt;
        return UpdateFault{Kind::Cut, {}, 0, static_cast<int>(n)};
    }
    if (name == "service-error") {
        long n = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end || n < 0) return std::nullopt;
        return UpdateFault{Kind::ServiceError, {}, 0, static_cast<int>(n)};
    }
    return std::nullopt;
}

UpdateServer::UpdateServer(Options options) : m_options(std::move(options)) {}

UpdateServer::~UpdateServer() {
    // The handlers capture `this`. The logs and the mutex are declared after the two hosts and so
    // are destroyed before them, which is why the hosts have to stop first.
    Stop();
}

// Creates both hosts and starts the content network first; if that fails, the master host is not
// started. If the master host fails, the content network is already up until Stop() or the
// destructor ends it.
bool UpdateServer::Start(std::string& error) {
    m_content =
        std::make_unique<HttpServer>(m_options.port, [this](HttpServer::Exchange& e) { Handle(e, false); });
    m_master = std::make_unique<HttpServer>(m_options.masterPort,
                                            [this](HttpServer::Exchange& e) { Handle(e, true); });
    return m_content->Start(error) && m_master->Start(error);
}

void UpdateServer::Stop() {
    if (m_content) m_content->Stop();
    if (m_master) m_master->Stop();
}

// Gives 0 before Start(), since the host objects are created there.
int UpdateServer::Port() const {
    return m_content ? m_content->Port() : 0;
}
int UpdateServer::MasterPort() const {
    return m_master ? m_master->Port() : 0;
}

void UpdateServer::SetFaults(std::vector<UpdateFault> faults) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_options.faults = std::move(faults);
}

// Returns a copy, so a request works through one set of faults to its end even if SetFaults()
// swaps them meanwhile.
std::vector<UpdateFault> UpdateServer::Faults() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_options.faults;
}

std::vector<UpdateServer::Request> UpdateServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::vector<std::string> UpdateServer::ServiceQueries() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queries;
}

// Also restarts the count behind service-error:N, so N counts from the last clearing.
void UpdateServer::ClearLog() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.clear();
    m_queries.clear();
    m_serviceCount = 0;
}

void UpdateServer::Handle(HttpServer::Exchange& exchange, bool master) {
    {
        // Logged before dispatch, so requests that end in an error or a fault are in the log too.
        // The block ends the lock early, because Service() and Content() take the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back({master, exchange.path, exchange.range});
    }
    const std::string service = "/service/sync/resversion";
    // The master host has no service: there the same path is looked up as a file.
    if (!master && exchange.path.compare(0, service.size(), service) == 0) {
        size_t q = exchange.path.find('?');
        Service(exchange, q == std::string::npos ? "" : exchange.path.substr(q + 1));
        return;
    }
    // Without a "?" find gives npos, and substr then keeps the whole path.
    std::string path = exchange.path.substr(0, exchange.path.find('?'));
    Content(exchange, path, master);
}

void UpdateServer::Service(HttpServer::Exchange& exchange, const std::string& query) {
    std::string data = Parameter(query, "data");
    int number;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queries.push_back(data);
        // Numbered under the same lock as the log, so two simultaneous requests cannot share a
        // number. The first request is 1.
        number = ++m_serviceCount;
    }
    // Faults act in list order. Slow merely waits and lets the loop go on, so several of them add
    // up; the others answer and end the request. service-error:2 lets request 1 through, fails
    // request 2 and lets request 3 through.
    for (const UpdateFault& f : Faults()) {
        if (f.kind == UpdateFault::Kind::Slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(f.seconds * 1000)));
        if (f.kind == UpdateFault::Kind::ServiceError && (f.count == 0 || f.count == number)) {
            exchange.Send(500, "service error\n");
            return;
        }
        if (f.kind == UpdateFault::Kind::NotJson) {
            exchange.Send(200, "<html>maintenance</html>", "text/html");
            return;
        }
        if (f.kind == UpdateFault::Kind::NoSuccess) {
            exchange.Send(200, R"({"data":{}})", "application/json");
            return;
        }
    }
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object() test
    // below and leads to "isSuccess": false.
    nlohmann::json asked = nlohmann::json::parse(data, nullptr, false);
    std::string text;
    nlohmann::json versions;
    // Read anew for each request, so a newly published version is announced without a restart. A
    // missing file leaves `versions` null, which also ends in "isSuccess": false.
    if (ReadFile(fs::path(m_options.root) / "versions.json", text))
        versions = nlohmann::json::parse(text, nullptr, false);
    nlohmann::json reply = {{"isSuccess", false}};
    // The question is an object with a single name and the version the shell has. For {"game":3}
    // an announced "ver" of 5 gives success and the announced entry under "data"; a "ver" of 3
    // gives false, as there is nothing newer.
    if (asked.is_object() && asked.size() == 1 && versions.is_object()) {
        const std::string& name = asked.begin().key();
        const nlohmann::json& have = asked.begin().value();
        auto announced = versions.find(name);
        if (have.is_number_integer() && announced != versions.end() && announced->is_object() &&
            announced->value("ver", 0LL) > have.get<long long>())
            reply = {{"isSuccess", true}, {"data", {{name, *announced}}}};
    }
    exchange.Send(200, reply.dump(), "application/json");
}

void UpdateServer::Content(HttpServer::Exchange& exchange, const std::string& path, bool master) {
    std::string relative = path.empty() ? path : path.substr(1);
    if (!IsServable(relative)) {
        exchange.Send(404, "not found\n");
        return;
    }
    fs::path file = fs::path(m_options.root) / relative;
    auto faults = Faults();
    // An empty fault path matches any file; that is how old-list, which carries no path, gets
    // through. Matching uses the requested path, even after old-list has pointed `file` at another
    // folder.
    auto matches = [&](UpdateFault::Kind kind) {
        for (const UpdateFault& f : faults)
            if (f.kind == kind && (f.path.empty() || relative.find(f.path) != std::string::npos)) return true;
        return false;
    };
    // Lists are .txt files whose stem ends in "flist". They are exempt from the faults meant for
    // ordinary files and have their own two, old-list and no-list.
    bool isList = file.extension() == ".txt" && file.stem().string().ends_with("flist");
    if (!master && isList && matches(UpdateFault::Kind::OldList)) {
        // The previous version's copy of the same list: the newest older folder that has it.
        long asked = std::strtol(relative.c_str(), nullptr, 10);
        long best = -1;
        std::error_code ec;
        for (fs::directory_iterator it(m_options.root, ec), end; !ec && it != end; it.increment(ec)) {
            char* stop = nullptr;
            std::string folder = it->path().filename().string();
            long v = std::strtol(folder.c_str(), &stop, 10);
            // The whole folder name must be a number below the one asked for. With folders 9, 10
            // and 12, a request for 12/flist.txt picks 10 if that folder has the list, else 9.
            if (*stop == '\0' && v < asked && v > best && fs::exists(it->path() / file.filename())) best = v;
        }
        if (best < 0) {
            exchange.Send(404, "no older list\n");
            return;
        }
        file = fs::path(m_options.root) / std::to_string(best) / file.filename();
    }
    std::string body;
    // cdn-miss spares the master host, so a shell can be tested falling back to it; no-list
    // applies to both hosts.
    if (!fs::is_regular_file(file) || !ReadFile(file, body) ||
        (!master && !isList && matches(UpdateFault::Kind::CdnMiss)) ||
        (isList && matches(UpdateFault::Kind::NoList))) {
        exchange.Send(404, "not found\n");
        return;
    }
    // XOR with a non-zero value changes each byte but keeps the length, so comparing sizes does
    // not reveal it. It happens before the range is cut out, so a resumed download gets matching
    // wrong bytes.
    if (!isList && matches(UpdateFault::Kind::BadBytes)) {
        for (char& c : body)
            c = static_cast<char>(c ^ 0x5A);
        // An empty file has no byte to change, so it grows by one instead.
        if (body.empty()) body = "x";
    }
    // Reset and truncated come before the range handling and so work on the whole file even for a
    // ranged request. Of 1001 bytes, the half is 500.
    if (!isList && matches(UpdateFault::Kind::Reset)) {
        exchange.SendThenReset(body, body.size() / 2);
        return;
    }
    if (!isList && matches(UpdateFault::Kind::Truncated)) {
        exchange.SendTruncated(body.substr(0, body.size() / 2), body.size());
        return;
    }
    int status = 200;
    std::string headers;
    if (!exchange.range.empty()) {
        long long from = 0, to = -1;
        if (!ParseRange(exchange.range, from, to)) {
            // A form this server does not know: the whole body, as a server without ranges answers.
        } else if (from >= static_cast<long long>(body.size())) {
            exchange.Send(416, "", "application/octet-stream",
                          "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n");
            return;
        } else {
            // An open or too distant end is pulled back to the last byte. For 1000 bytes,
            // "bytes=900-2000" gives last = 999, the header "bytes 900-999/1000" and a body of 100
            // bytes.
            long long last = to < 0 || to >= static_cast<long long>(body.size())
                                 ? static_cast<long long>(body.size()) - 1
                                 : to;
            headers = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(last) + "/" +
                      std::to_string(body.size()) + "\r\n";
            body = body.substr(static_cast<size_t>(from), static_cast<size_t>(last - from + 1));
            status = 206;
        }
    }
    // The limit applies to what is left after the range. With cut:300 and a 1000-byte file,
    // resuming at 300 and then at 600 yields 300 bytes each time, and the last request, from 900,
    // gets its 100 bytes whole. Status and headers go along so that a cut ranged answer is still a
    // 206.
    if (!isList) {
        for (const UpdateFault& f : faults)
            if (f.kind == UpdateFault::Kind::Cut && body.size() > static_cast<size_t>(f.count)) {
                exchange.SendTruncated(body.substr(0, static_cast<size_t>(f.count)), body.size(), status,
                                       headers);
                return;
            }
    }
    exchange.Send(status, body, "application/octet-stream", headers);
}

}  // namespace hall::dev
