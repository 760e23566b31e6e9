#include <gtest/gtest.h>

#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "widgets/ShaderReset.h"

namespace hall {
namespace {

// A root with a renderer, an inactive child with another; one material is shared by both and
// one names a shader nobody knows.
class ShaderResetTest : public ::testing::Test {
  protected:
    ShaderResetTest() {
        root = engine::GameObject::Create("Effect");
        root->AddComponent<engine::Renderer>()->sharedMaterials = {&gray, &missing};
        engine::GameObject* child = engine::GameObject::Create("Glow");
        child->transform()->SetParent(root->transform());
        child->SetActive(false);
        child->AddComponent<engine::Renderer>()->sharedMaterials = {&gray, &glow};
    }

    engine::Engine engine;
    engine::Shader glowShader{"Hall/Glow"};  // as a bundle's shader joins the known ones
    engine::Material gray{"UI/DefaultGray", {}};
    engine::Material glow{"Hall/Glow", {}};
    engine::Material missing{"Hall/NotOnThisDevice", {}};
    engine::GameObject* root = nullptr;
};

TEST_F(ShaderResetTest, EveryMaterialUnderTheObjectFindsTheShaderOfItsName) {
    EXPECT_EQ(Util::ResetShader(root), 2) << "the shared material counts once; the unknown one not";
    EXPECT_EQ(gray.shader(), engine::Shader::Find("UI/DefaultGray"));
    EXPECT_EQ(glow.shader(), &glowShader);
    EXPECT_EQ(missing.shader(), nullptr);
    EXPECT_EQ(missing.shaderName(), "Hall/NotOnThisDevice") << "an unknown shader name is kept";

    EXPECT_EQ(Util::ResetShader(&glow), 1);
    EXPECT_EQ(Util::ResetShader(&missing), 0);
    EXPECT_EQ(Util::ResetShader(static_cast<engine::Material*>(nullptr)), 0);
    EXPECT_EQ(Util::ResetShader(static_cast<engine::GameObject*>(nullptr)), 0);
}

TEST_F(ShaderResetTest, TheComponentResetsItsObjectWhenItStarts) {
    auto* reset = root->AddComponent<ShaderReset>();
    engine.RunFrame();
    EXPECT_EQ(reset->ResetShaders(), 2);

    // A shader of the same name loaded later is the one found (the latest known wins).
    engine::Shader replacement("UI/DefaultGray");
    EXPECT_EQ(reset->ResetShaders(), 2);
    EXPECT_EQ(gray.shader(), &replacement);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST(ShaderResetWithoutRenderers, FindsNothing) {
    engine::Engine engine;
    auto* reset = engine::GameObject::Create("Plain")->AddComponent<ShaderReset>();
    engine.RunFrame();
    EXPECT_EQ(reset->ResetShaders(), 0);
}

}  // namespace
}  // namespace hall
