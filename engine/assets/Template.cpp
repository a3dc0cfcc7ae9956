/*
 * Reads templates from JSON into trees of TemplateNode, merges variants with their bases, builds
 * game objects from the result and dumps live objects back to JSON. Loading has two passes:
 * ReadStructure makes the tree, then CheckFields reads the component data against it, since a
 * reference may name any node. A variant waits until references resolve, when MergeBase replays
 * its chain of changes on a copy of the plain base. Building also has two steps: BuildRec creates
 * objects and queues references, and BuildingBinder::Resolve fills them. The binder set in the
 * ReadContext decides whether a reference is checked or filled.
 */
#include "engine/assets/Template.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/LayoutPlaced.h"
#include "engine/scene/World.h"

namespace Engine::Assets {

// --- component types ---

// Building from data asks this for every component it touches, so the answer is kept per class.
const ComponentTypes::Entry* ComponentTypes::EntryOf(const Component& component) const {
    // The slot for a class holds an index into the entries, kNoEntry for a class found to be
    // unregistered, or kUnknownEntry before the first search. Misses are remembered too, so an
    // unregistered class is searched for once. The call fills this cache although it is const.
    uint32_t index = component.ClassIndex();
    if (index >= _entryOfClass.size()) _entryOfClass.resize(index + 1, kUnknownEntry);
    int32_t& slot = _entryOfClass[index];
    if (slot == kUnknownEntry) {
        // typeid gives the object's dynamic type, so a class derived from a registered one does
        // not match its base's entry.
        std::type_index type(typeid(component));
        const std::vector<Entry>& entries = _entries.entries();
        slot = kNoEntry;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].type == type) {
                slot = static_cast<int32_t>(i);
                break;
            }
    }
    return slot == kNoEntry ? nullptr : &_entries.entries()[static_cast<size_t>(slot)];
}

// Takes one name per round: "body/arm" first looks for "body" among the children, then for "arm"
// below it. An empty path gives this node itself. Among siblings with the same name the first one
// wins, and one missing step ends the search with nullptr.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const TemplateNode* next = nullptr;
        for (auto& child : node->children)
            if (child.name == part) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// The result points into `components`, so adding or erasing parts can invalidate it.
TemplateNode::Part* TemplateNode::FindPart(std::string_view typeName) {
    for (auto& part : components)
        if (part.type->typeName == typeName) return &part;
    return nullptr;
}

// --- node references ---

bool ParseNodeRef(const DataValue& v, std::string& path, std::string& componentType, ReadContext& ctx) {
    if (!v.IsString() || !v.AsString().starts_with("@")) {
        ctx.Error(
            v, "expected a node reference \"@path/of/node\" or \"@path#ComponentType\", got " + v.Describe());
        return false;
    }
    // A binder is set only while a template's fields are checked or built; without one there is no
    // tree for the path to refer to.
    if (!ctx.objectRefs()) {
        ctx.Error(v, "node references (\"@...\") can only be used inside a template");
        return false;
    }
    std::string text = v.AsString().substr(1);
    // "@body/arm#Health" gives the path "body/arm" and the type "Health". "@" alone gives two
    // empty strings, meaning the root with no component named, whereas "@body#" is refused below
    // because the type after '#' is empty.
    auto hash = text.find('#');
    path = text.substr(0, hash);
    componentType = hash == std::string::npos ? std::string() : text.substr(hash + 1);
    while (path.starts_with("/")) path.erase(0, 1);
    if (hash != std::string::npos && componentType.empty()) {
        ctx.Error(v, "expected a component type after '#'");
        return false;
    }
    return true;
}

