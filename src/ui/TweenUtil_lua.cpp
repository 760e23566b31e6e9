// What Lua sees of TweenUtil and of the tween engine's enumerations. Tweens and sequences are
// opaque "Tween" values: Lua owns the small handle, the tween engine the tween. Enumerations
// are passed as plain numbers (Ease.OutQuad, PathType.CatmullRom, ...); their numbers are
// listed in docs/tweens.md.
#include <any>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Transform.h"
#include "engine/tween/TweenEnums.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "lua/Binding.h"
#include "ui/TweenUtil.h"
#include "ui/Ui.h"

namespace hall {

namespace {

using engine::Transform;
using engine::Vector3;
using TweenRef = std::shared_ptr<engine::TweenHandle>;

// Turns a callback received from Lua into the shared function object that TweenUtil takes. Once a
// tween or sequence callback has accepted it, the release is TweenUtil's job, so the bindings
// below keep no copy of their own.
lua::ScriptFunctionPtr Wrap(lua::LuaCallback function) {
    return lua::ScriptFunction::FromLua(std::move(function));
}

// Nil becomes an empty std::any rather than an any that holds a nil value. TweenUtil::OnComplete
// relies on this: it tests self.has_value() to choose between func(self, transform) and
// func(transform).
std::any FromLua(const lua::Value& value) {
    return value.IsNil() ? std::any() : std::any(value);
}

// Nil for no tween (never made, or discarded by the engine).
TweenRef ToLua(const engine::TweenHandle& handle) {
    // The check is made only at this moment. A handle that Lua already holds can lose its tween
    // later; Get() then yields null and the TweenUtil calls that receive it do nothing, so scripts
    // may keep a Tween value longer than the tween lives.
    if (!handle.Get()) return nullptr;
    return std::make_shared<engine::TweenHandle>(handle);
}

// The reverse of ToLua: nil arrives as a null pointer and becomes an empty handle.
// Append(sequence, nil), for example, reaches TweenUtil::Append with a part whose Get() is null,
// and nothing is added.
engine::TweenHandle FromLua(const TweenRef& tween) {
    return tween ? *tween : engine::TweenHandle{};
}

// Tag is there only to give each enumeration its own C++ type, since Class is keyed by type while
// the values themselves are plain ints. The list's order does not matter; each member carries its
// number explicitly.
template <class Tag>
void RegisterEnum(lua::State& s, const char* name,
                  std::initializer_list<std::pair<const char*, int>> members) {
    auto builder =
        s.Class<Tag>(name).Doc("A tween enumeration; its values are plain numbers (see docs/tweens.md).");
    for (const auto& [member, value] : members)
        builder.StaticConstant(member, value).Doc("A value of the enumeration, passed as a plain number.");
}

// Empty tag types, one for each RegisterEnum call below. Sharing one between two enumerations
// would bind both script names to the same C++ type.
struct EaseEnum {};
struct LoopTypeEnum {};
struct PathTypeEnum {};
struct PathModeEnum {};
struct RotateModeEnum {};

// The numbers in these tables are turned into engine enumerations by bare casts, so they must
// agree with the values declared in engine/tween/TweenEnums.h. The compiler does not compare the
// two: renumbering one side alone would make scripts silently select a different ease or mode.
void RegisterEnums(lua::State& s) {
    // A script that passes Ease.OutQuad sends 5; AsEase(5) turns it into the engine::Ease whose
    // underlying value is 5, and SetEase hands that on.
    RegisterEnum<EaseEnum>(
        s, "Ease",
        {{"Linear", 0},      {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},   {"InQuad", 4},
         {"OutQuad", 5},     {"InOutQuad", 6},  {"InCubic", 7},     {"OutCubic", 8},    {"InOutCubic", 9},
         {"InQuart", 10},    {"OutQuart", 11},  {"InOutQuart", 12}, {"InQuint", 13},    {"OutQuint", 14},
         {"InOutQuint", 15}, {"InExpo", 16},    {"OutExpo", 17},    {"InOutExpo", 18},  {"InCirc", 19},
         {"OutCirc", 20},    {"InOutCirc", 21}, {"InElastic", 22},  {"OutElastic", 23}, {"InOutElastic", 24},
         {"InBack", 25},     {"OutBack", 26},   {"InOutBack", 27},  {"InBounce", 28},   {"OutBounce", 29},
         {"InOutBounce", 30}});
    RegisterEnum<LoopTypeEnum>(s, "LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    RegisterEnum<PathTypeEnum>(s, "PathType", {{"Linear", 0}, {"CatmullRom", 1}});
    RegisterEnum<PathModeEnum>(s, "PathMode",
                               {{"Ignore", 0}, {"Full3D", 1}, {"TopDown", 2}, {"SideView", 3}});
    // Shortest has to stay 0, because the DOLocalRotate binding falls back to the number 0 when
    // the script leaves the mode out.
    RegisterEnum<RotateModeEnum>(s, "RotateMode", {{"Shortest", 0}, {"Full", 1}, {"Relative", 2}});
}

// The cast accepts whatever number the script sends. An ease outside the table is dealt with
// further on, in TweenUtil::SetEase, which logs it and keeps the ease the tween had.
engine::Ease AsEase(int value) {
    return static_cast<engine::Ease>(value);
}
// As with AsEase, the number passes through unchanged: PathType.CatmullRom arrives as 1 and
// becomes the engine value 1.
engine::PathType AsPathType(int value) {
    return static_cast<engine::PathType>(value);
}
engine::PathMode AsPathMode(int value) {
    return static_cast<engine::PathMode>(value);
}

// The bindings are thin adapters: numbers become enumerations, Tween values go through FromLua,
// callbacks through Wrap, and a returned handle goes back through ToLua, so an empty one reaches
// the script as nil. The rules on null targets, registration and release stay in TweenUtil; a
// change of behaviour belongs there, so that C++ and Lua callers keep seeing the same thing.
void RegisterTweens(lua::State& s) {
    using T = TweenUtil;
    // No methods are registered on this type, which keeps it opaque: a script can hold a Tween and
    // pass it back to TweenUtil functions, but not act on it directly.
    s.Class<engine::TweenHandle>("Tween").Doc(
        "A tween or sequence made by TweenUtil; the tween engine owns it, nil means no tween.");
    // The registered names are what scripts call, so their spelling, such as ToImageFillAoumt or
    // PlayBackWard, is part of the interface; correcting one here would break the scripts that use
    // it. SetEase and OnComplete are registered with two lambdas under one name, one taking a
    // Transform and one a Tween.
    s.Class<TweenUtil>("TweenUtil")
        .Doc(
            "Animates UI and scene objects: value tweens, tweens remembered per transform, paths and "
            "sequences.")
        .Static("ToColor", [](engine::Graphic* g, engine::Color from, engine::Color to,
                              float d) { return ToLua(T::ToColor(g, from, to, d)); })
        .Doc("ToColor(graphic, from, to, seconds): sets the colour to `from` and animates it to `to`.")
        .Static("ToAlpha", [](engine::Graphic* g, float from, float to,
                              float d) { return ToLua(T::ToAlpha(g, from, to, d)); })
        .Doc("ToAlpha(graphic, from, to, seconds): animates only the alpha of the colour.")
        .Static("ToGroupAlpha", [](engine::CanvasGroup* cg, float from, float to,
                                   float d) { return ToLua(T::ToGroupAlpha(cg, from, to, d)); })
        .Doc("ToGroupAlpha(canvasGroup, from, to, seconds): animates a group's alpha.")
        .Static("ToImageFillAoumt", [](engine::Image* img, float from, float to,
                                       float d) { return ToLua(T::ToImageFillAoumt(img, from, to, d)); })
        .Doc("ToImageFillAoumt(image, from, to, seconds): animates an image's fill amount.")
        .Static("ToSlider", [](engine::Slider* slider, float from, float to,
                               float d) { return ToLua(T::ToSlider(slider, from, to, d)); })
        .Doc(
            "ToSlider(slider, from, to, seconds): animates a slider's value as a user would (listeners hear "
            "it).")
        .Static("DOMove", [](Transform* t, Vector3 end, float d) { return ToLua(T::DOMove(t, end, d)); })
        .Doc("DOMove(transform, position, seconds): moves in world space; registered under the transform.")
        .Static("DOLocalMove",
                [](Transform* t, Vector3 end, float d) { return ToLua(T::DOLocalMove(t, end, d)); })
        .Doc("DOLocalMove(transform, position, seconds): moves relative to the parent.")
        .Static("DOScale", [](Transform* t, Vector3 end, float d) { return ToLua(T::DOScale(t, end, d)); })
        .Doc("DOScale(transform, scale, seconds): scales to the local scale.")
        .Static("DORotate", [](Transform* t, Vector3 end, float d) { return ToLua(T::DORotate(t, end, d)); })
        .Doc("DORotate(transform, angles, seconds): rotates to the Euler angles.")
        .Static(
            "DOLocalRotate",
            [](Transform* t, Vector3 end, float d, std::optional<int> mode) {
                // An omitted mode becomes 0, which is RotateMode.Shortest in the table above and
                // matches the default argument in C++. Changing one default without the other
                // would make Lua and C++ callers rotate differently.
                return ToLua(T::DOLocalRotate(t, end, d, static_cast<engine::RotateMode>(mode.value_or(0))));
            })
        .Doc(
            "DOLocalRotate(transform, angles, seconds[, rotateMode]): rotates locally, ending a playing "
            "tween of the transform first.")
        .Static("DOAddPath", [](Vector3 point) { T::DOAddPath(point); })
        .Doc("Adds a point to the path the next DOLocalPath or DOPath follows.")
        .Static("DOLocalPath",
                [](Transform* t, float d, int type, int mode, int resolution) {
                    // The points are not among the arguments: they come from earlier DOAddPath
                    // calls and are used up here, so a script must add them again before each
                    // path.
                    return ToLua(T::DOLocalPath(t, d, AsPathType(type), AsPathMode(mode), resolution));
                })
        .Doc(
            "DOLocalPath(transform, seconds, pathType, pathMode, resolution): follows the collected points "
            "locally.")
        .Static("DOPath",
                [](Transform* t, float d, int type, int mode, int resolution, bool isLookAt) {
                    return ToLua(T::DOPath(t, d, AsPathType(type), AsPathMode(mode), resolution, isLookAt));
                })
        .Doc(
            "DOPath(transform, seconds, pathType, pathMode, resolution, isLookAt): follows the collected "
            "points in world space.")
        .Static(
            "DOLocalPath_E",
            [](Transform* t, float d, int type, int mode, int resolution, std::vector<Vector3> args) {
                // The script's table arrives as a vector of its own, independent of the points
                // collected by DOAddPath, so the two ways of giving a path can be mixed without
                // disturbing each other.
                return ToLua(T::DOLocalPath_E(t, d, AsPathType(type), AsPathMode(mode), resolution, args));
            })
        .Doc(
            "DOLocalPath_E(transform, seconds, pathType, pathMode, resolution, points): follows the given "
            "points locally.")
        .Static("GetTween", [](Transform* t) { return ToLua(T::GetTween(t)); })
        .Doc("The tween registered under the transform, or nil.")
        .Static("SetSpeed", [](Transform* t, float speed) { T::SetSpeed(t, speed); })
        .Doc("Sets the speed of the transform's tween.")
        .Static("SetLoops", [](Transform* t, int loop) { T::SetLoops(t, loop); })
        .Doc("Sets how often the transform's tween repeats (-1: forever).")
        .Static(
            "SetEase", [](Transform* t, int ease) { T::SetEase(t, AsEase(ease)); },
            [](TweenRef tween, int ease) { T::SetEase(FromLua(tween), AsEase(ease)); })
        .Doc("SetEase(transformOrTween, ease): sets the easing (an Ease value).")
        .Static("SetAutoKill", [](Transform* t, bool isAutokill) { T::SetAutoKill(t, isAutokill); })
        .Doc("Sets whether the transform's tween is discarded when it completes.")
        .Static("IsActive", [](Transform* t) { return T::IsActive(t); })
        .Doc("Whether the transform's tween exists and is not discarded.")
        .Static("IsPlaying", [](Transform* t) { return T::IsPlaying(t); })
        .Doc("Whether the transform's tween is playing.")
        .Static("PlayForward", [](Transform* t) { T::PlayForward(t); })
        .Doc("Plays the transform's tween forwards.")
        .Static("PlayBackWard", [](Transform* t) { T::PlayBackWard(t); })
        .Doc("Plays the transform's tween backwards.")
        .Static("Stop", [](Transform* t) { T::Stop(t); })
        .Doc("Stops the transform's tween.")
        .Static("Pause", [](Transform* t) { T::Pause(t); })
        .Doc("Pauses the transform's tween.")
        .Static("Restart", [](Transform* t) { T::Restart(t); })
        .Doc("Plays the transform's tween again from where it stands.")
        .Static("PathGetPoint", [](Transform* t, float fraction) { return T::PathGetPoint(t, fraction); })
        .Doc("PathGetPoint(transform, fraction): the point at that fraction of the transform's path.")
        .Static("GetPathLength", [](Transform* t) { return T::GetPathLength(t); })
        .Doc("Length of the transform's path.")
        .Static(
            "OnComplete",
            [](Transform* t, lua::LuaCallback func, std::optional<lua::Value> self) {
                // With a nil `self`, FromLua gives an empty any, and at completion func receives
                // the transform alone. With a table as `self`, func receives the table first and
                // the transform second, as in a Lua method call.
                T::OnComplete(t, Wrap(std::move(func)), FromLua(self.value_or(lua::Value())));
            },
            [](TweenRef tween, lua::LuaCallback func, std::optional<std::vector<lua::Value>> arges) {
                std::vector<std::any> args;
                // The optional list is replaced by an empty one when omitted, so func is then
                // called without arguments. A nil element that reaches this loop becomes an empty
                // any and is still pushed, which keeps the arguments after it in their positions.
                for (const lua::Value& v : arges.value_or(std::vector<lua::Value>{}))
                    args.push_back(FromLua(v));
                // The arguments are moved into the completion callback and kept there until it
                // fires or the tween lets go of it, so Lua values passed here stay referenced for
                // that long.
                T::OnComplete(FromLua(tween), Wrap(std::move(func)), std::move(args));
            })
        .Doc(
            "OnComplete(transform, func[, self]) calls func(self, transform) at completion; "
            "OnComplete(tween, func[, args]) calls func(args...).")
        .Static("OnStepComplete",
                [](Transform* t, lua::LuaCallback func) { T::OnStepComplete(t, Wrap(std::move(func))); })
        .Doc("OnStepComplete(transform, func): calls func(index) at each waypoint.")
        .Static("Remove", [](Transform* t) { T::Remove(t); })
        .Doc("Forgets the transform's tween and releases its functions.")
        .Static("Sequence", [] { return ToLua(T::Sequence()); })
        .Doc("A new empty sequence.")
        .Static("Append", [](TweenRef se, TweenRef t) { T::Append(FromLua(se), FromLua(t)); })
        .Doc("Append(sequence, tween): adds a tween at the end.")
        .Static("Join", [](TweenRef se, TweenRef t) { T::Join(FromLua(se), FromLua(t)); })
        .Doc("Join(sequence, tween): plays a tween with the one added last.")
        .Static("Prepend", [](TweenRef se, TweenRef t) { T::Prepend(FromLua(se), FromLua(t)); })
        .Doc("Prepend(sequence, tween): adds a tween at the start.")
        .Static("Insert", [](TweenRef se, float at, TweenRef t) { T::Insert(FromLua(se), at, FromLua(t)); })
        .Doc("Insert(sequence, at, tween): adds a tween at a time position.")
        .Static("AppendInterval",
                [](TweenRef se, float interval) { T::AppendInterval(FromLua(se), interval); })
        .Doc("AppendInterval(sequence, seconds): adds a pause at the end.")
        .Static("PrependInterval",
                [](TweenRef se, float interval) { T::PrependInterval(FromLua(se), interval); })
        .Doc("PrependInterval(sequence, seconds): adds a pause at the start.")
        .Static(
            "AppendCallback",
            [](TweenRef se, lua::LuaCallback func) { T::AppendCallback(FromLua(se), Wrap(std::move(func))); })
        .Doc("AppendCallback(sequence, func): calls func() when the sequence reaches the end.")
        .Static("PrependCallback",
                [](TweenRef se, lua::LuaCallback func) {
                    // The wrapped function fires once even if the sequence loops: with three loops
                    // it is called on the first pass, released, and skipped on the other two.
                    T::PrependCallback(FromLua(se), Wrap(std::move(func)));
                })
        .Doc("PrependCallback(sequence, func): calls func() at the start.")
        .Static("InsertCallback",
                [](TweenRef se, float at, lua::LuaCallback func) {
                    // `at` goes to the sequence unchanged, as a time position within it. The
                    // function follows the same one-shot rule as those of AppendCallback and
                    // PrependCallback.
                    T::InsertCallback(FromLua(se), at, Wrap(std::move(func)));
                })
        .Doc("InsertCallback(sequence, at, func): calls func() at a time position.")
        .Static("Init", [](bool b1, bool b2) { T::Init(b1, b2); })
        .Doc("Init(recycle, safeMode): the tween engine's settings.")
        .Static("ClearAll", [] { T::ClearAll(); })
        .Doc("Forgets every registered tween and clears the tween engine.");
}

}  // namespace

// Entry point for the code that sets up a Lua state. It needs a state in which scripts have not
// yet started to use TweenUtil or the enumerations, since the names exist only after it has run.
void RegisterTweenUtilLua(lua::State& s) {
    // Declared first so that it covers both registration calls and is destroyed after them; as an
    // unnamed temporary it would end on this very line.
    lua::StackGuard guard(s.L(), "RegisterUiLua");
    RegisterEnums(s);
    RegisterTweens(s);
}

}  // namespace hall
