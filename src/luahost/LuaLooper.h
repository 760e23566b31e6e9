#pragma once

#include <memory>

#include "engine/Component.h"
#include "lua/Ref.h"

namespace hall {

// Drives the scripts' per-frame event tables: UpdateBeat(deltaTime, unscaledDeltaTime) every
// frame, LateUpdateBeat() and one incremental collection step after the updates,
// FixedUpdateBeat(fixedDeltaTime) at every fixed step. A Lua error ends that callback and is
// an error of the frame.
class LuaLooper : public engine::Component {
  public:
    static constexpr const char* kUpdateBeat = "UpdateBeat";
    static constexpr const char* kLateUpdateBeat = "LateUpdateBeat";
    static constexpr const char* kFixedUpdateBeat = "FixedUpdateBeat";

    const char* TypeName() const override { return "LuaLooper"; }

    // Hands the looper its VM.
    void SetVm(std::shared_ptr<lua::VmCore> vm) { m_vm = std::move(vm); }

    // Looks the three event tables up.
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    lua::TableRef Lookup(const char* name);
    void CallBeat(const lua::TableRef& beat, int argCount, const double* args);

    std::shared_ptr<lua::VmCore> m_vm;
    lua::TableRef m_update;
    lua::TableRef m_lateUpdate;
    lua::TableRef m_fixedUpdate;
};

}  // namespace hall
