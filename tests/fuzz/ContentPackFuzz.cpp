// libFuzzer target for the designer data reader: a small pack in which one file (the template)
// is replaced by the fuzz input. Any input must load or be refused with content errors (each naming
// its file), never crash, hang, recurse without bound or throw; a template that loads must build.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PackManifest.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace {

using namespace Engine;
using namespace Engine::Assets;

enum class Mood { Calm, Angry };

}  // namespace

template <>
struct Engine::Assets::EnumInfo<Mood> {
    static constexpr std::string_view What = "mood";
    static constexpr std::pair<Mood, std::string_view> Names[] = {{Mood::Calm, "Calm"},
                                                                  {Mood::Angry, "Angry"}};
};

namespace {

struct Drop {
    AssetRef<Template> prefab;
    int32_t count = 0;
    template <class V>
    void Reflect(V& v) {
        v("prefab", prefab);
        v("count", count, {.min = 0, .max = 100});
    }
};

// One component with every kind of field the game's components use.
class Creature final : public Behaviour {
public:
    std::string TypeName() const override { return "Creature"; }
    template <class V>
    void Reflect(V& v) {
        v("_health", _health, {.required = true, .positive = true});
        v("_level", _level, {.min = 0});
        v("_name", _name);
        v("_mood", _mood);
        v("_offset", _offset);
        v("_turn", _turn);
        v("_tint", _tint);
        v("_curve", _curve);
        v("_drops", _drops);
        v("_friend", _friend);
        v("_self", _self);
    }

private:
    float _health = 1;
    int64_t _level = 0;
    std::string _name;
    Mood _mood = Mood::Calm;
    Vector3 _offset;
    Quaternion _turn;
    Color _tint;
    AnimationCurve _curve;
    std::vector<Drop> _drops;
    Ref<Creature> _friend;
    Ref<Transform> _self;
};

const ComponentTypes& Components() {
    static ComponentTypes types = [] {
        ComponentTypes t;
        t.Register<Creature>();
        return t;
    }();
    return types;
}

const AssetTypes& Types() {
    static AssetTypes types = [] {
        AssetTypes t;
        Template::RegisterWith(t, Components());
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryPackSource source("fuzz");
    source.Add(
        "pack.json",
        R"({"type": "ContentPack", "id": "p", "formatVersion": 1, "persistentScene": "prefab:scene"})");
    source.Add("scene.json",
               R"({"type": "Prefab", "id": "scene", "components": [{"type": "Creature", "health": 3,
        "drops": [{"prefab": "prefab:input", "count": 2}]}]})");
    source.Add("input.json", std::string(reinterpret_cast<const char*>(data), size));

    ContentErrors errors;
    std::unique_ptr<AssetDatabase> pack;
    try {
        pack = AssetDatabase::Load(source, Types(), errors);
    } catch (...) {
        std::abort();  // the loader reports problems as content errors, never by throwing
    }
    for (const auto& e : errors.entries())
        if (e.file.empty()) std::abort();  // every error names its file
    if (errors.HasErrors() || !pack) return 0;
    // A pack that loads builds: every template of it, inside one object-tree build.
    for (const Template* t : pack->All<Template>()) Instantiate(*t);
    World::Reset();
    return 0;
}
