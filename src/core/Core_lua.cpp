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
        // Fourteen significant digits is Lua's default number format, so 3 logs as "3" and 0.1 as
        // "0.1". The longest such text has 21 characters, so it fits with its terminating zero.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", v.AsNumber());
        return buffer;
    }
    // Tables, functions and the other kinds fall through to the debug text. The log functions
    // handle nil before calling this, so an absent message never gets here.
    if (v.kind() == lua::Value::Kind::Boolean) return v.AsBool() ? "true" : "false";
    return v.ToDebugString();
}

// Util.MergeObjects(a, b): the elements of a, then those of b, in a new table; a value that
// is not a table counts as a one-element array; when one side is nil the other is returned
// as it is.
int MergeObjects(lua_State* L) {
    // Leaves exactly two slots: missing arguments become nil and extra ones are dropped. The
    // result table therefore lands at index 3, which both lua_rawseti calls rely on.
    lua_settop(L, 2);
    // When both sides are nil this returns the second, so the result is nil and not an empty
    // table. With one side nil the caller gets the very table it passed, so adding to the result
    // also changes that argument.
    if (lua_isnil(L, 1)) {
        lua_pushvalue(L, 2);
        return 1;
    }
    if (lua_isnil(L, 2)) {
        lua_pushvalue(L, 1);
        return 1;
    }
    lua_newtable(L);
    // Last index written, carried over from the first side to the second so that b's elements
    // continue after a's: {"x", "y"} and "z" are stored at 1, 2 and then 3.
    int out = 0;
    for (int side = 1; side <= 2; ++side) {
        if (lua_istable(L, side)) {
            // Only indexes 1 to the raw length are copied, so entries under string keys are left
            // out. In a table with gaps Lua may report any border as the length, so elements after
            // a gap can be missed.
            int n = static_cast<int>(lua_objlen(L, side));
            for (int i = 1; i <= n; ++i) {
                // lua_rawgeti pushes one value and lua_rawseti pops it, so the stack stays level
                // however long the table is. Raw access also bypasses the __index and __newindex
                // metamethods.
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
    // No array slots, since the keys are names, and one hash slot for each entry, so the table
    // need not grow while it is filled.
    lua_createtable(L, 0, static_cast<int>(Const::verDic.size()));
    for (auto& [name, ver] : Const::verDic) {
        lua_pushlstring(L, name.data(), name.size());
        lua_pushinteger(L, ver);
        // With key and value pushed the table is third from the top, hence -3. lua_rawset pops
        // both, which leaves the table on top for the next round and finally as the result.
        lua_rawset(L, -3);
    }
    return 1;
}

// Scripts get a snapshot through this copy: changing one element of the table they read does not
// reach the array. A change takes effect only when a whole table is assigned back to the property.
template <size_t N>
std::vector<int> ToVector(const std::array<int, N>& a) {
    return std::vector<int>(a.begin(), a.end());
}

template <size_t N>
void FromVector(std::array<int, N>& a, const std::vector<int>& v) {
    // Checked before the first write, so a table of the wrong length throws and leaves the array
    // as it was. With N = 4, three integers are refused and so are five.
    if (v.size() != N) throw std::invalid_argument("expected a table of " + std::to_string(N) + " integers");
    for (size_t i = 0; i < N; ++i)
        a[i] = v[i];
}

void RegisterGameDebug(lua::State& s) {
    // Makes the script function for one level. The inner lambda captures type by value because it
    // outlives this call; Log, LogWarning and LogError share its body and differ only in the
    // level.
    auto log = [](engine::LogType type) {
        return [type](lua::Value message, std::optional<std::string> filter) {
            // Declared outside the condition because Write gets a string_view into it, so the
            // characters must live until that call returns. For a nil message it stays empty, and
            // Write logs the time stamp alone.
            std::optional<std::string> text;
            if (!message.IsNil()) text = MessageText(message);
            // "Normal" is also the setting the filter starts with, so untagged lines pass the
            // filter until it is changed to a text that does not contain that word.
            std::string tag = filter.value_or("Normal");
            GameDebug::Write(type, text ? std::optional<std::string_view>(*text) : std::nullopt, tag);
        };
    };
    // The static members act on the logger at once. IsLog, IsLogWarning and IsLogError are fields
    // of a component instance, and a script's change to them reaches the logger when that
    // component next runs Update. Reading Filter can also write: an unset or empty setting is
    // replaced by "Normal".
    s.Class<GameDebug, engine::Component>("GameDebug")
        .Doc("The shell's logger for scripts: lines with a level and a filter tag.")
        .Static("Log", log(engine::LogType::Log))
        .Doc(
            "Log(message[, tag = \"Normal\"]): writes an info line when logging is on and the tag passes the "
            "filter.")
        .Static("LogWarning", log(engine::LogType::Warning))
        .Doc("LogWarning(message[, tag]): writes a warning line.")
        .Static("LogError", log(engine::LogType::Error))
        .Doc("LogError(message[, tag]): writes an error line.")
        .StaticProperty(
            "Filter", [] { return GameDebug::Filter(); },
            [](std::optional<std::string> f) { GameDebug::SetFilter(std::move(f)); })
        .Doc("The only tag written (nil: every tag).")
        .StaticProperty(
            "IsDebug", [] { return GameDebug::IsDebug(); }, [](bool v) { GameDebug::SetIsDebug(v); })
        .Doc("Whether the shell's and the scripts' log lines are written at all.")
        .Field("IsLog", &GameDebug::IsLog)
        .Doc("Whether info lines are written.")
        .Field("IsLogWarning", &GameDebug::IsLogWarning)
        .Doc("Whether warnings are written.")
        .Field("IsLogError", &GameDebug::IsLogError)
        .Doc("Whether errors are written.");
}

void RegisterTimers(lua::State& s) {
    // TimerInfo is the one class registered here with a constructor, so scripts can make entries
    // themselves. The script name "delete" is a C++ keyword, which the member behind it cannot
    // use.
    s.Class<TimerInfo>("TimerInfo")
        .Doc("One target of the timer manager: TimerInfo(className, target).")
        .Constructor<std::string, engine::Object*>()
        .Doc("TimerInfo(className, target): a timer entry for the object `target`.")
        .Field("tick", &TimerInfo::tick)
        .Doc("Ticks counted for the entry.")
        .Field("stop", &TimerInfo::stop)
        .Doc("Whether the entry is paused.")
        .Field("delete", &TimerInfo::deleted)
        .Doc("Whether the entry is to be removed at the next run.")
        .Field("className", &TimerInfo::className)
        .Doc("The name the entry was made with.")
        .Property(
            "target", [](TimerInfo& t) { return t.target.Get(); },
            [](TimerInfo& t, engine::Object* o) { t.target = o; })
        .Doc("The object whose TimerUpdate is called (nil once destroyed).");
    // Methods are bound by member pointer, so a script calls them on a manager instance. Assigning
    // Interval runs SetInterval instead of writing a field.
    s.Class<TimerManager, engine::Component>("TimerManager")
        .Doc("Calls TimerUpdate on registered targets every Interval seconds.")
        .Method("StartTimer", &TimerManager::StartTimer)
        .Doc("StartTimer(seconds): starts the repeating run at that interval.")
        .Method("StopTimer", &TimerManager::StopTimer)
        .Doc("Stops the repeating run.")
        .Method("AddTimerEvent", &TimerManager::AddTimerEvent)
        .Doc("Registers a TimerInfo entry.")
        .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent)
        .Doc("Marks an entry for removal.")
        .Method("StopTimerEvent", &TimerManager::StopTimerEvent)
        .Doc("Pauses an entry.")
        .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent)
        .Doc("Resumes a paused entry.")
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval)
        .Doc("Seconds between runs.");
}

