#include "game/frame/Pooling/PoolTemplateData.h"

#include <unordered_map>

#include "engine/assets/FieldDump.h"
#include "engine/assets/Template.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Pooling {

using namespace Engine;
using namespace Engine::Assets;

namespace {
// One model per template, for as long as the model lives. Looked up, never walked.
GameObject* ModelOf(const Template& t) {
    static std::unordered_map<const Template*, Ref<GameObject>> models;
    static Ref<GameObject> root;
    // The name check guards against a template of an earlier pack that lived at the same address.
    if (auto it = models.find(&t); it != models.end() && it->second && it->second->name() == t.root().name)
        return it->second.get();
    if (!root) root = World::Get().persistentScene().CreateGameObject("TemplateModels");
    GameObject* model = t.Build(root->transform());
    // Inactive before the tree build ends: a model gets no Awake and is never in use itself.
    model->SetActive(false);
    models[&t] = model;
    return model;
}
}  // namespace

bool ReadValue(const DataValue& v, PoolTemplate& out, ReadContext& ctx) {
    AssetRef<Template> ref;
    if (!Engine::Assets::ReadValue(v, ref, ctx)) return false;
    if (!ctx.assets() || ctx.scratch()) return true;  // checked at load; built with the component
    const Template* t = ref.get();
    if (!t) {
        out = PoolTemplate();
        return true;
    }
    ObjectTreeBuild build;
    out = PoolTemplate(ModelOf(*t));
    return true;
}

void WriteValue(std::string& out, const PoolTemplate& value) {
    if (value)
        Engine::Assets::WriteString(out, value.Name());
    else
        out += "null";
}

}  // namespace Pooling
