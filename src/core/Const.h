#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace hall {

// The shell's configuration and version-list state. Static, shared with the scripts.
class Const {
  public:
    static inline bool DebugMode = false;
    // A source tree run as it is (development mode too): plain scripts under DevTree + "/lua",
    // bundles built from its sources, the data directory the usual one.
    static inline std::string DevTree;
    static inline bool isBranchDebug = false;
    static constexpr bool ExampleMode = false;
    static inline bool isCheck = true;
    static inline std::string version;
    static inline std::string rootVer = "1.0.0";
    static constexpr bool LuaByteMode = true;
    static constexpr bool LuaBundleMode = false;
    static constexpr int TimerInterval = 1;
    static constexpr int GameFrameRate = 30;
    static constexpr const char* PreAppName = "Tidewater2";
    static constexpr const char* AppName = "Tidewater3";
    static constexpr const char* LuaTempDir = "Lua/";
    static constexpr const char* AppPrefix = "Tidewater3_";
    static constexpr const char* DepExtName = ".dep";
    static constexpr const char* AssetBundleDir = "res/";
    static constexpr const char* AssetDir = "res";
    // Deployment values: the local update service and content host of the desktop build.
    // hallshell's --web-url / --master-address (or the scripts) replace them.
    static inline std::string WebUrl = "http://127.0.0.1:18080/service/sync/resversion?";
    static inline std::string masterAddress = "127.0.0.1";
    static inline std::string UserId = "0";
    static inline int SocketPort = 0;
    static inline std::string SocketAddress;
    static inline engine::Vector2 DesignSize{1136, 640};
    static inline std::string MainAssetPackage = "main";
    static inline int AppID = 1635;
    static inline std::string DefaultLanguage = "ChineseTraditional";
    static inline int frameworkVer = 1;
    static inline std::optional<std::vector<std::string>> flists;
    static inline std::vector<std::string> flistFiles;
    // Version-list name -> version number, in insertion order.
    static inline std::vector<std::pair<std::string, int>> verDic;
    static inline bool isChildGame = false;

    static std::string FrameworkRoot();

    static void InitFlistFile();
    static std::optional<std::vector<std::string>> GetChildFlists();
    static void SetChildFlist(const std::string& name);
    static void ClearChildFlists();
    static bool isHasFlist(const std::string& name);
    static std::string UpdateVesion();

    // verDic helpers: set keeps the first insertion position.
    static void SetVersion(const std::string& list, int version);
    static std::optional<int> GetVersion(const std::string& list);

    // Back to the process-start values (tests, restart of a test process).
    static void ResetForTests();
};

}  // namespace hall
