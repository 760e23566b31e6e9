// A bundle from the network or the data directory: its table read and checked, then every
// asset of it loaded (templates, scenes, textures, sounds, ...) as the shell would.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"

using namespace hall::engine;

namespace {

// A component with a field of each kind, as the tests' templates use.
class Probe : public Component {
  public:
    const char* TypeName() const override { return "Probe"; }
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    WeakRef<GameObject> target;
    WeakRef<Probe> peer;
    std::vector<int> numbers;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    new Engine();  // for the whole run
    ComponentFactory::Instance()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("numbers", &Probe::numbers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    BundleToc toc;
    std::string error;
    if (ReadBundleToc(bytes, toc, error, BundleCheck::Whole))
        for (size_t i = 0; i < toc.entries.size(); ++i)
            FindTocEntry(toc, toc.entries[i].name);

    AssetBundle* bundle = AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz", error);
    if (!bundle) return 0;
    bundle->CheckPayloads(error);
    bundle->GetAllAssetNames();
    for (const std::string& path : bundle->GetAllScenePaths())
        bundle->SceneData(path, error);
    // Templates are used by making objects of them.
    for (Object* asset : bundle->LoadAllAssets())
        if (auto* tpl = dynamic_cast<ObjectTemplate*>(asset))
            if (GameObject* made = Instantiate(*tpl)) DestroyImmediate(made);
    bundle->Unload(true);
    return 0;
}