// The kind of registration decides what scripts see. StaticField receives the address of a
// variable, so scripts work on the same storage as the C++ code; StaticConstant receives a value,
// taken when this runs. A setting that changes at run time therefore has to be a StaticField.
void RegisterConst(lua::State& s) {
    // The quoted names are the script interface: renaming one still compiles but breaks the
    // scripts that use it. Each Doc text belongs to the member registered just before it, so keep
    // the pairs together.
    s.Class<Const>("Const")
        .Doc("The shell's configuration and version-list state, shared with the shell.")
        .StaticField("DebugMode", &Const::DebugMode)
        .Doc("Development mode: scripts from the source tree, no update.")
        .StaticField("isBranchDebug", &Const::isBranchDebug)
        .Doc("Branch-debug flag for the scripts' own use.")
        .StaticConstant("ExampleMode", Const::ExampleMode)
        .Doc("Whether this is an example build.")
        .StaticField("isCheck", &Const::isCheck)
        .Doc("Whether the version check is skipped after the first-run unpack.")
        .StaticField("version", &Const::version)
        .Doc("The content version the update flow settled on.")
        .StaticField("rootVer", &Const::rootVer)
        .Doc("The platform (app) version.")
        .StaticConstant("LuaByteMode", Const::LuaByteMode)
        .Doc("Whether scripts ship scrambled.")
        .StaticConstant("LuaBundleMode", Const::LuaBundleMode)
        .Doc("Whether scripts load from bundles (off in this build).")
        .StaticConstant("TimerInterval", Const::TimerInterval)
        .Doc("The timer manager's default interval in seconds.")
        .StaticConstant("GameFrameRate", Const::GameFrameRate)
        .Doc("Frames a second the game manager asks for.")
        .StaticConstant("PreAppName", std::string(Const::PreAppName))
        .Doc("The previous application name.")
        .StaticConstant("AppName", std::string(Const::AppName))
        .Doc("The application name.")
        .StaticConstant("LuaTempDir", std::string(Const::LuaTempDir))
        .Doc("Folder of the scripts below the data directory.")
        .StaticConstant("AppPrefix", std::string(Const::AppPrefix))
        .Doc("Prefix of the application's keys and files.")
        .StaticConstant("DepExtName", std::string(Const::DepExtName))
        .Doc("Extension of bundle dependency files.")
        .StaticConstant("AssetBundleDir", std::string(Const::AssetBundleDir))
        .Doc("Folder of the bundles, with the slash.")
        .StaticConstant("AssetDir", std::string(Const::AssetDir))
        .Doc("Folder of the bundles.")
        .StaticField("WebUrl", &Const::WebUrl)
        .Doc("URL of the update service, ending in \"?\".")
        .StaticField("masterAddress", &Const::masterAddress)
        .Doc("The master content host used when the content network fails.")
        .StaticField("UserId", &Const::UserId)
        .Doc("The logged-in user's id, as text.")
        .StaticField("SocketPort", &Const::SocketPort)
        .Doc("Port of the hall server.")
        .StaticField("SocketAddress", &Const::SocketAddress)
        .Doc("Address of the hall server.")
        .StaticField("DesignSize", &Const::DesignSize)
        .Doc("The UI's design resolution.")
        .StaticField("MainAssetPackage", &Const::MainAssetPackage)
        .Doc("Name of the main version list.")
        .StaticField("AppID", &Const::AppID)
        .Doc("The application id sent to the servers.")
        .StaticField("DefaultLanguage", &Const::DefaultLanguage)
        .Doc("Language used when none is chosen.")
        .StaticField("frameworkVer", &Const::frameworkVer)
        .Doc("Version of the script framework.")
        .StaticField("flists", &Const::flists)
        .Doc("Names of the version lists in use (nil before the update flow sets them).")
        .StaticField("flistFiles", &Const::flistFiles)
        .Doc("File names of the version lists in use.")
        .StaticField("isChildGame", &Const::isChildGame)
        .Doc("Whether a child game is running.")
        .StaticProperty("FrameworkRoot", [] { return Const::FrameworkRoot(); })
        .Doc("The development scripts' root folder below the engine data folder.")
        // The dictionary is read as a fresh table; scripts change it through SetVersion.
        .RawStatic("GetVerDic", PushVerDic)
        .Doc("A fresh table of version-list name to version number.")
        .Static("SetVersion", [](const std::string& list, int version) { Const::SetVersion(list, version); })
        .Doc("SetVersion(list, version): records a version list's version.")
        .Static("InitFlistFile", [] { Const::InitFlistFile(); })
        .Doc(
            "Rescans the data directory for child version lists (*flist.txt) into flistFiles and the stored "
            "child lists.")
        .Static("GetChildFlists", [] { return Const::GetChildFlists(); })
        .Doc("The child games' version lists as stored in the settings (sets isChildGame), or nil.")
        .Static("SetChildFlist", [](const std::string& name) { Const::SetChildFlist(name); })
        .Doc("Appends a child game's version list to flists and stores the list in the settings.")
        .Static("ClearChildFlists", [] { Const::ClearChildFlists(); })
        .Doc("Forgets the child games' version lists.")
        .Static("isHasFlist", [](const std::string& name) { return Const::isHasFlist(name); })
        .Doc("Whether a version list of that name is known.")
        .Static("UpdateVesion", [] { return Const::UpdateVesion(); })
        .Doc(
            "The content version \"login.main.child...\" from the version lists; also sets version and "
            "stores it.");
}

