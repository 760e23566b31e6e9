#include "core/Const.h"

#include <algorithm>
#include <filesystem>

#include "core/Util.h"
#include "engine/Engine.h"

namespace hall {

namespace {
const char* kChildFlistsKey = "ChildFlists";

engine::Settings& Prefs() {
    return engine::Engine::Current().settings();
}
}  // namespace

std::string Const::FrameworkRoot() {
    return engine::Engine::Current().application().dataPath + "/Vantle";
}

void Const::InitFlistFile() {
    verDic.clear();
    flists.reset();
    flistFiles.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string dir = Util::DataPath();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        const std::string suffix = "flist.txt";
        if (file.size() < suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        if (!it->is_regular_file(ec)) continue;
        std::string name = file.substr(0, file.size() - 4);
        if (name == "loginflist" || name == "mainflist" || name.find("Last") != std::string::npos) continue;
        flistFiles.push_back(name);
    }
    std::vector<std::string> parts = Util::Split(Prefs().GetString(kChildFlistsKey, "0"), '_');
    if (parts.size() != flistFiles.size() || parts.front() == "0") {
        for (auto& name : flistFiles)
            SetChildFlist(name);
    }
}

std::optional<std::vector<std::string>> Const::GetChildFlists() {
    std::string stored = Prefs().GetString(kChildFlistsKey, "0");
    if (stored != "0") {
        flists = Util::Split(stored, '_');
        isChildGame = true;
    }
    return flists;
}

void Const::SetChildFlist(const std::string& name) {
    std::string value;
    if (flists) {
        for (size_t i = 0; i < flists->size(); ++i)
            value += (i ? "_" : "") + (*flists)[i];
        value += "_" + name;
    } else {
        value = name;
    }
    Prefs().SetString(kChildFlistsKey, value);
    flists = Util::Split(Prefs().GetString(kChildFlistsKey, "0"), '_');
}

void Const::ClearChildFlists() {
    Prefs().DeleteKey(kChildFlistsKey);
}

bool Const::isHasFlist(const std::string& name) {
    return flists && std::find(flists->begin(), flists->end(), name) != flists->end();
}

std::string Const::UpdateVesion() {
    // A list missing from the dictionary is left out: the string then names only the lists
    // that are known, and the caller's work goes on.
    std::vector<int> parts;
    if (auto login = GetVersion("loginflist")) parts.push_back(*login);
    if (auto main = GetVersion("mainflist")) parts.push_back(*main);
    for (auto& [name, ver] : verDic)
        if (name != "loginflist" && name != "mainflist") parts.push_back(ver);
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? "." : "") + std::to_string(parts[i]);
    version = text;
    Prefs().SetString("Version", text);
    return text;
}

void Const::SetVersion(const std::string& list, int ver) {
    for (auto& entry : verDic)
        if (entry.first == list) {
            entry.second = ver;
            return;
        }
    verDic.emplace_back(list, ver);
}

std::optional<int> Const::GetVersion(const std::string& list) {
    for (auto& entry : verDic)
        if (entry.first == list) return entry.second;
    return std::nullopt;
}

void Const::ResetForTests() {
    DebugMode = false;
    DevTree.clear();
    isBranchDebug = false;
    isCheck = true;
    version.clear();
    rootVer = "1.0.0";
    UserId = "0";
    SocketPort = 0;
    SocketAddress.clear();
    flists.reset();
    flistFiles.clear();
    verDic.clear();
    isChildGame = false;
}

}  // namespace hall
