// Bundles built by the packer and opened by the engine: asset types, loads, unloads, shaders.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine_assets/BundleTestSupport.h"
#include "engine_assets/TestPng.h"

namespace hall::engine {
namespace {

using testing::BundleWorkspace;

// Builds a 16-bit PCM WAV file in memory from interleaved samples. For two channels at 8000 Hz and
// six values the data takes 12 bytes, so the RIFF size is 36 + 12 = 48, the byte rate 32000 and
// the block size 4.
std::string Wav(int channels, int frequency, const std::vector<int16_t>& samples) {
    // Writes the low n bytes of v, lowest first, as WAV needs whatever the machine's own byte
    // order is: 300 in two bytes gives 2C 01.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(v >> (8 * i));
        return s;
    };
    std::string data;
    // The cast keeps the two's complement bits of negative samples: -300 becomes FED4 and is
    // stored as D4 FE.
    for (int16_t s : samples)
        data += le(static_cast<uint16_t>(s), 2);
    // The fields in order are format 1 for PCM, channels, sample rate, bytes per second, bytes per
    // sample frame and bits per sample. They add up to the 16 bytes that the chunk header states.
    std::string fmt = le(1, 2) + le(channels, 2) + le(frequency, 4) + le(frequency * channels * 2, 4) +
                      le(channels * 2, 2) + le(16, 2);
    return "RIFF" + le(36 + data.size(), 4) + "WAVE" + "fmt " + le(16, 4) + fmt + "data" +
           le(data.size(), 4) + data;
}

class AssetBundleTest : public ::testing::Test {
  protected:
    // Packs one bundle with nine assets. Sources are named relative to the description's folder,
    // so "icon.png" is ui/icon.png, and the bundle's name ui/kit comes from the description's
    // path. The icon is packed twice, as a sprite and as a plain texture.
    void SetUp() override {
        ws.Write("ui/icon.png", testing::MakePng(4, 2, 10, 20, 30));
        ws.Write("ui/click.wav", Wav(2, 8000, {1, -1, 300, -300, 7, 8}));
        // Not real Ogg data: the length and frequency are given in the description, and the tests
        // read back only the encoding and the length.
        ws.Write("ui/music.ogg", "OggS-not-really");
        ws.Write("ui/panel.json", testing::TemplateJson(R"([{"id": 1, "name": "Panel"}])"));
        ws.Write("ui/kit.bundle.json", R"({
          "assets": [
            {"name": "ui/readme.txt", "type": "text", "text": "hello"},
            {"source": "icon.png", "name": "ui/icon.png", "type": "sprite"},
            {"source": "icon.png", "name": "ui/raw.png", "type": "texture"},
            {"source": "click.wav", "name": "ui/click.wav", "type": "audio"},
            {"source": "music.ogg", "name": "ui/music.ogg", "type": "audio", "length": 2.5, "frequency": 1000},
            {"name": "ui/grey.mat", "type": "material", "data": {"shader": "Hall/Grey", "color": [1, 0.5, 0.25]}},
            {"name": "ui/grey.shader", "type": "shader", "data": {"name": "Hall/Grey"}},
            {"name": "ui/all.variants", "type": "shadervariants",
             "data": {"variants": [{"shader": "Hall/Grey", "keywords": ["GREY_ON"]}]}},
            {"source": "panel.json", "name": "ui/panel.tpl", "type": "template"}
          ]})");
        ws.Build();
    }

    // Loads a built bundle from its bytes, not from its path. A failure is recorded without ending
    // the test, so callers that go on to use the pointer may still get null.
    AssetBundle* Open(const std::string& name) {
        std::string bytes = BundleWorkspace::Read(ws.Output(name));
        std::string error;
        AssetBundle* bundle =
            AssetBundle::LoadFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), name, error);
        EXPECT_NE(bundle, nullptr) << error;
        return bundle;
    }

    BundleWorkspace ws;
    Engine engine;
};