namespace {

std::string Shown(const std::string& path) {
    return path.empty() ? std::string("the root node") : "node \"" + path + "\"";
}

// The object at a path of names below `root` ("" is `root`), or nullptr.
GameObject* FindNode(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The first component of `go` registered as `typeName`, or nullptr.
Component* FindRegistered(GameObject& go, const std::string& typeName, const ComponentTypes& types) {
    for (size_t i = 0; i < go.componentCount(); ++i) {
        auto* entry = types.EntryOf(*go.GetComponentAt(i));
        if (entry && entry->typeName == typeName) return go.GetComponentAt(i);
    }
    return nullptr;
}

// Reads (into `component`) or checks (without one) `fields` as changes to a component's data.
bool ReadChanges(const ComponentTypes::Entry& type, Component* component, const DataValue& fields,
                 ReadContext& ctx) {
    // Load-time checks pass a null component because no object exists yet; BuildRec passes the
    // real one. Both go through the same change mode, so overrides are judged at load in the way
    // they are later read.
    ctx.ExpectChanges();
    bool ok = component ? type.read(*component, fields, ctx) : type.check(fields, ctx);
    ctx.TakeChanges();
    return ok;
}

// At load: checks that each reference names a node (and component) the template has.
class CheckingBinder final : public IObjectRefBinder {
public:
    // Keeps a reference to the tree, which must outlive the binder and have its full structure
    // before fields are checked against it.
    explicit CheckingBinder(const TemplateNode& root) : _root(root) {}
    bool Bind(const DataValue& at, const std::string& path, const std::string& componentType,
              std::function<bool(GameObject*, Component*)>, std::string, ReadContext& ctx) override {
        const TemplateNode* node = _root.Find(path);
        if (!node) {
            ctx.Error(at, "no " + Shown(path) + " in this template");
            return false;
        }
        // A reference without '#' passes once its node exists. Whether that node has what the
        // field wants shows only while building, when Resolve calls `assign`.
        if (componentType.empty()) return true;
        for (auto& part : node->components)
            if (part.type->typeName == componentType) return true;
        ctx.Error(at, Shown(path) + " has no " + componentType + " component");
        return false;
    }

private:
    const TemplateNode& _root;
};

// While building: collects the references and fills them once the tree exists.
class BuildingBinder final : public IObjectRefBinder {
public:
    explicit BuildingBinder(const ComponentTypes* types) : _types(types) {}
    bool Bind(const DataValue& at, const std::string& path, const std::string& componentType,
              std::function<bool(GameObject*, Component*)> assign, std::string fieldType,
              ReadContext&) override {
        // Nothing is looked up yet, because the target may be a node that BuildRec has not
        // created. The true result therefore means "queued", and a failure is reported later by
        // Resolve, at the data value kept in `at`.
        _pending.push_back({at, path, componentType, std::move(assign), std::move(fieldType)});
        return true;
    }
    void Resolve(GameObject* root, ReadContext& ctx) {
        // Must run after the whole tree is built. A reference that fails is reported and skipped,
        // so the others are still filled.
        for (auto& p : _pending) {
            GameObject* go = FindNode(*root, p.path);
            if (!go) {
                ctx.Error(p.at, "no " + Shown(p.path) + " in this instance");
                continue;
            }
            // `named` stays null when the reference has no '#'; `assign` then gets just the
            // object, and a failure is reported with the field's own type.
            Component* named =
                !p.componentType.empty() && _types ? FindRegistered(*go, p.componentType, *_types) : nullptr;
            if (!p.assign(go, named))
                ctx.Error(p.at, Shown(p.path) + " has no " +
                                    (p.componentType.empty() ? p.fieldType : p.componentType) +
                                    " for this field");
        }
    }

private:
    struct Pending {
        DataValue at;
        std::string path, componentType;
        std::function<bool(GameObject*, Component*)> assign;
        std::string fieldType;
    };
    const ComponentTypes* _types;
    std::vector<Pending> _pending;
};

// The plain parts of a node.
// A node's layer: its number 0..31, or its name in the pack's layer table.
struct NodeLayer {
    // A type of its own, so that the overload below is chosen for it and accepts names; a plain
    // int32_t would be read as a number only.
    int32_t value = 0;
};
bool ReadValue(const DataValue& v, NodeLayer& out, ReadContext& ctx) {
    if (v.IsString()) {
        // Names are looked up in the layer table in force at this moment, so the pack's names must
        // be set before its templates are read.
        int layer = Layers::NameToLayer(v.AsString());
        if (layer < 0) {
            ctx.Error(v, "unknown layer \"" + v.AsString() + "\"; the pack's layer table names none such");
            return false;
        }
        out.value = layer;
        return true;
    }
    // The int32_t argument selects the number overload, so this is not a recursive call.
    int32_t number = 0;
    if (!ReadValue(v, number, ctx)) return false;
    if (number < 0 || number >= Layers::Count) {
        ctx.Error(v, "expected a layer from 0 to 31 or a layer name, got " + v.Describe());
        return false;
    }
    out.value = number;
    return true;
}

// The initial values are what a node gets for the keys it leaves out. Rotation stays in Euler
// angles here, and ReadStructure converts it to a quaternion.
struct NodeHeader {
    std::string name;
    bool active = true;
    NodeLayer layer;
    std::string tag = "Untagged";
    Vector3 position;
    Vector3 rotation;
    Vector3 scale = Vector3::one();
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("active", active);
        v("layer", layer);
        v("tag", tag, {.nonEmpty = true});
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

// Declared ahead because ReadContents and ReadStructure call each other, one level of the tree at
// a time.
bool ReadStructure(const DataValue& data, const ComponentTypes& types, ReadContext& ctx, TemplateNode& out,
                   std::initializer_list<std::string_view> allow);

// Appends the "components" and "children" of `data` to `out`.
bool ReadContents(const DataValue& data, const ComponentTypes& types, ReadContext& ctx, TemplateNode& out) {
    // Problems are gathered rather than ending the read at the first one. For the same reason the
    // calls below stand to the left of `&& ok`: on the right they would be skipped after an
    // earlier failure, and their errors would go unreported.
    bool ok = true;
    if (DataValue list = data.Member("components"); list.present()) {
        if (!list.IsArray()) {
            ctx.Error(list, "expected an array of components, got " + list.Describe());
            ok = false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            DataValue c = list.At(i);
            DataValue type = c.Member("type");
            if (!type.IsString()) {
                ctx.Error(type.present() ? type : c, "expected a component with \"type\", got " +
                                                         (type.present() ? type : c).Describe());
                ok = false;
                continue;
            }
            const ComponentTypes::Entry* entry = types.Find(type.AsString());
            if (!entry) {
                ctx.Error(type, "unknown component type \"" + type.AsString() + "\"; expected one of " +
                                    types.Names());
                ok = false;
                continue;
            }
            // The component's whole JSON object is kept, but its fields are not looked at here.
            // CheckFields or ApplyVariant does that once the tree they may refer to is complete.
            out.components.push_back({entry, c});
        }
    }
    if (DataValue list = data.Member("children"); list.present()) {
        if (!list.IsArray()) {
            ctx.Error(list, "expected an array of child nodes, got " + list.Describe());
            return false;
        }
        // The slots are made before the recursion, which then fills them in place; the vector does
        // not grow while a child is being read. With two children present and three in the list,
        // `first` is 2 and slots 2 to 4 are filled. A child that fails keeps its slot.
        size_t first = out.children.size();
        out.children.resize(first + list.size());
        for (size_t i = 0; i < list.size(); ++i)
            ok = ReadStructure(list.At(i), types, ctx, out.children[first + i], {}) && ok;
    }
    return ok;
}

bool ReadStructure(const DataValue& data, const ComponentTypes& types, ReadContext& ctx, TemplateNode& out,
                   std::initializer_list<std::string_view> allow) {
    if (!data.IsObject()) {
        ctx.Error(data,
                  "expected a node (an object with name, components and children), got " + data.Describe());
        return false;
    }
    NodeHeader header;
    DataReader reader(data, ctx, "a template node");
    reader.Allow("components");
    reader.Allow("children");
    // The caller's extra keys hold for this node only: ReadContents passes an empty list for
    // children, so "id", for instance, is a key of a file's root and not of a nested node.
    for (auto key : allow) reader.Allow(key);
    header.Reflect(reader);
    reader.Finish();
    bool ok = reader.ok();
    // Copied even when the header had errors, because ReadContents should still report what is
    // wrong further down.
    out.name = header.name;
    out.active = header.active;
    out.layer = header.layer.value;
    out.tag = header.tag;
    out.position = header.position;
    out.rotation = Quaternion::Euler(header.rotation);
    out.scale = header.scale;
    out.source = data;
    return ReadContents(data, types, ctx, out) && ok;
}

// The binder in `ctx` must already cover the whole tree, since a component here may refer to a
// node in another branch. The walk goes on after a failure so that one load reports the problems
// of all components.
bool CheckFields(const TemplateNode& node, ReadContext& ctx) {
    bool ok = true;
    for (auto& part : node.components) ok = part.type->check(part.data, ctx) && ok;
    for (auto& child : node.children) ok = CheckFields(child, ctx) && ok;
    return ok;
}

GameObject* BuildRec(const TemplateNode& node, Transform* parent, ReadContext& ctx,
                     const DataValue* overrides) {
    GameObject* go = GameObject::Create(node.name, parent);
    go->SetLayer(node.layer);
    go->SetTag(node.tag);
    go->transform()->SetLocalPositionAndRotation(node.position, node.rotation);
    go->transform()->SetLocalScale(node.scale);
    // Comes before the components are added, so an inactive node's components are added to and
    // read on an object that is already switched off.
    if (!node.active) go->SetActive(false);
    std::vector<std::pair<const ComponentTypes::Entry*, Component*>> added;
    for (auto& part : node.components) {
        Component* c = part.type->add(*go);
        // The order decides which value wins: the part's own data first, then the overrides from
        // the nearest-to-base variant to the last, then the caller's overrides. If the base gives
        // a field 50, a variant 80 and the caller 100, the field is written three times and ends
        // at 100.
        part.type->read(*c, part.data, ctx);
        for (auto& fields : part.overrides) ReadChanges(*part.type, c, fields, ctx);
        added.emplace_back(part.type, c);
    }
    // These overrides apply to the root node alone, as the recursion below passes nullptr. A key
    // that matches no component is passed over without a message; CheckOverrides is where it is
    // reported.
    if (overrides && overrides->IsObject())
        for (auto& key : overrides->Keys()) {
            if (key.starts_with("#")) continue;
            // `added` is in the node's order, so with two components of one type the override
            // reaches the first.
            for (auto& [type, c] : added)
                if (type->typeName == key) {
                    ReadChanges(*type, c, overrides->Member(key), ctx);
                    break;
                }
        }
    // A layout places the object by its own rules, which need its fields read; before the children,
    // which lay out in this object's rectangle.
    if (ILayoutPlaced* layout = LayoutOf(*go)) layout->SetLayoutPosition(node.position);
    for (auto& child : node.children) BuildRec(child, go->transform(), ctx, nullptr);
    return go;
}

std::string PartNames(const TemplateNode& node) {
    std::string names;
    for (auto& p : node.components) names += (names.empty() ? "" : ", ") + p.type->typeName;
    return names;
}

// A variant's keys besides a node's own.
const std::initializer_list<std::string_view> kVariantKeys = {"type", "id", "base", "remove", "add", "set"};

// "@node/path" as a path below the root ("" for "@").
std::string NodePath(std::string_view reference) {
    // The argument must not be empty: its first character, the "@", is dropped without a test, and
    // the callers have found it there beforehand. "@/body" and "@body" both give "body".
    reference.remove_prefix(1);
    while (reference.starts_with("/")) reference.remove_prefix(1);
    return std::string(reference);
}

// The base's node at `path`; nullptr (reported at `at`) when it has none.
TemplateNode* FindBaseNode(TemplateNode& root, const std::string& path, const DataValue& at,
                           ReadContext& ctx) {
    // The pointer leads into the `children` vectors of the tree and may dangle once nodes are
    // added, which is why AddParts looks each path up afresh.
    TemplateNode* node = root.Find(path);
    if (!node) ctx.Error(at, "no " + Shown(path) + " in the base template");
    return node;
}

// The first `typeName` component of the base's `node`; nullptr (reported at `at`) when it has none.
TemplateNode::Part* FindBasePart(TemplateNode& node, const std::string& path, const std::string& typeName,
                                 const DataValue& at, ReadContext& ctx) {
    TemplateNode::Part* part = node.FindPart(typeName);
    if (!part) {
        std::string names = PartNames(node);
        ctx.Error(at, Shown(path) + " of the base has no " + typeName + " component" +
                          (names.empty() ? std::string() : "; it has " + names));
    }
    return part;
}

// Fields a variant brings, checked against its finished tree.
struct VariantFields {
    // Holds the registered type and the data instead of a pointer to the part, since later
    // additions can move parts in their vectors. `changes` selects ReadChanges over the full check
    // in ApplyVariant.
    const ComponentTypes::Entry* type;
    DataValue fields;
    bool changes = false;  // to a component of the base, not a whole added one
};

void CollectFields(const TemplateNode& node, std::vector<VariantFields>& out) {
    for (auto& part : node.components) out.push_back({part.type, part.data});
    for (auto& child : node.children) CollectFields(child, out);
}

// "remove": ["@node/path#ComponentType", ...] drops the first component of that type on the node.
bool RemoveParts(const DataValue& list, TemplateNode& root, ReadContext& ctx) {
    if (!list.present()) return true;
    if (!list.IsArray()) {
        ctx.Error(list, "expected a list of components to remove [\"@node/path#ComponentType\"], got " +
                            list.Describe());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        DataValue item = list.At(i);
        std::string text = item.IsString() ? item.AsString() : std::string();
        size_t hash = text.find('#');
        // The last test refuses "@body#", which names no type. In "@#Health" the '#' is at index
        // 1, so the path part is "@" and NodePath turns it into "", the root.
        if (!text.starts_with("@") || hash == std::string::npos || hash + 1 == text.size()) {
            ctx.Error(item,
                      "expected a component to remove \"@node/path#ComponentType\" (\"@#ComponentType\" "
                      "on the root), got " +
                          item.Describe());
            ok = false;
            continue;
        }
        std::string path = NodePath(std::string_view(text).substr(0, hash));
        TemplateNode* node = FindBaseNode(root, path, item, ctx);
        TemplateNode::Part* part =
            node ? FindBasePart(*node, path, text.substr(hash + 1), item, ctx) : nullptr;
        if (!part) {
            ok = false;
            continue;
        }
        // Subtracting the start of the array from `part` gives its index for erase. `part` must
        // not be used afterwards. Listing the same entry twice removes the first two components of
        // that type.
        node->components.erase(node->components.begin() + (part - node->components.data()));
    }
    return ok;
}

// "add": {"@node/path": {"components": [...], "children": [...]}} appends to the node's components
// and children ("@" is the root).
bool AddParts(const DataValue& add, const ComponentTypes& types, TemplateNode& root, ReadContext& ctx,
              std::vector<VariantFields>& added) {
    if (!add.present()) return true;
    if (!add.IsObject()) {
        ctx.Error(add,
                  "expected additions {\"@node/path\": {\"components\": [...], \"children\": [...]}}, got " +
                      add.Describe());
        return false;
    }
    bool ok = true;
    for (auto& key : add.Keys()) {
        if (key.starts_with("#")) continue;
        DataValue value = add.Member(key);
        if (!key.starts_with("@") || !value.IsObject()) {
            ctx.Error(value,
                      "expected a node \"@node/path\" (\"@\" for the root) with {\"components\": [...], "
                      "\"children\": [...]}, got " +
                          value.Describe());
            ok = false;
            continue;
        }
        std::string path = NodePath(key);
        TemplateNode* node = FindBaseNode(root, path, value, ctx);
        if (!node) {
            ok = false;
            continue;
        }
        DataReader reader(value, ctx, "a variant's additions");
        reader.Allow("components");
        reader.Allow("children");
        reader.Finish();
        // The additions are read into a node of their own so that CollectFields gathers just the
        // new parts, including those in nested children. It must run before the loops below, which
        // move the parts out.
        TemplateNode extra;
        ok = ReadContents(value, types, ctx, extra) && reader.ok() && ok;
        CollectFields(extra, added);
        // The tree grows key by key, so a later key can name a node that an earlier one added.
        // Parts that were read well are appended even when others in the same entry failed.
        for (auto& part : extra.components) node->components.push_back(std::move(part));
        for (auto& child : extra.children) node->children.push_back(std::move(child));
    }
    return ok;
}

// "set": {"ComponentType": {fields}} for the root, {"@node/path": {"ComponentType": {fields}}} for a
// node below it; the fields are read after the base's.
bool SetFields(const DataValue& set, TemplateNode& root, ReadContext& ctx,
               std::vector<VariantFields>& added) {
    if (!set.present()) return true;
    if (!set.IsObject()) {
        ctx.Error(set,
                  "expected field overrides {\"ComponentType\": {fields}, \"@node/path\": "
                  "{\"ComponentType\": {fields}}}, got " +
                      set.Describe());
        return false;
    }
    bool ok = true;
    auto setOn = [&](TemplateNode& node, const std::string& path, const std::string& type,
                     const DataValue& fields) {
        if (TemplateNode::Part* part = FindBasePart(node, path, type, fields, ctx)) {
            // The fields are queued on the part and not merged into its data. BuildRec reads them
            // after that data, in the order they were pushed, so a later variant's value replaces
            // an earlier one's.
            part->overrides.push_back(fields);
            added.push_back({part->type, fields, true});
        } else {
            ok = false;
        }
    };
    for (auto& key : set.Keys()) {
        if (key.starts_with("#")) continue;
        DataValue value = set.Member(key);
        // A key without "@" is a component type on the root: {"Health": {...}} has the same effect
        // as {"@": {"Health": {...}}}.
        if (!key.starts_with("@")) {
            setOn(root, "", key, value);
            continue;
        }
        std::string path = NodePath(key);
        TemplateNode* node = FindBaseNode(root, path, value, ctx);
        if (!node) {
            ok = false;
            continue;
        }
        if (!value.IsObject()) {
            ctx.Error(value,
                      "expected field overrides {\"ComponentType\": {fields}}, got " + value.Describe());
            ok = false;
            continue;
        }
        for (auto& type : value.Keys())
            if (!type.starts_with("#")) setOn(*node, path, type, value.Member(type));
    }
    return ok;
}

// Applies a variant file to `root`, its base's tree: its root keys, then "remove", "add" and "set".
// With `check`, the fields it brings are checked against the finished tree and problems go to `ctx`.
bool ApplyVariant(const DataValue& variant, const ComponentTypes& types, TemplateNode& root, ReadContext& ctx,
                  bool check) {
    ContentErrors readAlready;  // the header's problems were reported when the file was read
    ReadContext quiet(readAlready);
    TemplateNode own;
    // Just the header values of `own` are used below.
    ReadStructure(variant, types, quiet, own, kVariantKeys);
    // Presence is tested in the JSON because `own` holds defaults for missing keys. Copying
    // without the test would, for example, turn a base with "active": false back on in a variant
    // that does not mention it.
    if (variant.Member("name").present()) root.name = own.name;
    if (variant.Member("active").present()) root.active = own.active;
    if (variant.Member("layer").present()) root.layer = own.layer;
    if (variant.Member("tag").present()) root.tag = own.tag;
    if (variant.Member("position").present()) root.position = own.position;
    if (variant.Member("rotation").present()) root.rotation = own.rotation;
    if (variant.Member("scale").present()) root.scale = own.scale;
    root.source = variant;

    ReadContext& report = check ? ctx : quiet;
    std::vector<VariantFields> added;
    // The steps build on each other: "add" can bring a new component of a type that "remove" has
    // just dropped, and "set" can then address it, since it searches the tree with the additions
    // in place.
    bool ok = RemoveParts(variant.Member("remove"), root, report);
    ok = AddParts(variant.Member("add"), types, root, report, added) && ok;
    ok = SetFields(variant.Member("set"), root, report, added) && ok;
    if (!check) return ok;
    // References in the fields name nodes of the whole variant, like the base's own.
    CheckingBinder binder(root);
    // The binder lives on this stack frame, so the previous one has to be put back before
    // returning; otherwise `ctx` would keep a pointer to a dead object.
    IObjectRefBinder* previous = ctx.objectRefs();
    ctx.SetObjectRefs(&binder);
    // Checked only now, after all three steps, so that a field under "set" may refer to a node
    // that "add" brought in. Whole added components get the full check, changes to existing parts
    // the check for changes.
    for (auto& [type, fields, changes] : added)
        ok = (changes ? ReadChanges(*type, nullptr, fields, ctx) : type->check(fields, ctx)) && ok;
    ctx.SetObjectRefs(previous);
    return ok;
}

}  // namespace

// Present only on templates whose data has a "base" key; MergeBase uses that presence to tell a
// variant from a plain template. `source` is the file's root object, from which the changes are
// read again on each replay.
struct Template::Variant {
    AssetRef<Template> base;
    DataValue source;
};

bool Template::MergeBase(ReadContext& ctx) {
    // The chain of bases, nearest first, up to a template that is no variant.
    std::vector<const Template*> chain{this};
    // For a variant "boss" of "guard", itself a variant of "soldier", the chain becomes boss,
    // guard, soldier and stops there, because soldier has no base.
    while (chain.back()->_variant && chain.back()->_variant->base) {
        const Template* base = chain.back()->_variant->base.get();
        // Without this test, two templates that name each other as base would make the loop run
        // forever. The message lists the chain and ends with the template that closes the circle.
        if (std::find(chain.begin(), chain.end(), base) != chain.end()) {
            std::string cycle;
            for (const Template* t : chain) cycle += t->key() + " -> ";
            ctx.Error(_variant->source.Member("base"),
                      "the template's bases form a cycle: " + cycle + base->key());
            return false;
        }
        chain.push_back(base);
    }
    // A variant whose base did not resolve has been reported already.
    if (chain.back()->_variant) return false;
    // Starts from the plain template's tree and not from the nearest base's merged one. The result
    // therefore does not depend on whether the bases have been merged yet, so variants can be
    // merged in any order.
    TemplateNode root = chain.back()->_root;
    ContentErrors reportedThere;  // the bases' own "set" problems were reported for their files
    ReadContext quiet(reportedThere);
    // Runs from the farthest variant to this one: a chain of three gives i = 1, then 0. Only step
    // 0, this template's own changes, is checked, reported and able to fail the merge; the bases'
    // steps run quietly.
    for (size_t i = chain.size() - 1; i-- > 0;)
        if (!ApplyVariant(chain[i]->_variant->source, *_components, root, i == 0 ? ctx : quiet, i == 0) &&
            i == 0)
            return false;
    // Without a name of its own the variant would carry its base's name, so it takes its id
    // instead.
    if (!_variant->source.Member("name").present()) root.name = id();
    // Assigned last, so a failed merge leaves _root as it was.
    _root = std::move(root);
    return true;
}

bool ReadTemplateNode(const DataValue& data, const ComponentTypes& types, ReadContext& ctx, TemplateNode& out,
                      std::initializer_list<std::string_view> allow) {
    bool ok = ReadStructure(data, types, ctx, out, allow);
    // Fields second: references may point at nodes further down the tree.
    CheckingBinder binder(out);
    // Saved and put back because `binder` ends with this function while `ctx` lives on.
    IObjectRefBinder* previous = ctx.objectRefs();
    ctx.SetObjectRefs(&binder);
    // Runs even if the structure had errors, so one load reports both kinds of problem.
    ok = CheckFields(out, ctx) && ok;
    ctx.SetObjectRefs(previous);
    return ok;
}

bool CheckOverrides(const DataValue& overrides, const TemplateNode& node, ReadContext& ctx) {
    if (!overrides.IsObject()) {
        ctx.Error(overrides,
                  "expected field overrides {\"ComponentType\": {fields}}, got " + overrides.Describe());
        return false;
    }
    bool ok = true;
    // References inside the overrides are looked up in the template being overridden, since they
    // will be filled in its instance.
    CheckingBinder binder(node);
    IObjectRefBinder* previous = ctx.objectRefs();
    ctx.SetObjectRefs(&binder);
    for (auto& key : overrides.Keys()) {
        if (key.starts_with("#")) continue;
        const TemplateNode::Part* part = nullptr;
        for (auto& p : node.components)
            if (p.type->typeName == key) {
                part = &p;
                break;
            }
        // Reported here at load, with the types the root does have, because BuildRec ignores such
        // a key.
        if (!part) {
            std::string names = PartNames(node);
            ctx.Error(overrides.Member(key), "the template's root has no " + key + " component" +
                                                 (names.empty() ? std::string() : "; it has " + names));
            ok = false;
            continue;
        }
        // No component is passed, so the fields are checked and nothing is written.
        ok = ReadChanges(*part->type, nullptr, overrides.Member(key), ctx) && ok;
    }
    ctx.SetObjectRefs(previous);
    return ok;
}

GameObject* BuildTemplateNode(const TemplateNode& node, Transform* parent, const ComponentTypes& types,
                              const IAssetLookup* assets, ContentErrors& errors, const DataValue& overrides) {
    ReadContext ctx(errors, assets);
    BuildingBinder binder(&types);
    ctx.SetObjectRefs(&binder);
    // Every reference met on the way is queued in `binder`. A component on the first child may
    // point at "@door", a later child that does not exist until BuildRec returns, hence Resolve on
    // the next line.
    GameObject* root = BuildRec(node, parent, ctx, overrides.present() ? &overrides : nullptr);
    binder.Resolve(root, ctx);
    return root;
}

// Errors do not stop the build: they are logged under the template's key and the object is
// returned as far as it could be filled.
GameObject* Template::Build(Transform* parent, const DataValue& overrides) const {
    ContentErrors errors;
    GameObject* root = BuildTemplateNode(_root, parent, *_components, _pack, errors, overrides);
    // Each build overwrites this, so FindInLastInstance answers for the newest instance only.
    _lastInstance = root;
    for (auto& e : errors.entries()) Log::Error("Template:: " + key() + ": " + e.ToString());
    return root;
}

Component* Template::FindInLastInstance(const std::string& path, const std::string& typeName) const {
    // Gives nullptr before the first build, for a path that is not there and for a node without a
    // component registered under that name.
    GameObject* go = _lastInstance ? FindNode(*_lastInstance, path) : nullptr;
    return go ? FindRegistered(*go, typeName, *_components) : nullptr;
}

// --- references to nodes of another template's instance ---

bool ReadInstanceRef(const DataValue& v, InstanceRefBase& out, const std::string& componentType,
                     ReadContext& ctx) {
    // Cleared first, so that null or malformed data leaves an empty reference and not the previous
    // one.
    out = InstanceRefBase();
    if (v.IsNull()) return true;
    std::string text = v.IsString() ? v.AsString() : std::string();
    std::string prefix = std::string(Template::AssetKind) + ":";
    // In "prefab:door@frame/hinge" the prefix is 7 long and '@' is at 11, so the id is the 4
    // characters "door" and the path is "frame/hinge". An '@' right after the prefix means an
    // empty id and is refused. So is a '#', because the component type comes from the field and
    // not from the text.
    size_t at = text.find('@');
    if (!text.starts_with(prefix) || at == std::string::npos || at == prefix.size() ||
        text.find('#') != std::string::npos) {
        ctx.Error(v, "expected a node of another template \"prefab:<id>@node/path\" (with a " +
                         componentType + "), got " + v.Describe());
        return false;
    }
    std::string id = text.substr(prefix.size(), at - prefix.size());
    out._key = text;
    out._path = NodePath(std::string_view(text).substr(at));
    out._componentType = componentType;
    if (ctx.assets()) {
        // Read while building: the pack was checked when it loaded.
        out._template = dynamic_cast<const Template*>(ctx.assets()->Find(Template::AssetKind, id));
        return true;
    }
    // At load the other template may not have been read yet, so the check is put off. The lambda
    // copies the value, id, path and type because it runs after this call has returned; the error
    // list is held by reference and must still exist then.
    ctx.CheckWhenLoaded([v, id, path = out._path, type = out._componentType,
                         &errors = ctx.errors()](const IAssetLookup& assets) {
        auto* target = dynamic_cast<const Template*>(assets.Find(Template::AssetKind, id));
        const TemplateNode* node = target ? target->root().Find(path) : nullptr;
        if (!target)
            errors.Error(v.file(), v.path(), "no prefab \"" + id + "\" in the pack");
        else if (!node)
            errors.Error(v.file(), v.path(), "no " + Shown(path) + " in " + target->key());
        else if (!std::any_of(node->components.begin(), node->components.end(),
                              [&](const TemplateNode::Part& p) { return p.type->typeName == type; }))
            errors.Error(v.file(), v.path(),
                         Shown(path) + " of " + target->key() + " has no " + type + " component");
    });
    return true;
}

void WriteValue(std::string& out, const InstanceRefBase& ref) {
    if (ref.empty())
        out += "null";
    else
        WriteString(out, ref.key());
}

namespace {
// Declared ahead because DumpTree must set up its scope before the recursion starts.
std::string DumpNode(const GameObject& root, const ComponentTypes& types);
}

std::string DumpTree(const GameObject& root, const ComponentTypes& types) {
    // The scope lasts for the whole recursion, so references at any depth are written as paths
    // from this root. For an unregistered component the lambda gives an empty name, and
    // WriteObjectRef then leaves out the '#' part.
    DumpScope scope(root, [&types](const Component& c) {
        const ComponentTypes::Entry* entry = types.EntryOf(c);
        return entry ? entry->typeName : std::string();
    });
    return DumpNode(root, types);
}

namespace {
std::string DumpNode(const GameObject& root, const ComponentTypes& types) {
    std::string out = "{\"name\": ";
    WriteString(out, root.name());
    out += ", \"active\": ";
    WriteValue(out, root.activeSelf());
    out += ", \"layer\": ";
    WriteValue(out, static_cast<int32_t>(root.layer()));
    const Transform* t = root.transform();
    out += ", \"position\": ";
    const ILayoutPlaced* layout = LayoutOf(root);
    // BuildRec hands a node's position to the layout when there is one, so the same value is asked
    // back here; the transform's position is what the layout made of it.
    WriteValue(out, layout ? layout->LayoutPosition() : t->localPosition());
    out += ", \"rotation\": ";
    WriteValue(out, t->localRotation());
    out += ", \"scale\": ";
    WriteValue(out, t->localScale());
    out += ", \"components\": [";
    bool first = true;
    for (size_t i = 0; i < root.componentCount(); ++i) {
        const Component* c = root.GetComponentAt(i);
        // The transform's data is already in the node's position, rotation and scale, and
        // components marked destroyed are left out.
        if (c == t || c->IsDestroyed()) continue;
        out += first ? "" : ", ";
        first = false;
        const ComponentTypes::Entry* entry = types.EntryOf(*c);
        out += "{\"type\": ";
        WriteString(out, entry ? entry->typeName : c->TypeName());
        std::string fields = entry ? entry->dump(*c) : "{\"#\": \"not registered\"}";
        // Joins the dumped fields to the "type" key by cutting off their braces: {"hp": 5} has 9
        // characters, and the 7 from index 1 are "hp": 5. An empty object "{}" has size 2 and adds
        // nothing, which avoids a stray comma.
        if (fields.size() > 2) out += ", " + fields.substr(1, fields.size() - 2);
        out += "}";
    }
    out += "], \"children\": [";
    for (int i = 0; i < t->childCount(); ++i) {
        if (i) out += ", ";
        out += DumpNode(*t->GetChild(i)->gameObject(), types);
    }
    out += "]}";
    return out;
}
}  // namespace

void Template::RegisterWith(AssetTypes& types, const ComponentTypes& components) {
    // `components` is captured by reference and its address is stored in every template read, so
    // the registry must outlive both the asset types and the templates.
    types.Register<Template>("Prefab", [&components](Asset& asset, const DataValue& data, ReadContext& ctx) {
        auto& t = static_cast<Template&>(asset);
        // Set before anything else, as MergeBase needs the component types and Build needs both
        // pointers after this reader has returned.
        t._components = &components;
        t._pack = ctx.pack();
        if (DataValue base = data.Member("base"); base.present()) {
            // A variant: its base's tree once references resolve, with its own root keys and fields.
            t._variant = std::make_shared<Variant>();
            t._variant->source = data;
            bool ok = ReadValue(base, t._variant->base, ctx);
            // A null base can be read without an error and leaves the reference empty; a variant
            // cannot be built on that, so it is refused here.
            if (ok && t._variant->base.empty()) {
                ctx.Error(base, "expected a template reference \"prefab:<id>\", got " + base.Describe());
                ok = false;
            }
            // These keys are legal on a plain node, so ReadStructure would accept them, yet
            // ApplyVariant takes new parts from "add" alone. Reporting them keeps content from
            // being dropped silently.
            for (const char* key : {"components", "children"})
                if (DataValue extra = data.Member(key); extra.present()) {
                    ctx.Error(extra, std::string("a variant adds ") + key +
                                         " under \"add\": {\"@node/path\": {\"" + key + "\": [...]}}");
                    ok = false;
                }
            // Read for its error messages only; ApplyVariant reads the same keys again, quietly,
            // when it merges.
            TemplateNode header;
            ok = ReadStructure(data, components, ctx, header, kVariantKeys) && ok;
            // The base may be read later than this file, so the merge waits until references are
            // resolved. The callback holds the template and the context by reference, and both
            // must live until it runs. After an error no merge is scheduled.
            if (ok) ctx.AfterResolve([&t, &ctx] { t.MergeBase(ctx); });
            return ok;
        }
        bool ok = ReadTemplateNode(data, components, ctx, t._root, {"type", "id"});
        // A root without a name takes the asset's id, so built objects can still be told apart by
        // name.
        if (t._root.name.empty()) t._root.name = asset.id();
        return ok;
    });
}

}  // namespace Engine::Assets
