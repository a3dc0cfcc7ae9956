#pragma once
// The content pack in memory: every asset of the pack, by kind and id, with the data each was read
// from. Loading reads every ".json" file below the pack root in path order, creates the asset class
// its "type" names, fills it from the file, resolves the "kind:id" references once everything is
// read, and then runs the pack's rules (checks that span several assets, such as "every location has
// a level"). Everything wrong is reported; a pack with errors must not be played.
//
// A file holds one asset (an object with "type" and "id") or an array of them. The root must hold
// "pack.json", the manifest (type "ContentPack"), which is read first.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/TypeList.h"

namespace Engine::Assets {

class AssetDatabase;

class PackManifest;  // PackManifest.h

// Which classes a pack may contain, and the rules it must keep.
class AssetTypes {
public:
    // Reads the members of `data` into `asset`; false after reporting a problem.
    using ReadFn = std::function<bool(Asset& asset, const DataValue& data, ReadContext& ctx)>;
    // A check over the loaded pack; it reports to `errors`.
    using RuleFn = std::function<void(const AssetDatabase& pack, ContentErrors& errors)>;

    AssetTypes();

    // T is read through its Reflect. `typeName` is the class name files use in "type".
    template <class T>
    void Register(std::string typeName) {
        Register<T>(std::move(typeName), [](Asset& asset, const DataValue& data, ReadContext& ctx) {
            return ReadRecord(data, static_cast<T&>(asset), ctx, {"type", "id"});
        });
    }
    // T is read by `read` (for assets whose data is more than a list of fields).
    template <class T>
    void Register(std::string typeName, ReadFn read) {
        _entries.Add({std::move(typeName), std::string(T::AssetKind),
                      [] { return std::unique_ptr<Asset>(new T()); }, std::move(read)});
    }
    void AddRule(RuleFn rule) { _rules.push_back(std::move(rule)); }
    // Runs once the manifest is read, before any other file (it may set what they are read against,
    // such as the layer names).
    using ManifestFn = std::function<void(const PackManifest& manifest, ContentErrors& errors)>;
    void SetManifestHook(ManifestFn hook) { _manifestHook = std::move(hook); }
    const ManifestFn& manifestHook() const { return _manifestHook; }

    struct Entry {
        std::string typeName;
        std::string kind;
        std::function<std::unique_ptr<Asset>()> create;
        ReadFn read;
    };
    const Entry* Find(std::string_view typeName) const { return _entries.Find(typeName); }
    std::string Names() const { return _entries.Names(); }
    const std::vector<RuleFn>& rules() const { return _rules; }

private:
    TypeList<Entry> _entries;
    std::vector<RuleFn> _rules;
    ManifestFn _manifestHook;
};

class AssetDatabase final : public IAssetLookup {
public:
    // Loads a pack. Never throws for bad data: everything is reported to `errors`, and the database
    // holds whatever could be read.
    static std::unique_ptr<AssetDatabase> Load(const IPackSource& source, const AssetTypes& types,
                                               ContentErrors& errors);

    const Asset* Find(std::string_view kind, std::string_view id) const override;
    // The asset of T's kind with this id, when it is a T.
    template <class T>
    const T* Get(std::string_view id) const {
        return dynamic_cast<const T*>(Find(T::AssetKind, id));
    }
    // Every asset that is a T, in load order.
    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (auto& a : _assets)
            if (auto* t = dynamic_cast<const T*>(a.asset.get())) out.push_back(t);
        return out;
    }
    size_t size() const { return _assets.size(); }
    size_t fileCount() const { return _files; }
    const PackManifest* manifest() const { return _manifest; }
    // The data an asset was read from (its object in its file).
    DataValue SourceOf(const Asset& asset) const;

private:
    struct Loaded {
        std::unique_ptr<Asset> asset;
        DataValue source;
    };
    void LoadOne(const DataValue& data, const AssetTypes& types, ReadContext& ctx);

    std::vector<Loaded> _assets;
    std::map<std::string, size_t, std::less<>> _byKey;  // "kind:id" -> index
    const PackManifest* _manifest = nullptr;
    size_t _files = 0;
};

}  // namespace Engine::Assets
