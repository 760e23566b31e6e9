/*
 * Lets tests drive TweenUtil frame by frame and see what it does to script functions. The fixture
 * resets the static tween state around each test, makes objects, and hands out fake functions that
 * all write into one journal, so the order of calls and releases across functions can be compared
 * as a single list.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "ui/TweenUtil.h"

namespace hall::testing {

// A script function that writes what happens to it into a shared journal.
class FakeFunction : public lua::ScriptFunction {
  public:
    FakeFunction(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    // A call after release leaves no trace. Otherwise the call is recorded before the throw, so a
    // raising function still shows up as called.
    void Call(const std::vector<std::any>& args) override {
        if (m_released) return;
        calls.push_back(args);
        m_journal.push_back(m_name + " called");
        if (raise) throw std::runtime_error(m_name + " raised");
    }
    // Only the first release is written to the journal.
    void Release() override {
        if (m_released) return;
        m_released = true;
        m_journal.push_back(m_name + " released");
    }
    bool IsReleased() const override { return m_released; }

    std::vector<std::vector<std::any>> calls;
    bool raise = false;

  private:
    std::string m_name;
    // A reference to the fixture's list, which must outlive the last Call or Release.
    std::vector<std::string>& m_journal;
    bool m_released = false;
};

class TweenUtilTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::SetIsDebug(true);
        TweenUtil::ResetForTests();
        engine::TweenManager::Init(false, true, engine::TweenLogLevel::Default);
    }
    void TearDown() override {
        TweenUtil::ResetForTests();
        GameDebug::ResetForTests();
        engine::TweenManager::Init(false, true, engine::TweenLogLevel::Default);
    }

    std::shared_ptr<FakeFunction> Function(const std::string& name) {
        return std::make_shared<FakeFunction>(name, journal);
    }
    // The object starts at the origin unless `at` is given; expected path lengths and positions
    // depend on that.
    engine::Transform* Object(const std::string& name, engine::Vector3 at = {}) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetPosition(at);
        return t;
    }
    // The frame that shows new tweens at their start; later frames advance them by 1/30 s.
    void Begin() { engine.RunFrame(); }
    void Seconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 30))); }

    // Has the namespace's name. `engine::` still finds the namespace, because lookup before `::`
    // skips variables.
    engine::Engine engine;
    std::vector<std::string> journal;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace hall::testing