TEST_F(AssetBundleTest, EachAssetLoadsAsItsTypeAndOnlyAsThat) {
    AssetBundle* bundle = Open("ui/kit");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetName(), "ui/kit");
    // The names keep the order of the description, where the readme comes first.
    EXPECT_EQ(bundle->GetAllAssetNames().front(), "ui/readme.txt");
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 9u);

    // Names are matched without regard to case. Asking for a type the asset does not have gives
    // null, even though the name exists.
    auto* text = dynamic_cast<TextAsset*>(bundle->LoadAsset("UI/README.TXT"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(bundle->LoadAsset("ui/readme.txt", AssetType::Texture2D), nullptr);

    // A sprite can be asked for as a sprite or as its texture, and both lead to the same texture
    // object. Its own name is the stem "icon", without folder and extension.
    auto* sprite = dynamic_cast<Sprite*>(bundle->LoadAsset("ui/icon.png", AssetType::Sprite));
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->GetName(), "icon");
    EXPECT_EQ(sprite->rect().width, 4);
    EXPECT_EQ(sprite->texture(), bundle->LoadAsset("ui/icon.png", AssetType::Texture2D));
    // The stem alone finds ui/raw.png. The image is 4 by 2 pixels in one colour, so bytes 0 and 2
    // of the first pixel are its red 10 and blue 30.
    auto* raw = dynamic_cast<Texture2D*>(bundle->LoadAsset("raw"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->height(), 2);
    EXPECT_EQ(raw->pixels()[0], 10);
    EXPECT_EQ(raw->pixels()[2], 30);

    // Six values over two channels make 3 samples per channel. The data stays interleaved, so
    // index 3 is the second channel's second sample, -300.
    auto* click = dynamic_cast<AudioClip*>(bundle->LoadAsset("ui/click.wav"));
    ASSERT_TRUE(click);
    EXPECT_EQ(click->channels(), 2);
    EXPECT_EQ(click->samples(), 3u);
    EXPECT_EQ(click->data().pcm[3], -300);
    auto* music = dynamic_cast<AudioClip*>(bundle->LoadAsset("ui/music.ogg"));
    ASSERT_TRUE(music);
    EXPECT_EQ(music->data().encoding, "ogg");
    EXPECT_FLOAT_EQ(music->length(), 2.5f);

    // Loaded before its shader on purpose: the material keeps the shader's name and finds the
    // shader when asked, so the same material gives null now and the shader once that is loaded.
    auto* material = dynamic_cast<Material*>(bundle->LoadAsset("ui/grey.mat"));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color.g, 0.5f);
    EXPECT_EQ(material->shader(), nullptr) << "no shader of that name is known yet";
    auto* shader = dynamic_cast<Shader*>(bundle->LoadAsset("ui/grey.shader"));
    ASSERT_TRUE(shader);
    EXPECT_EQ(material->shader(), shader);
    EXPECT_EQ(Shader::Find("Hall/Grey"), shader);

    // The template takes its name from its object, "Panel", and not from the asset name
    // ui/panel.tpl.
    auto* tpl = dynamic_cast<ObjectTemplate*>(bundle->LoadAsset("ui/panel.tpl", AssetType::GameObject));
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->GetName(), "Panel");
    EXPECT_EQ(bundle->LoadAsset("ui/panel.tpl"), tpl) << "an asset is loaded once";
    EXPECT_EQ(bundle->LoadAllAssets(AssetType::GameObject).size(), 1u);
    EXPECT_EQ(bundle->LoadAsset("ui/none"), nullptr);
}

TEST_F(AssetBundleTest, WarmingUpIsObservable) {
    AssetBundle* bundle = Open("ui/kit");
    auto* shader = static_cast<Shader*>(bundle->LoadAsset("ui/grey.shader"));
    auto* variants = dynamic_cast<ShaderVariantCollection*>(bundle->LoadAsset("ui/all.variants"));
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->variantCount(), 1);
    EXPECT_FALSE(shader->isWarmedUp());
    // Warming the collection reaches the shader through the name in its variant entry, so the
    // shader's own flag changes too.
    variants->WarmUp();
    EXPECT_TRUE(variants->isWarmedUp());
    EXPECT_TRUE(shader->isWarmedUp());
    // Made outside any bundle and not named by the collection, so it is still cold until
    // WarmupAllShaders runs. The count covers calls of that function and stays 0 after the
    // collection's WarmUp.
    Shader* builtIn = Shader::CreateBuiltIn("UI/Default");
    EXPECT_EQ(Shader::WarmupAllCount(), 0);
    Shader::WarmupAllShaders();
    EXPECT_EQ(Shader::WarmupAllCount(), 1);
    EXPECT_TRUE(builtIn->isWarmedUp());
}

