/*
 * Checks that ImageGray makes one material with the grey shader, hands it to an image and shows
 * its state through that material's colour. Black stands for grey and white for not grey. The
 * material is made when the component is created on an active object, and SetGray then recolours
 * the same one.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/Shader.h"
#include "engine/ui/Image.h"
#include "widgets/ImageGray.h"

namespace hall {
namespace {

TEST(ImageGrayTest, GreyShaderIsKnownAtStart) {
    engine::Engine engine;
    // Nothing but the engine has been created, so the shader must be known without any bundle
    // being loaded.
    engine::Shader* shader = engine::Shader::Find("UI/DefaultGray");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetName(), "UI/DefaultGray");
}

TEST(ImageGrayTest, CreationGivesTheImageTheGreyMaterial) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Icon");
    auto* image = go->AddComponent<engine::Image>();
    // No frame is run in this test: on an active object the material must be in place as soon as
    // the component is added.
    auto* gray = go->AddComponent<ImageGray>();
    EXPECT_EQ(gray->image.Get(), image) << "the image on the same object is taken";
    ASSERT_NE(gray->grayMtl(), nullptr);
    EXPECT_EQ(image->material(), gray->grayMtl());
    EXPECT_EQ(gray->grayMtl()->shaderName(), "UI/DefaultGray");
    EXPECT_EQ(gray->grayMtl()->shader(), engine::Shader::Find("UI/DefaultGray"));
    EXPECT_EQ(gray->grayMtl()->color, (engine::Color{1, 1, 1, 1})) << "isGray false by default: white";
}

TEST(ImageGrayTest, SetGrayTrueThenFalseReusesOneMaterial) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Icon");
    auto* image = go->AddComponent<engine::Image>();
    auto* gray = go->AddComponent<ImageGray>();
    // Kept to compare by address, since a new material made by a later SetGray would look the same
    // by colour.
    engine::Material* first = gray->grayMtl();

    gray->SetGray(true);
    EXPECT_TRUE(gray->isGray);
    EXPECT_EQ(gray->grayMtl(), first);
    EXPECT_EQ(first->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(image->material(), first);

    image->SetMaterial(nullptr);  // something else took the image's material meanwhile
    gray->SetGray(false);
    EXPECT_FALSE(gray->isGray);
    EXPECT_EQ(gray->grayMtl(), first);
    EXPECT_EQ(first->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(image->material(), first) << "the material is given to the image again";
}

TEST(ImageGrayTest, LayoutValueAppliesAtCreation) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Icon");
    go->SetActive(false);  // as templates build: fields are set before the creation hook
    auto* image = go->AddComponent<engine::Image>();
    auto* gray = go->AddComponent<ImageGray>();
    // Written to the field without SetGray, so the colour black can only come from the hook that
    // runs on activation.
    gray->isGray = true;
    go->SetActive(true);
    ASSERT_NE(gray->grayMtl(), nullptr);
    EXPECT_EQ(gray->grayMtl()->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(image->material(), gray->grayMtl());
}

TEST(ImageGrayTest, WithoutAnImageKeepsItsStateAndDoesNotCrash) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Empty");
    auto* gray = go->AddComponent<ImageGray>();
    gray->SetGray(true);
    EXPECT_TRUE(gray->isGray);
    // The material belongs to the component rather than the image, so the state can be read from
    // it even here.
    ASSERT_NE(gray->grayMtl(), nullptr);
    EXPECT_EQ(gray->grayMtl()->color, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace hall
