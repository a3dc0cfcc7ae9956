#include "engine/assets/AssetDatabase.h"

#include "engine/assets/PackManifest.h"

#include <algorithm>

namespace Engine::Assets {

namespace {
constexpr const char* kManifestFile = "pack.json";

bool ValidId(const std::string& id) {
    if (id.empty()) return false;
    return std::none_of(id.begin(), id.end(),
                        [](char c) { return c == ':' || c == ' ' || c == '\t' || c == '\n'; });
}
}  // namespace

AssetTypes::AssetTypes() {
    Register<PackManifest>("ContentPack");
}

std::unique_ptr<AssetDatabase> AssetDatabase::Load(const IPackSource& source, const AssetTypes& types,
                                                   ContentErrors& errors) {
    auto db = std::unique_ptr<AssetDatabase>(new AssetDatabase());
    ReadContext ctx(errors);
    ctx.SetPack(db.get());
    auto files = source.Files();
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
        size_t before = db->_assets.size();
        if (root.IsArray()) {
            for (size_t i = 0; i < root.size(); ++i) db->LoadOne(root.At(i), types, ctx);
        } else {
            db->LoadOne(root, types, ctx);
        }
        if (path == kManifestFile) {
            auto* manifest = db->_assets.size() == before + 1
                                 ? dynamic_cast<const PackManifest*>(db->_assets.back().asset.get())
                                 : nullptr;
            if (!manifest)
                errors.Error(display, "",
                             "expected the pack manifest: one object with \"type\": \"ContentPack\"");
            db->_manifest = manifest;
            if (manifest && types.manifestHook()) types.manifestHook()(*manifest, errors);
        }
    }
    ctx.ResolvePending(*db);
    for (auto& rule : types.rules()) rule(*db, errors);
    return db;
}

void AssetDatabase::LoadOne(const DataValue& data, const AssetTypes& types, ReadContext& ctx) {
    if (!data.IsObject()) {
        ctx.Error(data, "expected an asset: an object with \"type\" and \"id\", got " + data.Describe());
        return;
    }
    DataValue type = data.Member("type"), id = data.Member("id");
    if (!type.IsString()) {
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
    std::string key = entry->kind + ":" + id.AsString();
    if (auto it = _byKey.find(key); it != _byKey.end()) {
        ctx.Error(id, "duplicate " + entry->kind + " \"" + id.AsString() + "\"; the first is in " +
                          _assets[it->second].source.file());
        return;
    }
    auto asset = entry->create();
    asset->SetIdentity(entry->kind, id.AsString(), entry->typeName, data.file());
    entry->read(*asset, data, ctx);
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

DataValue AssetDatabase::SourceOf(const Asset& asset) const {
    for (auto& a : _assets)
        if (a.asset.get() == &asset) return a.source;
    return {};
}

}  // namespace Engine::Assets