TEST_F(AssetBundleTest, AsynchronousLoadsCompleteInALaterFrame) {
    AssetBundle* bundle = Open("ui/kit");
    // Both requests stay pending until a frame runs, even though the bundle is already in memory.
    // The type filter then picks the two clips, click.wav and music.ogg.
    auto one = bundle->LoadAssetAsync("ui/readme.txt");
    auto all = bundle->LoadAllAssetsAsync(AssetType::AudioClip);
    EXPECT_FALSE(one->isDone());
    engine.RunFrame();
    ASSERT_TRUE(one->isDone() && all->isDone());
    EXPECT_EQ(static_cast<TextAsset*>(one->asset())->text(), "hello");
    EXPECT_EQ(all->allAssets().size(), 2u);

    // Still pending when the bundle goes away. The operation outlives the bundle and must
    // complete, or code waiting for it would wait forever; its asset is null although the readme
    // had been loaded before.
    auto orphan = bundle->LoadAssetAsync("ui/readme.txt");
    bundle->Unload(true);
    engine.RunFrame();
    EXPECT_TRUE(orphan->isDone());
    EXPECT_EQ(orphan->asset(), nullptr) << "a load from an unloaded bundle completes empty";
}

// A template's image names its sprite by asset name (full or stem) among the loaded bundles;
// a name no bundle holds leaves it without one and says so.
TEST_F(AssetBundleTest, ATemplateImageTakesItsSpriteFromALoadedBundle) {
    // Comes before the template is loaded and instantiated, since its JSON names the component
    // type "Image".
    RegisterUiComponentTypes();
    AssetBundle* kit = Open("ui/kit");
    ASSERT_TRUE(kit);
    ws.Write("ui/card.json", testing::TemplateJson(R"([
        {"id": 1, "name": "Card", "components": [{"type": "Image", "fields": {"sprite": "ui/icon.png"}}]},
        {"id": 2, "name": "Stem", "parent": 1, "components": [{"type": "Image", "fields": {"sprite": "icon"}}]},
        {"id": 3, "name": "Typo", "parent": 1, "components": [{"type": "Image", "fields": {"sprite": "ui/icno.png"}}]}
    ])"));
    ws.Write("ui/card.bundle.json",
             R"({"assets": [{"source": "card.json", "name": "ui/card.tpl", "type": "template"}]})");
    // Builds the whole workspace again, ui/kit included. The kit opened above was loaded from a
    // copy of its bytes, so the rebuild does not disturb it.
    ws.Build();
    AssetBundle* cards = Open("ui/card");
    ASSERT_TRUE(cards);
    auto* tpl = dynamic_cast<ObjectTemplate*>(cards->LoadAsset("ui/card.tpl", AssetType::GameObject));
    ASSERT_TRUE(tpl);
    // Starts after the template has loaded, so the single message counted below comes from
    // Instantiate: that is when the sprite names are looked up.
    LogCapture log;
    GameObject* card = Instantiate(*tpl);
    ASSERT_TRUE(card);
    // An asset is loaded once per bundle, so this returns the very sprite that the images hold,
    // and comparing pointers is enough.
    auto* icon = dynamic_cast<Sprite*>(kit->LoadAsset("ui/icon.png", AssetType::Sprite));
    EXPECT_EQ(card->GetComponent<Image>()->sprite(), icon);
    EXPECT_EQ(card->transform()->Find("Stem")->gameObject()->GetComponent<Image>()->sprite(), icon);
    EXPECT_EQ(card->transform()->Find("Typo")->gameObject()->GetComponent<Image>()->sprite(), nullptr);
    EXPECT_EQ(log.Count("no loaded bundle holds the sprite 'ui/icno.png'"), 1u);
}

