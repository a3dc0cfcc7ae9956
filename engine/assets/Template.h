#pragma once
// Object templates ("prefabs") from data: a parsed tree of nodes, each with a name, an active flag,
// a layer, a local pose, typed components with designer fields, and children. Instantiate builds a
// fresh object tree from it (Engine::Instantiate(template, parent)); references between the parts
// of one instance are node paths resolved in that instance:
//   "@"                 the template's root object
//   "@body/spine_mid"   the object at that path of names below the root
//   "@helmet#Shield"    the component registered as "Shield" on that object
// A field of type Ref<GameObject>, Ref<Transform> or Ref<SomeComponent> takes such a reference;
// without "#Type" a component field takes the object's first component of its type.
//
// Node data:
//   {"name": "head", "active": true, "layer": 9, "tag": "Untagged", "position": [x, y, z],
//    "rotation": [ex, ey, ez], "scale": [x, y, z], "components": [{"type": "Shield", ...fields}], "children":
//    [...nodes]}
// A template file is a node with "type": "Prefab" and an "id" (the node name defaults to the id).
// Every component type, field and node reference is checked when the pack loads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/FieldDump.h"
#include "engine/assets/SampleFields.h"
#include "engine/assets/TypeList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Ref.h"

namespace Engine::Assets {

// Component classes that data may name, by type name.
class ComponentTypes {
public:
    struct Entry {
        std::string typeName;
        std::type_index type;
        std::function<Component*(GameObject&)> add;
        // Reads fields into an existing component; false after reporting a problem.
        std::function<bool(Component&, const DataValue&, ReadContext&)> read;
        // Reads fields into a detached scratch instance, to check data without building anything.
        std::function<bool(const DataValue&, ReadContext&)> check;
        // The component's designer fields as JSON (FieldDump).
        std::function<std::string(const Component&)> dump;
        // Sets every designer field to a non-default value (SampleFields), for tests.
        std::function<void(Component&)> sample;
        // Free-form labels game rules look for (e.g. "enemy").
        std::vector<std::string> tags;
        bool HasTag(std::string_view tag) const {
            for (auto& t : tags)
                if (t == tag) return true;
            return false;
        }
    };

    // T needs a default constructor and its own TypeName(), which is the name data gives it; its
    // designer fields come from its Reflect (a type without one has none). Its data may also carry
    // "type".
    template <class T>
    void Register(std::vector<std::string> tags = {}) {
        static_assert(std::is_base_of_v<Component, T>, "component types derive from Engine::Component");
        _entryOfClass.clear();
        std::string typeName = T().TypeName();
        auto read = [](Component& c, const DataValue& data, ReadContext& ctx) {
            return ReadFields(data, static_cast<T&>(c), ctx);
        };
        _entries.Add({std::move(typeName), std::type_index(typeid(T)),
                      [](GameObject& go) -> Component* { return go.AddComponent<T>(); }, read,
                      [](const DataValue& data, ReadContext& ctx) {
                          T scratch;
                          bool wasScratch = ctx.scratch();
                          ctx.SetScratch(true);
                          bool ok = ReadFields(data, scratch, ctx);
                          ctx.SetScratch(wasScratch);
                          return ok;
                      },
                      [](const Component& c) -> std::string {
                          if constexpr (Reflectable<T>)
                              return DumpFields(static_cast<const T&>(c));
                          else
                              return "{}";
                      },
                      [](Component& c) { SampleFields(static_cast<T&>(c), *c.gameObject()); },
                      std::move(tags)});
    }
    const Entry* Find(std::string_view typeName) const { return _entries.Find(typeName); }
    // The registered entry of a component's exact class, or nullptr.
    const Entry* EntryOf(const Component& component) const;
    // Registered type names, for messages.
    std::string Names() const { return _entries.Names(); }
    const std::vector<Entry>& entries() const { return _entries.entries(); }
    // Whether any registered type carries `tag`.
    bool AnyHasTag(std::string_view tag) const {
        for (auto& e : _entries.entries())
            if (e.HasTag(tag)) return true;
        return false;
    }

private:
    template <class T>
    static bool ReadFields(const DataValue& data, T& component, ReadContext& ctx) {
        if constexpr (Reflectable<T>) {
            return ReadRecord(data, component, ctx, {"type"});
        } else {
            DataReader reader(data, ctx, TypeNameOf<T>());
            reader.Allow("type");
            reader.Finish();
            return reader.ok();
        }
    }
    TypeList<Entry> _entries;
    // EntryOf's answers by component class index: an index into the entries, or one of these.
    static constexpr int32_t kUnknownEntry = -2, kNoEntry = -1;
    mutable std::vector<int32_t> _entryOfClass;
};

struct TemplateNode {
    struct Part {
        const ComponentTypes::Entry* type = nullptr;
        DataValue data;
        std::vector<DataValue> overrides;  // a variant's fields, read after `data`, base first
    };
    std::string name;
    bool active = true;
    int32_t layer = 0;
    std::string tag = "Untagged";  // "MainCamera" marks the main camera
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<Part> components;
    std::vector<TemplateNode> children;
    DataValue source;

