#pragma once
// AssetRef<T>: a typed reference from one asset (or component) to another, written in the data as
// "kind:id" ("level:L1-3", "ambient:outskirts.wind") and resolved by the loader once the whole pack
// is read. A missing target, a reference of the wrong kind or a target of the wrong class is a load
// error, so at run time a set reference always points at a live asset of type T. `null` in the data,
// or leaving the field out, means "none".

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/Asset.h"

namespace Engine::Assets {

class AssetRefBase {
public:
    // "kind:id" as written, empty for none.
    const std::string& key() const { return _key; }
    std::string_view kind() const {
        auto colon = _key.find(':');
        return colon == std::string::npos ? std::string_view() : std::string_view(_key).substr(0, colon);
    }
    std::string_view id() const {
        auto colon = _key.find(':');
        return colon == std::string::npos ? std::string_view(_key) : std::string_view(_key).substr(colon + 1);
    }
    bool empty() const { return _key.empty(); }
    // True once resolved to a target.
    explicit operator bool() const { return _target != nullptr; }
    const Asset* asset() const { return _target; }

protected:
    AssetRefBase() = default;
    std::string _key;
    const Asset* _target = nullptr;

    friend struct RefAccess;
};

template <class T>
class AssetRef : public AssetRefBase {
    static_assert(std::is_base_of_v<Asset, T>, "AssetRef targets must derive from Engine::Assets::Asset");

public:
    AssetRef() = default;
    // A reference set in code, already resolved (tests, assets built in code).
    AssetRef(const T* target) {
        if (target) {
            _key = target->key();
            _target = target;
        }
    }

    const T* get() const { return static_cast<const T*>(_target); }
    const T* operator->() const { return get(); }
    const T& operator*() const { return *get(); }
    bool operator==(const AssetRef& o) const { return _target == o._target && _key == o._key; }

    // Whether `asset` may be the target (it is a T).
    static bool Accepts(const Asset* asset) { return dynamic_cast<const T*>(asset) != nullptr; }
};

// Internal access for the reader and the resolver.
struct RefAccess {
    static void SetKey(AssetRefBase& ref, std::string key) {
        ref._key = std::move(key);
        ref._target = nullptr;
    }
    static void SetTarget(AssetRefBase& ref, const Asset* target) { ref._target = target; }
};

}  // namespace Engine::Assets
