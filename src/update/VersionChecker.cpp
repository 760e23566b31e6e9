/*
 * Runs the version check as two coroutines: one ticks the progress display, the other asks about
 * the lists one after another. Check resets the state and starts both. Each CheckFlist call adds
 * an outdated list to the dictionaries, and the first failure goes to Fail, which makes the
 * remaining checks return at once. If no error occurred, Complete either starts the resource
 * updater or lets the start-up go on. The two coroutines share the stop and isError flags, which
 * end the progress loop.
 */
#include "update/VersionChecker.h"

#include <cmath>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/IScriptHost.h"
#include "core/Singletons.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "update/ResourceUpdater.h"
#include "update/TaskGuard.h"
#include "update/UpdateFlow.h"
#include "update/UpdateService.h"

namespace hall {

using update::UpdateFlow;
using update::UpdateService;

void VersionChecker::Start() {
    gameObject()->SetName("VersionChecker");
}

std::string VersionChecker::GetOS() {
    return UpdateService::GetOS();
}

void VersionChecker::Check() {
    // A retry right after a failure must not leave the previous animation running beside the
    // new one.
    StopCoroutine(m_progressTask);
    // The old sequence must end before the dictionaries are cleared, or it could still add its
    // replies to those of the new run.
    StopCoroutine(m_sequenceTask);
    versionDic.clear();
    m_urlDic.clear();
    UpdateFlow::ClearFailure();
    stop = false;
    isError = false;
    isUpdate = false;
    m_progressTask = StartCoroutine(Progress());
    m_sequenceTask =
        StartCoroutine(update::Guarded(Sequence(), [this](const std::string& error) { Fail(error); }));
}

engine::Task VersionChecker::Progress() {
    // The flags are tested once per tick, so after stop is set the loop ends when its current wait
    // is over. The value shows activity and is not derived from the number of lists.
    while (!stop && !isError) {
        pregressValue += 0.1f;
        check(UpdateFlow::GetTerm("CHECKUPDATEING") + ".....", pregressValue, false);
        co_await engine::WaitForSeconds{0.1};
    }
}

engine::Task VersionChecker::Sequence() {
    co_await CheckFlist("loginflist", true);
    co_await CheckFlist("mainflist", true);
    if (Const::isChildGame && Const::flists) {
        // A copy, because the loop is suspended during each request and Const::flists may be
        // changed in the meantime.
        std::vector<std::string> children = *Const::flists;
        for (const std::string& name : children)
            co_await CheckFlist(name, false);
    }
    // Fail has already reported the error; completing as well would start an update from only part
    // of the lists.
    if (!isError) Complete();
}

// Asks about one list and notes it if it is outdated. flist is taken by value so that the
// coroutine owns it while it waits.
engine::Task VersionChecker::CheckFlist(std::string flist, bool isMain) {
    if (isError) co_return;
    int64_t version = 0;
    auto result = IScriptHost::CallMethod("FlistManager", "GetVersion", {flist, Util::DataPath()});
    if (result && !result->empty() && (*result)[0].IsNumber()) {
        // Lua numbers may have a fraction, so 12.0 becomes 12. Without a usable number version
        // stays 0 and the request is still sent; isMain only decides whether that is logged.
        version = static_cast<int64_t>(std::trunc((*result)[0].AsNumber()));
        Const::SetVersion(flist, static_cast<int>(version));
    } else if (isMain) {
        GameDebug::LogError("main flist is not found:" + flist, "Normal");
    }
    std::string url = UpdateService::RequestUrl(flist, version);
    GameDebug::Log(flist + " URL-->" + url, "Normal");

    auto request = engine::WebRequest::Get(url, UpdateService::RequestLimits(kRequestTimeoutSeconds));
    co_await request->Wait();
    if (!request->succeeded()) {
        Fail(request->error(), url);
        co_return;
    }
    std::string text = request->text();
    UpdateService::Reply reply;
    std::string error;
    if (!UpdateService::ParseReply(text, reply, error)) {
        Fail(error, url);
        co_return;
    }
    if (reply.isSuccess) {
        int64_t ver = 0;
        std::string listUrl;
        // A list to update must name its new version; without it there is nothing to fetch.
        if (!UpdateService::ReadListEntry(reply.json, flist, ver, listUrl)) {
            Fail("the update service's reply names no version of " + flist);
            co_return;
        }
        // The raw text may be moved away here because it has been parsed and is not needed again.
        // Both dictionaries grow together and so keep the same order.
        versionDic.emplace_back(flist, std::move(text));
        m_urlDic.emplace_back(flist, std::make_pair(std::to_string(ver), listUrl));
        isUpdate = true;
        GameDebug::Log(flist + " Need Update", "Normal");
    } else {
        GameDebug::Log(flist + " not Need Update", "Normal");
    }
}

// Ends the run: stop and isError halt the progress loop and keep Sequence from reaching Complete.
// The details go to the log and to UpdateFlow, while the loading scene gets a general network
// message with the error flag set.
void VersionChecker::Fail(const std::string& errorText, const std::string& url) {
    stop = true;
    isError = true;
    GameDebug::LogError("VersionChecker Error..............." + errorText, "Normal");
    UpdateFlow::ReportFailure("version check", url.empty() ? errorText : url + ": " + errorText);
    check(UpdateFlow::GetTerm("ERROR_NETWORK"), 1.0f, true);
}

void VersionChecker::Complete() {
    stop = true;
    if (!isUpdate) {
        // A process stopped between an update's last list and its version record leaves the
        // new lists current under the old "Version"; the check has just read every list's
        // version, so the record is made good here.
        if (Const::GetVersion("loginflist") && Const::GetVersion("mainflist")) {
            // Read before UpdateVesion is called, so that the comparison uses the value from
            // before that call.
            std::string stored = engine::Engine::Current().settings().GetString("Version", "");
            std::string built = Const::UpdateVesion();
            if (built != stored) GameDebug::Log("Version recorded again: " + built, "Normal");
        }
        UpdateFlow::ReloadAndInitialize();
        return;
    }
    // Read from each reply when it arrived: a reply is parsed once.
    UrlDic urlDic = std::move(m_urlDic);
    // A moved-from vector is valid but its contents are unspecified; clearing makes it certainly
    // empty for the next run.
    m_urlDic.clear();
    ResourceUpdater* updater = ComponentSingleton<ResourceUpdater>::Instance();
    updater->StartUpdate(urlDic);
    versionDic.clear();
}

}  // namespace hall
