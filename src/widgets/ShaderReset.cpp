#include "widgets/ShaderReset.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/assets/Shader.h"

namespace hall {

namespace {

void CollectMaterials(const engine::Transform& t, std::vector<engine::Material*>& out) {
    for (engine::Renderer* renderer : t.gameObject()->GetComponents<engine::Renderer>())
        for (const auto& material : renderer->sharedMaterials)
            if (engine::Material* m = material.Get()) out.push_back(m);
    for (const engine::Transform* child : t.Children())
        CollectMaterials(*child, out);
}

}  // namespace

void ShaderReset::Start() {
    ResetShaders();
}

int ShaderReset::ResetShaders() {
    std::vector<engine::Material*> materials;
    if (engine::Transform* t = transform()) CollectMaterials(*t, materials);
    int found = 0;
    // A material finds its shader by name among the run-time shaders whenever it is asked,
    // so the lookup is the whole re-binding; materials without one keep their name.
    for (engine::Material* m : materials)
        if (engine::Shader::Find(m->shaderName())) ++found;
    return found;
}

}  // namespace hall
