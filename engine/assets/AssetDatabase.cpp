/*
 * Builds an asset pack in memory in stages that depend on their order: the manifest is read first,
 * then the other files one by one, then the references between assets are resolved, and only then
 * do the checks that look across assets run. One ReadContext travels through the reading and
 * collects the work that has to wait for the whole pack. Problems go to the shared error list and
 * loading continues, so the caller gets a database even from a faulty pack and must look at the
 * errors before using it.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/PackManifest.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace Engine::Assets {

namespace {
constexpr const char* kManifestFile = "pack.json";

// A colon is refused because it separates kind from id in the "kind:id" keys that index the pack.
bool ValidId(const std::string& id) {
    if (id.empty()) return false;
    return std::none_of(id.begin(), id.end(),
                        [](char c) { return c == ':' || c == ' ' || c == '\t' || c == '\n'; });
}
// A template that reaches itself through references (a pool that pre-warms its own template, an
// effect that names its owner) would be built inside its own building for ever. Each reference that
// closes such a cycle is an error where it is written. Iterative, so a long chain in a hostile pack
// cannot exhaust the stack.
void ReportTemplateCycles(const std::vector<ReadContext::Reference>& references, ContentErrors& errors) {
    // Both containers borrow their text from `references`, which must stay unchanged while they
    // are in use. Going by key rather than by resolved target lets the walk work even where a
    // reference failed to resolve.
    std::map<std::string_view, size_t> index;
    std::vector<std::string_view> names;
    // Gives a key the next free number when first met and the same number afterwards, so numbers
    // run without gaps and can index `names`, `out` and `mark`.
    auto node = [&](std::string_view key) {
        auto [it, fresh] = index.emplace(key, names.size());
        if (fresh) names.push_back(key);
        return it->second;
    };
    std::vector<std::vector<size_t>> out;  // edges (indices into references) by source node
    for (size_t e = 0; e < references.size(); ++e) {
        size_t from = node(references[e].from);
        node(references[e].to);
        // Either end of the reference may have added a node, so `out` must grow before it is
        // indexed by `from`.
        out.resize(names.size());
        out[from].push_back(e);
    }
    out.resize(names.size());
    // OnPath marks nodes on the chain being followed; an edge back to one closes a cycle. Done
    // marks nodes whose edges have all been followed, so reaching one again needs no second walk.
    enum Mark : uint8_t { Unseen, OnPath, Done };
    std::vector<Mark> mark(names.size(), Unseen);
    struct Frame {
        size_t node, next;
    };
    std::vector<Frame> path;
    for (size_t start = 0; start < names.size(); ++start) {
        if (mark[start] != Unseen) continue;
        path.push_back({start, 0});
        mark[start] = OnPath;
        while (!path.empty()) {
            // A push onto `path` may move its frames, so `top` must not be used after one; both
            // pushes of a child lead straight to the next round.
            Frame& top = path.back();
            if (top.next == out[top.node].size()) {
                mark[top.node] = Done;
                path.pop_back();
                continue;
            }
            // The edge counter moves on before the walk descends, so returning to this frame
            // continues with the following edge.
            size_t e = out[top.node][top.next++];
            size_t to = index.at(references[e].to);
            if (mark[to] == Unseen) {
                mark[to] = OnPath;
                path.push_back({to, 0});
                continue;
            }
            if (mark[to] != OnPath) continue;
            // The cycle: from `to`'s place on the path round to here, closed by `e`.
            size_t first = 0;
            while (path[first].node != to) ++first;
            // With the path A, B, C and an edge from C to B, `first` is 1 and the text becomes "B
            // -> C -> B"; A only leads to the cycle and is left out.
            std::string cycle;
            bool throughTemplate = false;
            for (size_t i = first; i < path.size(); ++i) {
                cycle += std::string(names[path[i].node]) + " -> ";
                throughTemplate = throughTemplate || names[path[i].node].starts_with("prefab:");
            }
            // Assets may refer to each other in a circle as long as no "prefab:" key lies on it,
            // since only templates are built from their references.
            if (!throughTemplate) continue;
            cycle += std::string(names[to]);
            const DataValue& at = references[e].at;
            errors.Error(at.file(), at.path(),
                         "this reference closes a cycle of templates (" + cycle +
                             "): building the template would build it again for ever");
        }
    }
}
// Each persistent template is built once, after the persistent scene: naming the scene or a
// template twice would build a second copy of every object that must be alone.
void CheckPersistentTemplates(const PackManifest& manifest, const DataValue& source, ContentErrors& errors) {
    // Entry i of the manifest's list is matched with element i of the data, which gives the error
    // its exact place.
    const DataValue list = source.Member("persistentTemplates");
    for (size_t i = 0; i < manifest.persistentTemplates.size(); ++i) {
        const std::string& key = manifest.persistentTemplates[i].key();
        const bool isScene = key == manifest.persistentScene.key();
        // Only earlier entries are compared, so the first mention stays valid: for A, B, A just
        // the third is reported.
        bool repeated = false;
        for (size_t j = 0; j < i; ++j) repeated = repeated || manifest.persistentTemplates[j].key() == key;
        if (!isScene && !repeated) continue;
        const DataValue at = list.At(i);
        errors.Error(at.file(), at.path(),
                     "\"" + key + "\" is " + (isScene ? "the persistent scene" : "listed already") +
                         ": it would be built twice");
    }
}
}  // namespace

// The manifest class is registered here so that any set of types can read "pack.json".
AssetTypes::AssetTypes() {
    Register<PackManifest>("ContentPack");
}

std::unique_ptr<AssetDatabase> AssetDatabase::Load(const IPackSource& source, const AssetTypes& types,
                                                   ContentErrors& errors) {
    auto db = std::unique_ptr<AssetDatabase>(new AssetDatabase());
    ReadContext ctx(errors);
    ctx.SetPack(db.get());
    auto files = source.Files();
    // The rotation moves only the manifest: a.json, b.json, pack.json becomes pack.json, a.json,
    // b.json. Without a manifest the remaining files are still read, and the manifest pointer
    // stays null.
    auto manifestAt = std::find(files.begin(), files.end(), kManifestFile);
    if (manifestAt == files.end())
        errors.Error(source.DisplayName(kManifestFile), "",
                     "missing the pack manifest (an object with \"type\": \"ContentPack\")");
    else
        std::rotate(files.begin(), manifestAt, manifestAt + 1);  // first: it sets what others read
    for (auto& path : files) {
        if (!path.ends_with(".json")) continue;
        ++db->_files;
        std::string display = source.DisplayName(path), text, why;
        if (!source.Read(path, text, why)) {
            errors.Error(display, "", why);
            continue;
        }
        DataValue root = DataValue::Parse(text, display, errors);
        if (!root.present()) continue;
        // Remembered so the manifest check below can tell that the file added exactly one asset;
        // an array of two would give `before + 2` and be refused.
        size_t before = db->_assets.size();
        // An exception ends this file only. Assets already stored from it remain, while later
        // elements of its array are not read.
        try {
            if (root.IsArray()) {
                for (size_t i = 0; i < root.size(); ++i) db->LoadOne(root.At(i), types, ctx);
            } else {
                db->LoadOne(root, types, ctx);
            }
        } catch (const std::exception& e) {
            // A reader that fails in a way no check foresaw still names the file it was reading.
            ctx.SetReading({});
            errors.Error(display, "", std::string("could not be read: ") + e.what());
        }
        if (path == kManifestFile) {
            auto* manifest = db->_assets.size() == before + 1
                                 ? dynamic_cast<const PackManifest*>(db->_assets.back().asset.get())
                                 : nullptr;
            if (!manifest)
                errors.Error(display, "",
                             "expected the pack manifest: one object with \"type\": \"ContentPack\"");
            // The raw pointer stays valid as `_assets` grows, because the vector moves the owning
            // pointers and not the assets themselves.
            db->_manifest = manifest;
            if (manifest && types.manifestHook()) types.manifestHook()(*manifest, errors);
        }
    }
    // References may point to assets in files read later, so none can be resolved inside the loop
    // above.
    try {
        ctx.ResolvePending(*db);
    } catch (const std::exception& e) {
        errors.Error(source.DisplayName(kManifestFile), "",
                     std::string("the pack could not be read: ") + e.what());
    }
    ReportTemplateCycles(ctx.references(), errors);
    if (db->_manifest) CheckPersistentTemplates(*db->_manifest, db->SourceOf(*db->_manifest), errors);
    // Rules run even when errors were found, so a rule must cope with unset references and missing
    // assets. Each has its own try block, so one that throws does not stop the next.
    for (auto& rule : types.rules()) {
        try {
            rule(*db, errors);
        } catch (const std::exception& e) {
            errors.Error(source.DisplayName(kManifestFile), "",
                         std::string("a pack check failed: ") + e.what());
        }
    }
    return db;
}

// Each failed check reports and returns before anything is stored, so a bad element of an array
// costs only itself.
void AssetDatabase::LoadOne(const DataValue& data, const AssetTypes& types, ReadContext& ctx) {
    if (!data.IsObject()) {
        ctx.Error(data, "expected an asset: an object with \"type\" and \"id\", got " + data.Describe());
        return;
    }
    DataValue type = data.Member("type"), id = data.Member("id");
    if (!type.IsString()) {
        // The error points at the member when it exists and at the enclosing object when it is
        // missing.
        ctx.Error(type.present() ? type : data,
                  type.present() ? "expected the asset's class name, got " + type.Describe()
                                 : std::string("missing \"type\" (the asset's class name)"));
        return;
    }
    const AssetTypes::Entry* entry = types.Find(type.AsString());
    if (!entry) {
        ctx.Error(type, "unknown asset type \"" + type.AsString() + "\"; expected one of " + types.Names());
        return;
    }
    if (!id.IsString() || !ValidId(id.AsString())) {
        ctx.Error(id.present() ? id : data,
                  id.present()
                      ? "expected an id (a non-empty string without ':' or spaces), got " + id.Describe()
                      : std::string("missing \"id\""));
        return;
    }
    // Uniqueness is judged per kind: "hand:x" and "level:x" can coexist, but two classes sharing a
    // kind also share its ids. The first asset read keeps the key.
    std::string key = entry->kind + ":" + id.AsString();
    if (auto it = _byKey.find(key); it != _byKey.end()) {
        ctx.Error(id, "duplicate " + entry->kind + " \"" + id.AsString() + "\"; the first is in " +
                          _assets[it->second].source.file());
        return;
    }
    auto asset = entry->create();
    // The identity is set before reading, so the reader already sees the asset's id and key.
    asset->SetIdentity(entry->kind, id.AsString(), entry->typeName, data.file());
    // Names the asset being read until the read returns. If the read throws, the handler in Load
    // clears it instead.
    ctx.SetReading(key);
    // The result is ignored on purpose of storage: an asset with a bad field still enters the
    // pack, so references to it do not add "not in the pack" errors.
    entry->read(*asset, data, ctx);
    ctx.SetReading({});
    // The index is the size before the push, so these two lines must keep their order.
    _byKey.emplace(std::move(key), _assets.size());
    _assets.push_back({std::move(asset), data});
}

const Asset* AssetDatabase::Find(std::string_view kind, std::string_view id) const {
    std::string key;
    key.reserve(kind.size() + id.size() + 1);
    key.append(kind).append(":").append(id);
    auto it = _byKey.find(key);
    return it == _byKey.end() ? nullptr : _assets[it->second].asset.get();
}

// Searches by address, not by key, in time linear in the pack's size; an asset this database does
// not own yields an empty value.
DataValue AssetDatabase::SourceOf(const Asset& asset) const {
    for (auto& a : _assets)
        if (a.asset.get() == &asset) return a.source;
    return {};
}

}  // namespace Engine::Assets
