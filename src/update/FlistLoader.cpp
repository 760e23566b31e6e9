/*
 * Fetches one version list, stores it as the pending file and turns the answer of FlistManager
 * into the path, MD5 and size lists that the file phase walks through. DownloadFlist tries the
 * given URL first and the master host second, and ends by telling the owner either that the list
 * is ready or that it could not be had. Fetch is the transfer loop under both attempts, and it
 * shares each frame's time through FrameBudget. Clear may run while a task is suspended, so
 * m_cleared is tested after every wait, and a cleared loader ends without a report.
 */
#include "update/FlistLoader.h"

#include <algorithm>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/IScriptHost.h"
#include "core/Util.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestService.h"
#include "update/FrameBudget.h"
#include "update/UpdateFiles.h"
#include "update/UpdateService.h"

namespace hall {

namespace {

// Reads a Lua sequence, whose indexes start at 1, as strings. Numbers are accepted too, since
// sizes may come in either form; one element of another type rejects the whole table, so positions
// never shift.
std::optional<std::vector<std::string>> Strings(const lua::Value& value) {
    if (value.kind() != lua::Value::Kind::Table) return std::nullopt;
    lua::TableRef table = value.AsTable();
    std::vector<std::string> out;
    int n = table.Length();
    for (int i = 1; i <= n; ++i) {
        lua::Value v = table.Get(i);
        if (v.IsString())
            out.push_back(v.AsString());
        else if (v.IsNumber())
            out.push_back(std::to_string(v.AsInteger()));
        else
            return std::nullopt;
    }
    return out;
}

}  // namespace

FlistLoader::FlistLoader(std::string name, std::string ver, bool isUpdateMode, IFlistLoaderOwner* owner)
    : name(std::move(name)),
      ver(std::move(ver)),
      isUpdateMode(isUpdateMode),
      dataPath(Util::DataPath()),
      resPath(Util::AppContentPath()),
      m_owner(owner) {}

// A loader dropped in the middle of its file phase can still have replaced copies on disk under
// temporary names.
FlistLoader::~FlistLoader() {
    DeleteOldCopies();
}

bool FlistLoader::SetFlistInfo(const std::vector<lua::Value>& info) {
    // Index 0 is the success flag that DownloadFlist tests; the payload sits at 1 to 4, hence at
    // least five values.
    if (info.size() < 5) return false;
    auto paths = Strings(info[1]);
    auto md5s = Strings(info[2]);
    auto sizes = Strings(info[4]);
    // DownloadFiles reads the three lists with one shared index, so unequal lengths would pair a
    // path with a wrong MD5 or run past an end.
    if (!paths || !md5s || !sizes || !info[3].IsString() || md5s->size() != paths->size() ||
        sizes->size() != paths->size())
        return false;
    // The URL of each listed file is built from this base, so its scheme is checked before it is
    // stored.
    if (!update::UpdateService::IsDownloadUrl(info[3].AsString())) {
        GameDebug::LogError(name + ": refused the base URL " + info[3].AsString() +
                                " (only http:// and https:// are fetched)",
                            "Normal");
        return false;
    }
    std::vector<double> ram;
    for (const std::string& text : *sizes) {
        try {
            ram.push_back(Util::Float(text));
        } catch (const std::exception&) {
            return false;
        }
    }
    // Members change only from here on, after every check has passed on the local copies.
    updateList = std::move(*paths);
    md5List = std::move(*md5s);
    fileURL = info[3].AsString();
    ramList = std::move(ram);
    totalCount = static_cast<int>(updateList.size());
    for (double size : ramList)
        totalRam += size;
    return true;
}

// Swaps the host and keeps scheme and path. Split at "/", a URL gives the scheme, an empty piece,
// the host and then the path, so index 2 is the host. A port is part of that piece and is replaced
// with it. Text with fewer than three pieces comes back unchanged.
std::string FlistLoader::GetNewAddress(const std::string& url, const std::string& host) {
    std::vector<std::string> parts = Util::Split(url, '/');
    if (parts.size() < 3) return url;
    parts[2] = host;
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return out;
}

void FlistLoader::Clear() {
    // Nothing sets this back to false, so a cleared loader cannot be used again.
    m_cleared = true;
    DeleteOldCopies();
    updateList.clear();
    md5List.clear();
    ramList.clear();
    fileURL.clear();
    dataPath.clear();
    resPath.clear();
}

// Returns no status: the caller checks m_cleared first and then asks the request whether it
// succeeded.
engine::Task FlistLoader::Fetch(std::string url, bool reportProgress,
                                std::shared_ptr<engine::WebRequest>& result, uint64_t from) {
    engine::WebRequestLimits limits;
    limits.timeoutMs = static_cast<long>(kRequestTimeoutSeconds * 1000);
    limits.connectTimeoutMs = limits.timeoutMs;
    // Lists and their files come from the network only.
    limits.allowFileUrls = false;
    auto request = engine::WebRequest::GetFrom(url, from, limits);
    // Handed out before the first wait, so the caller holds a request even when the loop ends
    // early.
    result = request;
    for (;;) {
        if (!request->isDone()) {
            auto service = engine::WebRequestService::Current();
            int left = update::FrameBudget::RemainingMs();
            // Pumps in slices of at most 2 ms: with 20 ms left it pumps 2, then looks again at the
            // request and the budget, so a finished transfer is noticed soon.
            if (service && left > 0) service->Pump(std::min(left, 2));
        }
        if (request->isDone()) co_return;
        if (update::FrameBudget::HasTime()) continue;
        co_await engine::WaitFrames{1};
        if (m_cleared) {
            request->Abort();
            co_return;
        }
        // A finished request reports no progress here; its outcome is left to the caller.
        if (reportProgress && !request->isDone() && request->downloadProgress() > 0)
            m_owner->OnFileProgress(*this, request->downloadProgress());
    }
}

std::optional<std::vector<lua::Value>> FlistLoader::AskFlistManager() {
    if (isUpdateMode) return IScriptHost::CallMethod("FlistManager", "GetNewFlist", {name, ver, dataPath});
    return IScriptHost::CallMethod("FlistManager", "GetInstallFlist", {name, dataPath});
}

engine::Task FlistLoader::DownloadFlist(std::string flistURL) {
    // Held in the coroutine's frame, this keeps the loader alive across waits even if the owner
    // lets go of it. The loader must therefore already be owned by a shared_ptr.
    auto self = shared_from_this();
    if (!update::UpdateService::IsDownloadUrl(flistURL)) {
        GameDebug::LogError(
            name + ": refused the list URL " + flistURL + " (only http:// and https:// are fetched)",
            "Normal");
        m_owner->OnListUnobtainable(*this);
        co_return;
    }
    std::string lastfile = dataPath + "Last" + name + ".txt";
    bool ok = false;
    std::shared_ptr<engine::WebRequest> request;
    co_await Fetch(flistURL, false, request);
    if (m_cleared) co_return;
    // Stays empty when the list is accepted and also when the transfer failed, so success is
    // tested separately below.
    std::string refusal;
    if (request->succeeded()) co_await VerifyList(flistURL, request->text(), refusal);
    if (m_cleared) co_return;
    if (!refusal.empty()) {
        GameDebug::LogError(refusal, "Normal");
    } else if (request->succeeded()) {
        std::string error;
        if (update::WriteFileAtomically(lastfile, request->text(), error)) {
            auto check = IScriptHost::CallMethod("FlistManager", "CheckVersion", {name, ver, dataPath});
            // A list that arrived intact but fails CheckVersion leaves ok false, which sends the
            // flow to the master host just as a failed transfer does.
            ok = check && !check->empty() && (*check)[0].AsBool();
            GameDebug::Log("New :Last" + name + " DownLoad Success", "Normal");
        } else {
            GameDebug::LogError(error + "WriteAllBytes Exception->" + lastfile, "Normal");
        }
    } else {
        GameDebug::LogWarning("CDN Error=====" + flistURL + "---->" + request->error(), "Normal");
    }
    if (!ok) {
        std::string masterUrl = GetNewAddress(flistURL, Const::masterAddress);
        co_await Fetch(masterUrl, false, request);
        if (m_cleared) co_return;
        // Carries the first failure of three stages, transfer, verification and writing; each
        // later stage runs only while it is empty.
        std::string error = request->succeeded() ? std::string() : request->error();
        if (error.empty()) co_await VerifyList(masterUrl, request->text(), error);
        if (m_cleared) co_return;
        if (error.empty() && !update::WriteFileAtomically(lastfile, request->text(), error))
            error += "WriteAllBytes Exception->" + lastfile;
        if (!error.empty()) {
            GameDebug::LogError("Use Master Error====" + masterUrl + "-->" + error, "Normal");
            failure = masterUrl + ": " + error;
            m_owner->OnListUnobtainable(*this);
            co_return;
        }
        // Makes DownloadFiles take the listed files from the master host at the first attempt as
        // well.
        isUseMaster = true;
    }
    // A pending list that FlistManager cannot use (unreadable, or still not the announced
    // version) has no files to offer; taking it as an empty list would make it current.
    auto info = AskFlistManager();
    if (!info || info->empty() || !(*info)[0].AsBool() || !SetFlistInfo(*info)) {
        GameDebug::LogError(name + ": the pending list is not usable", "Normal");
        failure = "the pending list is not usable";
        m_owner->OnListUnobtainable(*this);
        co_return;
    }
    m_owner->OnListReady(*this);
}

}  // namespace hall
