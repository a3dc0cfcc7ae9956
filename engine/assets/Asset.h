#pragma once
// Asset: a piece of designer data loaded from the content pack (a level, a location, a hand
// configuration, a template). Every asset has a kind (the first half of a "kind:id" reference, shared
// by a family of classes: "hand" for every hand configuration), an id unique within its kind, the
// class name its file gave ("type") and the file it came from. Assets are read-only at run time.
//
// A class becomes an asset kind by deriving from Asset and naming its kind:
//   class LevelData : public Engine::Assets::Asset {
//   public:
//       static constexpr std::string_view AssetKind = "level";
//       template <class V> void Reflect(V& v) { v("_sceneName", _sceneName); ... }
//   };
// Subclasses inherit the kind.

#include <string>
#include <string_view>

namespace Engine::Assets {

class Asset {
public:
    virtual ~Asset() = default;

    const std::string& id() const { return _id; }
    const std::string& kind() const { return _kind; }
    // The class name the asset was loaded as ("LevelData"); empty for assets built in code.
    const std::string& typeName() const { return _typeName; }
    // The file it came from; empty for assets built in code.
    const std::string& file() const { return _file; }
    // "kind:id".
    std::string key() const { return _kind + ":" + _id; }

    // For assets built in code (tests, tools): sets what the loader would have set.
    void SetIdentity(std::string kind, std::string id, std::string typeName = {}, std::string file = {}) {
        _kind = std::move(kind);
        _id = std::move(id);
        _typeName = std::move(typeName);
        _file = std::move(file);
    }

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    std::string _id, _kind, _typeName, _file;
};

}  // namespace Engine::Assets