// Entries forward to the Util function of the same name, apart from the two array properties and
// MergeObjects. Two lambdas in one Static call give scripts both forms under a single name: Int,
// Long and Float take a number or a text, Child and Peer an object or a transform.
void RegisterUtil(lua::State& s) {
    // CallMethod takes its trailing arguments as VarArgs, so any number of them can follow the
    // module and function names; they are passed on as one list.
    s.Class<Util>("Util")
        .Doc("Paths, hashes, conversions and scene helpers.")
        .StaticProperty(
            "xorlist", [] { return ToVector(Util::xorlist); },
            [](std::vector<int> v) { FromVector(Util::xorlist, v); })
        .Doc("The five script-scrambling keys (a table of 5 integers).")
        .StaticProperty(
            "exchanges", [] { return ToVector(Util::exchanges); },
            [](std::vector<int> v) { FromVector(Util::exchanges, v); })
        .Doc("The four script-scrambling swap positions (a table of 4 integers).")
        .StaticProperty("DataPath", [] { return Util::DataPath(); })
        .Doc("The writable data directory, ending in \"/\".")
        .Static("AppContentPath", [] { return Util::AppContentPath(); })
        .Doc("The read-only package content folder, ending in \"/\".")
        .Static("GetRelativePath", [] { return Util::GetRelativePath(); })
        .Doc("A file:// URL of the folder bundles are read from.")
        .Static("GetPlatformName", [] { return Util::GetPlatformName(); })
        .Doc("The platform's name for content paths.")
        .Static("GetFileText", [](const std::string& path) { return Util::GetFileText(path); })
        .Doc("The text of a file (a Lua error when it cannot be read).")
        .Static("md5", [](const std::string& text) { return Util::md5(text); })
        .Doc("The MD5 of a text, as lower-case hex.")
        .Static("md5file", [](const std::string& path) { return Util::md5file(path); })
        .Doc("The MD5 of a file, as lower-case hex (a Lua error on failure).")
        .Static("ByteConvert", [](double size) { return Util::ByteConvert(size); })
        .Doc("A byte count as text with a unit (B, KB, MB, GB).")
        .Static("GetTime", [] { return Util::GetTime(); })
        .Doc("The current time in milliseconds since 1970.")
        .Static("Uid", [](const std::string& text) { return Util::Uid(text); })
        .Doc("The part of a text after its last \"_\" (all of it without one).")
        .Static(
            "Int", [](double v) { return Util::Int(v); }, [](const std::string& t) { return Util::Int(t); })
        .Doc("A number or numeric text rounded (ties to even) to a 32-bit integer.")
        .Static(
            "Long", [](double v) { return Util::Long(v); },
            [](const std::string& t) { return Util::Long(t); })
        .Doc("A number or numeric text as a 64-bit integer.")
        .Static(
            "Float", [](double v) { return Util::Float(v); },
            [](const std::string& t) { return Util::Float(t); })
        .Doc("A number or numeric text as a single-precision number.")
        // Integers pick from [min, max), other numbers from [min, max].
        .Static("Random",
                [](double min, double max) -> double {
                    // A bound counts as whole when casting it to int changes nothing: 6.0 does,
                    // 6.5 does not. Random(1, 6) takes this branch and yields 1 to 5, while
                    // Random(1, 6.5) takes the one below. As the upper bound is excluded here,
                    // Random(0, 1) can only give 0; a script that wants fractions has to pass at
                    // least one bound that is not whole.
                    if (min == static_cast<int>(min) && max == static_cast<int>(max))
                        return Util::Random(static_cast<int>(min), static_cast<int>(max));
                    // One fractional bound is enough to get here. The bounds are narrowed to
                    // float, so digits beyond about the seventh are lost before the number is
                    // picked.
                    return Util::Random(static_cast<float>(min), static_cast<float>(max));
                })
        .Doc("Random(min, max): an integer from [min, max) for whole numbers, else a number from [min, max].")
        .StaticProperty("NetAvailable", [] { return Util::NetAvailable(); })
        .Doc("Whether the internet is reachable.")
        .StaticProperty("IsWifi", [] { return Util::IsWifi(); })
        .Doc("Whether the network is a local-area one (on the desktop: whenever it is reachable).")
        .Static("CheckRuntimeFile", [] { return Util::CheckRuntimeFile(); })
        .Doc("Always 0 in this build.")
        .Static(
            "Child", [](engine::GameObject* go, const std::string& path) { return Util::Child(go, path); },
            [](engine::Transform* t, const std::string& path) {
                // A nil transform becomes a null object here, because gameObject() cannot be
                // called through a null pointer. Util::Child then gets the same input as when a
                // script passes nil for the object.
                return Util::Child(t ? t->gameObject() : nullptr, path);
            })
        .Doc("Child(objectOrTransform, path): the descendant object at the slash-separated path, or nil.")
        .Static(
            "Peer", [](engine::GameObject* go, const std::string& path) { return Util::Peer(go, path); },
            [](engine::Transform* t, const std::string& path) {
                return Util::Peer(t ? t->gameObject() : nullptr, path);
            })
        .Doc("Peer(objectOrTransform, path): the object at the path below the parent, or nil.")
        .Static("ClearChild", [](engine::Transform* t) { Util::ClearChild(t); })
        .Doc("Destroys every child of the transform.")
        .Static("Vibrate", [] { Util::Vibrate(); })
        .Doc("Vibrates the device (nothing on the desktop).")
        .Static("GetCameraByTag", [](const std::string& tag) { return Util::GetCameraByTag(tag); })
        .Doc("The first camera whose object carries the tag, or nil.")
        .RawStatic("MergeObjects", MergeObjects)
        .Doc(
            "MergeObjects(a, b): the elements of a then b in a new table; a non-table is one element, nil "
            "gives the other.")
        .Static(
            "ResetShader", [](engine::GameObject* go) { return Util::ResetShader(go); },
            [](engine::Material* material) { return Util::ResetShader(material); })
        .Doc(
            "Rebinds the shaders of a material, or of every renderer below an object; how many materials "
            "found one.")
        .Static("CallMethod", [](const std::string& module, const std::string& func,
                                 lua::VarArgs args) { return Util::CallMethod(module, func, args.values); })
        .Doc("CallMethod(module, func, ...): module.func(...) when the Lua host is ready; its results.")
        .Static("ClearMemory", [] { Util::ClearMemory(); })
        .Doc("Frees unused assets, then collects the Lua heap.")
        .Static("Log", [](const std::string& text) { Util::Log(text); })
        .Doc("Writes an info line.")
        .Static("LogWarning", [](const std::string& text) { Util::LogWarning(text); })
        .Doc("Writes a warning line.")
        .Static("LogError", [](const std::string& text) { Util::LogError(text); })
        .Doc("Writes an error line.");
}

}  // namespace

// The classes are registered on the state passed in, so a newly built state needs its own call
// before scripts can use these names.
void RegisterCoreLua(lua::State& s) {
    // Declared first, so it spans all four registrations and its destructor runs after the last of
    // them, or when one throws.
    lua::StackGuard guard(s.L(), "RegisterCoreLua");
    RegisterGameDebug(s);
    RegisterTimers(s);
    RegisterConst(s);
    RegisterUtil(s);
}

}  // namespace hall