    // The node at a path of names below this one ("" is this node); nullptr when absent.
    const TemplateNode* Find(std::string_view path) const;
    TemplateNode* Find(std::string_view path) {
        return const_cast<TemplateNode*>(static_cast<const TemplateNode*>(this)->Find(path));
    }
    // The part of type `typeName`, or nullptr.
    Part* FindPart(std::string_view typeName);
};

// Parses a node tree and checks every component's fields and node references in it. `allow` lists
// extra keys of the root node (e.g. "type", "id"). False after reporting problems.
bool ReadTemplateNode(const DataValue& data, const ComponentTypes& types, ReadContext& ctx, TemplateNode& out,
                      std::initializer_list<std::string_view> allow = {});
// Checks per-instance overrides {"ComponentType": {fields}} against a node: each named type must
// be one of the node's components.
bool CheckOverrides(const DataValue& overrides, const TemplateNode& node, ReadContext& ctx);

class Template final : public Asset, public IObjectTemplate {
public:
    static constexpr std::string_view AssetKind = "prefab";

    const TemplateNode& root() const { return _root; }
    // A fresh tree under `parent` (null: the active scene's root); use Engine::Instantiate(t, parent)
    // so the Awakes run once it is complete.
    GameObject* Build(Transform* parent) const override { return Build(parent, DataValue()); }
    // The same, with per-instance overrides applied to the root's components (checked beforehand
    // with CheckOverrides; problems found now are logged).
    GameObject* Build(Transform* parent, const DataValue& overrides) const;

    // Registers "Prefab" files; `components` and the pack must outlive the loaded templates.
    static void RegisterWith(AssetTypes& types, const ComponentTypes& components);

    // The `typeName` component of the node at `path` in the tree this template built last; nullptr
    // when that tree is gone or lacks it.
    Component* FindInLastInstance(const std::string& path, const std::string& typeName) const;

private:
    // A variant's tree: its base's, with the variant's root keys, "remove", "add" and "set" applied; once the
    // pack's references are resolved.
    bool MergeBase(ReadContext& ctx);

    struct Variant;                     // its base and its own data
    std::shared_ptr<Variant> _variant;  // set for a variant
    TemplateNode _root;
    mutable Ref<GameObject> _lastInstance;
    const ComponentTypes* _components = nullptr;
    const IAssetLookup* _pack = nullptr;
};

// Builds a node tree under `parent` and resolves its node references; assets resolve through
// `assets`. Problems (none after a clean load) go to `errors`. Call inside an ObjectTreeBuild.
GameObject* BuildTemplateNode(const TemplateNode& node, Transform* parent, const ComponentTypes& types,
                              const IAssetLookup* assets, ContentErrors& errors,
                              const DataValue& overrides = DataValue());

// An object tree as template node data (the form ReadTemplateNode reads): names, active flags,
// layers, local poses, every registered component with its designer fields (others by type name
// only, marked "#": "not registered"), and the children. For scene dumps in tests and tools.
std::string DumpTree(const GameObject& root, const ComponentTypes& types);

// --- references to nodes of another template's instance ---

// For wiring across templates that are each built once (the persistent scene's): a field that names
// the component of its type on another template's node, "prefab:ui.screens@GameScreen/Root/LeftHandInput"
// ("prefab:ui.screens@" is that template's root). The template, the node and the component are
// checked when the pack loads; Get() finds the component in the tree that template built last.
class InstanceRefBase {
public:
    // As written, empty for none.
    const std::string& key() const { return _key; }
    bool empty() const { return _key.empty(); }

protected:
    Component* Find() const {
        return _template ? _template->FindInLastInstance(_path, _componentType) : nullptr;
    }

private:
    friend bool ReadInstanceRef(const DataValue& v, InstanceRefBase& out, const std::string& componentType,
                                ReadContext& ctx);
    std::string _key, _path, _componentType;
    const Template* _template = nullptr;  // set when read while building
};

template <class T>
class InstanceRef : public InstanceRefBase {
public:
    // The component in the target template's last built tree; nullptr while there is none.
    T* Get() const { return dynamic_cast<T*>(Find()); }
};

// `componentType` is the registered type name of the field's component class.
bool ReadInstanceRef(const DataValue& v, InstanceRefBase& out, const std::string& componentType,
                     ReadContext& ctx);
template <class T>
bool ReadValue(const DataValue& v, InstanceRef<T>& out, ReadContext& ctx) {
    return ReadInstanceRef(v, out, TypeNameOf<T>(), ctx);
}
void WriteValue(std::string& out, const InstanceRefBase& ref);

// --- node reference fields ---

bool ParseNodeRef(const DataValue& v, std::string& path, std::string& componentType, ReadContext& ctx);

template <class T>
bool ReadValue(const DataValue& v, Ref<T>& out, ReadContext& ctx) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    std::string path, type;
    if (!ParseNodeRef(v, path, type, ctx)) return false;
    Ref<T>* field = &out;
    return ctx.objectRefs()->Bind(
        v, path, type,
        [field](GameObject* go, Component* named) -> bool {
            if constexpr (std::is_same_v<T, GameObject>) {
                *field = go;
                return true;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *field = go->transform();
                return true;
            } else {
                T* target = named ? dynamic_cast<T*>(named) : go->GetComponent<T>();
                *field = target;
                return target != nullptr;
            }
        },
        TypeNameOf<T>(), ctx);
}

}  // namespace Engine::Assets
