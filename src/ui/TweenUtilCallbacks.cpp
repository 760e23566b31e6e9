// TweenUtil: callbacks into the scripts and sequences.
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "ui/TweenUtil.h"

namespace hall {

namespace {

// A script function a tween callback owns: released after it fired, or when the tween lets go
// of the callback without firing it (killed, discarded, or the callback replaced). It fires
// at most once: a replayed tween or a looped sequence calls nothing the second time.
class OwnedFunction {
  public:
    explicit OwnedFunction(lua::ScriptFunctionPtr function) : m_function(std::move(function)) {}
    ~OwnedFunction() { m_function->Release(); }
    OwnedFunction(const OwnedFunction&) = delete;
    OwnedFunction& operator=(const OwnedFunction&) = delete;

    // False when it already fired.
    bool TakeTurn() { return !std::exchange(m_fired, true); }
    void Call(const std::vector<std::any>& args) { m_function->Call(args); }
    void Release() { m_function->Release(); }

  private:
    lua::ScriptFunctionPtr m_function;
    bool m_fired = false;
};

// Calls a one-shot function and releases it, even when the script raises.
void CallOnceAndRelease(OwnedFunction& function, const std::vector<std::any>& args) {
    if (!function.TakeTurn()) return;
    struct ReleaseAfter {
        OwnedFunction& function;
        ~ReleaseAfter() { function.Release(); }
    } releaseAfter{function};
    function.Call(args);
}

std::function<void()> SequenceCallback(lua::ScriptFunctionPtr func) {
    auto owned = std::make_shared<OwnedFunction>(std::move(func));
    return [owned] { CallOnceAndRelease(*owned, {}); };
}

}  // namespace

void TweenUtil::OnComplete(Transform* transform, lua::ScriptFunctionPtr func, std::any self) {
    engine::Tween* tween = Registered(transform);
    if (!tween || !func) return;
    auto owned = std::make_shared<OwnedFunction>(std::move(func));
    engine::WeakRef<Transform> ref(transform);
    const Key key(*transform);
    tween->OnComplete([owned, self = std::move(self), ref, key] {
        if (!owned->TakeTurn()) return;
        // After the call: the function, then the transform's recorded step function.
        struct ReleaseAfter {
            OwnedFunction& function;
            Key key;
            ~ReleaseAfter() {
                function.Release();
                auto it = dic_func.find(key);
                if (it == dic_func.end()) return;
                lua::ScriptFunctionPtr step = std::move(it->second);
                dic_func.erase(it);
                if (step) step->Release();
            }
        } releaseAfter{*owned, key};
        std::vector<std::any> args;
        if (self.has_value()) args.push_back(self);
        Transform* t = ref.Get();
        args.push_back(t ? std::any(t) : std::any());
        owned->Call(args);
    });
}

void TweenUtil::OnStepComplete(Transform* transform, lua::ScriptFunctionPtr func) {
    engine::Tween* tween = Registered(transform);
    if (!tween || !func) return;
    lua::ScriptFunctionPtr& recorded = dic_func[Key(*transform)];
    if (recorded && recorded != func) recorded->Release();
    recorded = func;
    // The record owns the function: released by the completion callback or the next call here.
    tween->OnWaypointChange([func](int index) { func->Call({std::any(index)}); });
}

void TweenUtil::OnComplete(const Tween& tween, lua::ScriptFunctionPtr func, std::vector<std::any> arges) {
    engine::Tween* t = tween.Get();
    if (!t || !func) return;
    auto owned = std::make_shared<OwnedFunction>(std::move(func));
    t->OnComplete([owned, arges = std::move(arges)] { CallOnceAndRelease(*owned, arges); });
}

TweenUtil::Tween TweenUtil::Sequence() {
    return engine::TweenManager::Instance().CreateSequence().Handle();
}

void TweenUtil::Append(const Tween& se, const Tween& t) {
    auto* sequence = se.As<engine::Sequence>();
    engine::Tween* part = t.Get();
    if (sequence && part) sequence->Append(*part);
}

void TweenUtil::Join(const Tween& se, const Tween& t) {
    auto* sequence = se.As<engine::Sequence>();
    engine::Tween* part = t.Get();
    if (sequence && part) sequence->Join(*part);
}

void TweenUtil::Prepend(const Tween& se, const Tween& t) {
    auto* sequence = se.As<engine::Sequence>();
    engine::Tween* part = t.Get();
    if (sequence && part) sequence->Prepend(*part);
}

void TweenUtil::Insert(const Tween& se, float atPositon, const Tween& t) {
    auto* sequence = se.As<engine::Sequence>();
    engine::Tween* part = t.Get();
    if (sequence && part) sequence->Insert(atPositon, *part);
}

void TweenUtil::AppendInterval(const Tween& se, float interval) {
    if (auto* sequence = se.As<engine::Sequence>()) sequence->AppendInterval(interval);
}

void TweenUtil::PrependInterval(const Tween& se, float interval) {
    if (auto* sequence = se.As<engine::Sequence>()) sequence->PrependInterval(interval);
}

void TweenUtil::AppendCallback(const Tween& se, lua::ScriptFunctionPtr func) {
    auto* sequence = se.As<engine::Sequence>();
    if (sequence && func) sequence->AppendCallback(SequenceCallback(std::move(func)));
}

void TweenUtil::PrependCallback(const Tween& se, lua::ScriptFunctionPtr func) {
    auto* sequence = se.As<engine::Sequence>();
    if (sequence && func) sequence->PrependCallback(SequenceCallback(std::move(func)));
}

void TweenUtil::InsertCallback(const Tween& se, float atPositon, lua::ScriptFunctionPtr func) {
    auto* sequence = se.As<engine::Sequence>();
    if (sequence && func) sequence->InsertCallback(atPositon, SequenceCallback(std::move(func)));
}

}  // namespace hall
