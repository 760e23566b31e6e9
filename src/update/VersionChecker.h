#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "update/UpdateSignal.h"

namespace hall {

// Asks the update service, list by list, whether a newer version exists, and hands the
// outdated lists to the resource updater (or lets the start-up go on when none is).
// A single-instance component (ComponentSingleton); main thread only.
class VersionChecker : public engine::Component {
  public:
    // list name -> [new version as decimal text, list URL], in the order of the replies.
    using UrlDic = std::vector<std::pair<std::string, std::pair<std::string, std::string>>>;

    static constexpr double kRequestTimeoutSeconds = 5;

    const char* TypeName() const override { return "VersionChecker"; }
    void Start() override;

    void Check();
    static std::string GetOS();

    // (text, value, isError): progress and errors for the loading scene.
    update::Signal<std::string, float, bool> check;

    float pregressValue = 0;
    bool isUpdate = false;
    bool stop = false;
    bool isError = false;
    // The raw reply of every list that needs updating, in the order the replies arrived.
    std::vector<std::pair<std::string, std::string>> versionDic;

  private:
    engine::Task Progress();
    engine::Task Sequence();
    engine::Task CheckFlist(std::string flist, bool isMain);
    void Fail(const std::string& errorText, const std::string& url = {});
    void Complete();

    // What StartUpdate gets: each list's version and URL, read when its reply arrived.
    UrlDic m_urlDic;
    engine::TaskHandle m_progressTask;
    engine::TaskHandle m_sequenceTask;
};

}  // namespace hall
