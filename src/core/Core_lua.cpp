// What Lua sees of the application core: the logger, the timer manager, configuration and
// the shell's helpers.
#include "core/Core.h"

#include <lua.hpp>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/TimerManager.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/assets/Material.h"
#include "lua/Binding.h"

namespace hall {

namespace {

using Strings = std::vector<std::string>;

// The text of a logged value, as scripts print it.
std::string MessageText(const lua::Value& v) {
    if (v.IsString()) return v.AsString();
    if (v.IsNumber()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", v.AsNumber());
        return buffer;
    }
    if (v.kind() == lua::Value::Kind::Boolean) return v.AsBool() ? "true" : "false";
    return v.ToDebugString();
}

// Util.MergeObjects(a, b): the elements of a, then those of b, in a new table; a value that
// is not a table counts as a one-element array; when one side is nil the other is returned
// as it is.
int MergeObjects(lua_State* L) {
    lua_settop(L, 2);
    if (lua_isnil(L, 1)) {
        lua_pushvalue(L, 2);
        return 1;
    }
    if (lua_isnil(L, 2)) {
        lua_pushvalue(L, 1);
        return 1;
    }
    lua_newtable(L);
    int out = 0;
    for (int side = 1; side <= 2; ++side) {
        if (lua_istable(L, side)) {
            int n = static_cast<int>(lua_objlen(L, side));
            for (int i = 1; i <= n; ++i) {
                lua_rawgeti(L, side, i);
                lua_rawseti(L, 3, ++out);
            }
        } else {
            lua_pushvalue(L, side);
            lua_rawseti(L, 3, ++out);
        }
    }
    return 1;
}

int PushVerDic(lua_State* L) {
    lua_createtable(L, 0, static_cast<int>(Const::verDic.size()));
    for (auto& [name, ver] : Const::verDic) {
        lua_pushlstring(L, name.data(), name.size());
        lua_pushinteger(L, ver);
        lua_rawset(L, -3);
    }
    return 1;
}

template <size_t N>
std::vector<int> ToVector(const std::array<int, N>& a) {
    return std::vector<int>(a.begin(), a.end());
}

template <size_t N>
void FromVector(std::array<int, N>& a, const std::vector<int>& v) {
    if (v.size() != N) throw std::invalid_argument("expected a table of " + std::to_string(N) + " integers");
    for (size_t i = 0; i < N; ++i)
        a[i] = v[i];
}

void RegisterGameDebug(lua::State& s) {
    auto log = [](engine::LogType type) {
        return [type](lua::Value message, std::optional<std::string> filter) {
            std::optional<std::string> text;
            if (!message.IsNil()) text = MessageText(message);
            std::string tag = filter.value_or("Normal");
            GameDebug::Write(type, text ? std::optional<std::string_view>(*text) : std::nullopt, tag);
        };
    };
    s.Class<GameDebug, engine::Component>("GameDebug")
        .Static("Log", log(engine::LogType::Log))
        .Static("LogWarning", log(engine::LogType::Warning))
        .Static("LogError", log(engine::LogType::Error))
        .StaticProperty(
            "Filter", [] { return GameDebug::Filter(); },
            [](std::optional<std::string> f) { GameDebug::SetFilter(std::move(f)); })
        .StaticProperty(
            "IsDebug", [] { return GameDebug::IsDebug(); }, [](bool v) { GameDebug::SetIsDebug(v); })
        .Field("IsLog", &GameDebug::IsLog)
        .Field("IsLogWarning", &GameDebug::IsLogWarning)
        .Field("IsLogError", &GameDebug::IsLogError);
}

void RegisterTimers(lua::State& s) {
    s.Class<TimerInfo>("TimerInfo")
        .Constructor<std::string, engine::Object*>()
        .Field("tick", &TimerInfo::tick)
        .Field("stop", &TimerInfo::stop)
        .Field("delete", &TimerInfo::deleted)
        .Field("className", &TimerInfo::className)
        .Property(
            "target", [](TimerInfo& t) { return t.target.Get(); },
            [](TimerInfo& t, engine::Object* o) { t.target = o; });
    s.Class<TimerManager, engine::Component>("TimerManager")
        .Method("StartTimer", &TimerManager::StartTimer)
        .Method("StopTimer", &TimerManager::StopTimer)
        .Method("AddTimerEvent", &TimerManager::AddTimerEvent)
        .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent)
        .Method("StopTimerEvent", &TimerManager::StopTimerEvent)
        .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent)
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval);
}

