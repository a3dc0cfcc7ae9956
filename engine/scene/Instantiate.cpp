/*
 * Copies a live object tree in three passes: clone it in pre-order, place the root, then remap
 * references. The walk fills a map from originals to copies and a list of new components, which
 * the last pass reads. A failure in any pass destroys the partial copy and rethrows.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Errors.h"
#include "engine/scene/LayoutPlaced.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Sets root as soon as the first object exists, not on return, so a throw deeper in the recursion
// still leaves Copy something to destroy.
GameObject* CopyTree(const GameObject& src, Transform* parent, CloneMap& map, std::vector<Component*>& copies,
                     GameObject*& root) {
    GameObject* go = GameObject::Create(src.name(), parent);
    if (!root) root = go;
    go->SetLayer(src.layer());
    go->SetTag(src.tag());
    go->SetActive(src.activeSelf());
    const Transform& st = *src.transform();
    Transform& t = *go->transform();
    t.SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    t.SetLocalScale(st.localScale());
    map.Add(src, *go);
    map.Add(st, t);
    // Starts at 1 because the transform is already done: Create made one and its values were set
    // above.
    for (size_t i = 1; i < src.componentCount(); ++i) {
        const Component* c = src.GetComponentAt(i);
        if (c->IsDestroyed()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) throw NotImplementedError(c->TypeName() + "::Clone returned nothing");
        Component* raw = go->AddComponent(std::move(copy));
        map.Add(*c, *raw);
        copies.push_back(raw);
    }
    for (int i = 0; i < st.childCount(); ++i) {
        const GameObject& child = *st.GetChild(i)->gameObject();
        if (!child.IsDestroyed()) CopyTree(child, &t, map, copies, root);
    }
    return go;
}

GameObject* Copy(const GameObject& original, Transform* parent, const Pose* pose) {
    if (original.IsDestroyed())
        throw ArgumentError("Instantiate: the original " + original.ToString() + " has been destroyed");
    if (parent && parent->gameObject()->IsDestroyed())
        throw ArgumentError("Instantiate: the parent " + parent->gameObject()->ToString() +
                            " has been destroyed");
    // Stands outside the try so that the build is still open while the catch block destroys a
    // failed copy.
    ObjectTreeBuild build;
    GameObject* root = nullptr;
    try {
        CloneMap map;
        std::vector<Component*> copies;
        CopyTree(original, parent, map, copies, root);
        Transform& t = *root->transform();
        if (pose)
            t.SetPositionAndRotation(pose->position, pose->rotation);
        else if (!parent)
            t.SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
        else if (ILayoutPlaced* to = LayoutOf(*root); to && LayoutOf(original))
            to->SetLayoutPosition(LayoutOf(original)->LayoutPosition());
        // lossyScale folds in the parents left behind: a local scale of 2 under a parent of scale
        // 3 gives a root copy 6.
        if (!parent) t.SetLocalScale(original.transform()->lossyScale());
        // Has to follow the whole walk, since a component may refer to an object copied after it.
        for (Component* c : copies) c->RemapReferences(map);
    } catch (...) {
        // A half-made copy must not come alive.
        if (root) Destroy(root);
        throw;
    }
    return root;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Copy(original, parent, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    Pose pose{position, rotation};
    return Copy(original, parent, &pose);
}

GameObject* Instantiate(const IObjectTemplate& source, Transform* parent) {
    // Stays open until the template's whole tree is built and its root is ready to return.
    ObjectTreeBuild build;
    return source.Build(parent);
}

}  // namespace Engine