TEST_F(AssetBundleTest, UnloadKeepsOrFreesTheLoadedAssets) {
    // The second pass opens the same name again, which works because the first pass unloaded it.
    // With false the loaded text outlives its bundle; with true it is destroyed along with it.
    for (bool destroy : {false, true}) {
        AssetBundle* bundle = Open("ui/kit");
        // Weak references turn false when their object is destroyed, so they can be tested after
        // Unload, when the plain bundle pointer must no longer be used.
        WeakRef<Object> text = bundle->LoadAsset("ui/readme.txt");
        WeakRef<AssetBundle> handle = bundle;
        bundle->Unload(destroy);
        EXPECT_FALSE(handle) << "the bundle object is gone";
        EXPECT_EQ(static_cast<bool>(text), !destroy);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

TEST_F(AssetBundleTest, ASecondBundleOfTheSameNameIsRefused) {
    ASSERT_TRUE(Open("ui/kit"));
    std::string bytes = BundleWorkspace::Read(ws.Output("ui/kit"));
    std::string error;
    // The caller passes "copy" as the name, yet the load is refused: what must be unique is the
    // name stored in the bundle's bytes.
    EXPECT_EQ(AssetBundle::LoadFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), "copy", error),
              nullptr);
    EXPECT_NE(error.find("already loaded"), std::string::npos) << error;
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(AssetBundleTest, APayloadThatDoesNotDecodeIsALoadErrorNamingTheBundle) {
    // WriteBundle takes ready payload bytes, so broken ones can be put in without the packer
    // decoding them. The first is no PNG image, and the second is valid JSON but an empty object.
    std::vector<uint8_t> bytes = WriteBundle("ui/broken", {{"ui/bad.png", AssetType::Sprite, {1, 2, 3}},
                                                           {"ui/bad.tpl", AssetType::GameObject, {'{', '}'}},
                                                           {"ui/ok.txt", AssetType::TextAsset, {'k'}}});
    std::string error;
    // Opening succeeds because the payloads are decoded only when an asset is asked for. So the
    // two bad assets fail one by one, and the text beside them still loads.
    AssetBundle* bundle = AssetBundle::LoadFromMemory(bytes, "ui/broken", error);
    ASSERT_TRUE(bundle) << error;
    LogCapture log;
    EXPECT_EQ(bundle->LoadAsset("ui/bad.png"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("ui/bad.tpl"), nullptr);
    EXPECT_TRUE(log.Contains("bundle ui/broken: asset ui/bad.png cannot be loaded: not a PNG image"));
    EXPECT_TRUE(log.Contains("bundle ui/broken: asset ui/bad.tpl cannot be loaded"));
    EXPECT_NE(bundle->LoadAsset("ui/ok.txt"), nullptr);
}

// Data nested 100 000 deep overflowed the stack when a template was instantiated: a bundle
// delivered so crashed every start. Each JSON kind is refused as a load error.
TEST_F(AssetBundleTest, DataNestedPastTheLimitIsALoadErrorNotACrash) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    auto payload = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    // Written directly, since the packer refuses such nesting itself. The deep part sits in a
    // component's field, in an extra material key and in an object's name, so the limit has to
    // hold for the whole document and not just for the keys that are used.
    std::vector<uint8_t> bytes = WriteBundle(
        "ui/deep",
        {{"ui/deep.tpl", AssetType::GameObject,
          payload(R"({"objects": [{"id": 1, "components": [{"type": "Image", "fields": {"x": )" + deep +
                  "}}]}]}")},
         {"ui/deep.mat", AssetType::Material, payload(R"({"shader": "Hall/Grey", "extra": )" + deep + "}")},
         {"scenes/deep.scene", AssetType::Scene,
          payload(R"({"objects": [{"id": 1, "name": )" + deep + "}]}")}});
    std::string error;
    AssetBundle* bundle = AssetBundle::LoadFromMemory(bytes, "ui/deep", error);
    ASSERT_TRUE(bundle) << error;
    LogCapture log;
    EXPECT_EQ(bundle->LoadAsset("ui/deep.tpl"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("ui/deep.mat"), nullptr);
    EXPECT_TRUE(
        log.Contains("bundle ui/deep: asset ui/deep.tpl cannot be loaded: nested deeper than 256 levels"));
    EXPECT_TRUE(
        log.Contains("bundle ui/deep: asset ui/deep.mat cannot be loaded: nested deeper than 256 levels"));
    // Scene data is handed out by its own call, which reports through the error argument, while
    // LoadAsset reports to the log.
    EXPECT_FALSE(bundle->SceneData("scenes/deep.scene", error));
    EXPECT_NE(error.find("scene scenes/deep.scene cannot be loaded: nested deeper than 256 levels"),
              std::string::npos)
        << error;
}

TEST_F(AssetBundleTest, ThePackerRefusesSourcesItCannotTrust) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // Inline data one level past the limit: {"objects": [{"name": [...]}]} holds 3 levels.
    const std::string pastLimit = std::string(254, '[') + std::string(254, ']');
    // Two limits apply. Inline data is first read as part of the description, up to 1024 levels,
    // and then checked as an asset, up to 256. pastLimit makes 254 + 3 = 257 levels in the asset
    // and 260 in the description, so the asset check refuses it. The inline 100 000 levels already
    // fail in b.bundle.json, while the same depth in deep.json is met when the asset is read.
    struct Case {
        std::string description;
        const char* reason;
    } cases[] = {
        {R"({"assets": [{"source": "../../etc/passwd", "type": "text"}]})", "refused source path"},
        {R"({"assets": [{"source": "/etc/passwd", "type": "text"}]})", "refused source path"},
        {R"({"assets": [{"name": "../x", "type": "text", "text": "x"}]})", "refused asset name"},
        {R"({"name": "../up", "assets": []})", "refused bundle name"},
        {R"({"assets": [{"name": "x.png", "type": "sprite", "text": "x"}]})", "'text' is for text assets"},
        {R"({"assets": [{"name": "x", "type": "model", "text": "x"}]})", "unknown asset type 'model'"},
        {R"({"assets": [{"name": "t", "type": "template", "data": {"objects": [{"id": 1, "parent": 9}]}}]})",
         "is not an earlier object"},
        {R"({"dependencies": ["nowhere"], "assets": []})", "which is not described"},
        {R"({"assets": [{"name": "t", "type": "template", "data": {"objects": [{"id": 1, "name": )" +
             pastLimit + "}]}}]}",
         "asset t: nested deeper than 256 levels"},
        {R"({"assets": [{"name": "t", "type": "template", "data": )" + deep + "}]}",
         "b.bundle.json: nested deeper than 1024 levels"},
        {R"({"assets": [{"source": "deep.json", "name": "t", "type": "template"}]})",
         "asset t: nested deeper than 256 levels"},
    };
    // Each case gets a fresh workspace, so no earlier description or output can affect it. The
    // file deep.json is written every time, but only the last case names it as a source.
    for (const Case& c : cases) {
        BundleWorkspace bad;
        bad.Write("b.bundle.json", c.description);
        bad.Write("deep.json", R"({"objects": [{"id": 1, "name": )" + deep + "}]}");
        // Caught by hand because the message is compared as well as the type. An exception of
        // another type leaves the test body, and the framework reports it as a failure.
        try {
            bad.Build();
            ADD_FAILURE() << c.description;
        } catch (const pack::BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // The output would be named b after b.bundle.json, so its absence shows that the refusal
        // came before the bundle was written.
        EXPECT_FALSE(std::filesystem::exists(bad.Output("b"))) << "nothing is written";
    }
    // Both bundles are described, so the check for missing dependencies does not apply; the build
    // fails because each needs the other.
    BundleWorkspace cycle;
    cycle.Write("a.bundle.json", R"({"dependencies": ["b"], "assets": []})");
    cycle.Write("b.bundle.json", R"({"dependencies": ["a"], "assets": []})");
    EXPECT_THROW(cycle.Build(), pack::BuildError);
}

}  // namespace
}  // namespace hall::engine