void RegisterConst(lua::State& s) {
    s.Class<Const>("Const")
        .StaticField("DebugMode", &Const::DebugMode)
        .StaticField("isBranchDebug", &Const::isBranchDebug)
        .StaticConstant("ExampleMode", Const::ExampleMode)
        .StaticField("isCheck", &Const::isCheck)
        .StaticField("version", &Const::version)
        .StaticField("rootVer", &Const::rootVer)
        .StaticConstant("LuaByteMode", Const::LuaByteMode)
        .StaticConstant("LuaBundleMode", Const::LuaBundleMode)
        .StaticConstant("TimerInterval", Const::TimerInterval)
        .StaticConstant("GameFrameRate", Const::GameFrameRate)
        .StaticConstant("PreAppName", std::string(Const::PreAppName))
        .StaticConstant("AppName", std::string(Const::AppName))
        .StaticConstant("LuaTempDir", std::string(Const::LuaTempDir))
        .StaticConstant("AppPrefix", std::string(Const::AppPrefix))
        .StaticConstant("DepExtName", std::string(Const::DepExtName))
        .StaticConstant("AssetBundleDir", std::string(Const::AssetBundleDir))
        .StaticConstant("AssetDir", std::string(Const::AssetDir))
        .StaticField("WebUrl", &Const::WebUrl)
        .StaticField("masterAddress", &Const::masterAddress)
        .StaticField("UserId", &Const::UserId)
        .StaticField("SocketPort", &Const::SocketPort)
        .StaticField("SocketAddress", &Const::SocketAddress)
        .StaticField("DesignSize", &Const::DesignSize)
        .StaticField("MainAssetPackage", &Const::MainAssetPackage)
        .StaticField("AppID", &Const::AppID)
        .StaticField("DefaultLanguage", &Const::DefaultLanguage)
        .StaticField("frameworkVer", &Const::frameworkVer)
        .StaticField("flists", &Const::flists)
        .StaticField("flistFiles", &Const::flistFiles)
        .StaticField("isChildGame", &Const::isChildGame)
        .StaticProperty("FrameworkRoot", [] { return Const::FrameworkRoot(); })
        // The dictionary is read as a fresh table; scripts change it through SetVersion.
        .RawStatic("GetVerDic", PushVerDic)
        .Static("SetVersion", [](const std::string& list, int version) { Const::SetVersion(list, version); })
        .Static("InitFlistFile", [] { Const::InitFlistFile(); })
        .Static("GetChildFlists", [] { return Const::GetChildFlists(); })
        .Static("SetChildFlist", [](const std::string& name) { Const::SetChildFlist(name); })
        .Static("ClearChildFlists", [] { Const::ClearChildFlists(); })
        .Static("isHasFlist", [](const std::string& name) { return Const::isHasFlist(name); })
        .Static("UpdateVesion", [] { return Const::UpdateVesion(); });
}

void RegisterUtil(lua::State& s) {
    s.Class<Util>("Util")
        .StaticProperty(
            "xorlist", [] { return ToVector(Util::xorlist); },
            [](std::vector<int> v) { FromVector(Util::xorlist, v); })
        .StaticProperty(
            "exchanges", [] { return ToVector(Util::exchanges); },
            [](std::vector<int> v) { FromVector(Util::exchanges, v); })
        .StaticProperty("DataPath", [] { return Util::DataPath(); })
        .Static("AppContentPath", [] { return Util::AppContentPath(); })
        .Static("GetRelativePath", [] { return Util::GetRelativePath(); })
        .Static("GetPlatformName", [] { return Util::GetPlatformName(); })
        .Static("GetFileText", [](const std::string& path) { return Util::GetFileText(path); })
        .Static("md5", [](const std::string& text) { return Util::md5(text); })
        .Static("md5file", [](const std::string& path) { return Util::md5file(path); })
        .Static("ByteConvert", [](double size) { return Util::ByteConvert(size); })
        .Static("GetTime", [] { return Util::GetTime(); })
        .Static("Uid", [](const std::string& text) { return Util::Uid(text); })
        .Static(
            "Int", [](double v) { return Util::Int(v); }, [](const std::string& t) { return Util::Int(t); })
        .Static(
            "Long", [](double v) { return Util::Long(v); },
            [](const std::string& t) { return Util::Long(t); })
        .Static(
            "Float", [](double v) { return Util::Float(v); },
            [](const std::string& t) { return Util::Float(t); })
        // Integers pick from [min, max), other numbers from [min, max].
        .Static("Random",
                [](double min, double max) -> double {
                    if (min == static_cast<int>(min) && max == static_cast<int>(max))
                        return Util::Random(static_cast<int>(min), static_cast<int>(max));
                    return Util::Random(static_cast<float>(min), static_cast<float>(max));
                })
        .StaticProperty("NetAvailable", [] { return Util::NetAvailable(); })
        .StaticProperty("IsWifi", [] { return Util::IsWifi(); })
        .Static("CheckRuntimeFile", [] { return Util::CheckRuntimeFile(); })
        .Static(
            "Child", [](engine::GameObject* go, const std::string& path) { return Util::Child(go, path); },
            [](engine::Transform* t, const std::string& path) {
                return Util::Child(t ? t->gameObject() : nullptr, path);
            })
        .Static(
            "Peer", [](engine::GameObject* go, const std::string& path) { return Util::Peer(go, path); },
            [](engine::Transform* t, const std::string& path) {
                return Util::Peer(t ? t->gameObject() : nullptr, path);
            })
        .Static("ClearChild", [](engine::Transform* t) { Util::ClearChild(t); })
        .Static("Vibrate", [] { Util::Vibrate(); })
        .Static("GetCameraByTag", [](const std::string& tag) { return Util::GetCameraByTag(tag); })
        .RawStatic("MergeObjects", MergeObjects)
        .Static(
            "ResetShader", [](engine::GameObject* go) { return Util::ResetShader(go); },
            [](engine::Material* material) { return Util::ResetShader(material); })
        .Static("CallMethod", [](const std::string& module, const std::string& func,
                                 lua::VarArgs args) { return Util::CallMethod(module, func, args.values); })
        .Static("ClearMemory", [] { Util::ClearMemory(); })
        .Static("Log", [](const std::string& text) { Util::Log(text); })
        .Static("LogWarning", [](const std::string& text) { Util::LogWarning(text); })
        .Static("LogError", [](const std::string& text) { Util::LogError(text); });
}

}  // namespace

void RegisterCoreLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterCoreLua");
    RegisterGameDebug(s);
    RegisterTimers(s);
    RegisterConst(s);
    RegisterUtil(s);
}

}  // namespace hall
