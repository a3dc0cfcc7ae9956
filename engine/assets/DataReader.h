#pragma once
// DataReader: the visitor that fills a record's designer fields from a data value. Fields missing
// from the data keep their defaults (or are an error when required); a key that no field takes is
// an error, so a misspelt key never passes as a default; keys starting with '#' are comments.
//
// Supported field types: bool, 32-bit and 64-bit integers, unsigned 32-bit integers, float, double,
// std::string, Vector2/3/4, Quaternion (Euler degrees [x, y, z]), Color ([r, g, b, a] or "#RRGGBB[AA]"),
// AnimationCurve
// ({"keys": [[t, v], [t, v, in, out], ...]}, linear where tangents are left out), named enums,
// std::vector and std::optional of any of these, nested records (anything with Reflect) and
// AssetRef<T>, and DataValue (kept as written). Further types plug in with a ReadValue overload found by
// argument-dependent lookup.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/DataValue.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Component;
}  // namespace Engine

namespace Engine::Assets {

class ReadContext;

// Looks assets up by kind and id; the database implements it.
class IAssetLookup {
public:
    virtual ~IAssetLookup() = default;
    virtual const Asset* Find(std::string_view kind, std::string_view id) const = 0;
};

// A reference read before its target could be looked up.
struct PendingRef {
    AssetRefBase* ref;
    bool (*accepts)(const Asset*);
    std::string expectedKind;  // empty: any kind
    std::string expectedType;  // class name for messages
    std::string file, path;
    std::shared_ptr<AssetRefBase> detached;  // a copy checked in place of a scratch record's field
};

// Binds "@node/path#Type" references inside an object template; see Template.h.
class IObjectRefBinder {
public:
    virtual ~IObjectRefBinder() = default;
    // `path` is the node path below the template root ("" for the root), `componentType` the
    // registered component type name after '#' (may be empty), `fieldType` the class the field
    // holds. Once the tree exists `assign` gets the node's object and the named component (or
    // null) and returns false when they do not fit the field.
    virtual bool Bind(const DataValue& at, const std::string& path, const std::string& componentType,
                      std::function<bool(GameObject*, Component*)> assign, std::string fieldType,
                      ReadContext& ctx) = 0;
};

// State shared by the readers of one load.
class ReadContext {
public:
    explicit ReadContext(ContentErrors& errors, const IAssetLookup* assets = nullptr)
        : _errors(errors), _assets(assets) {}

    ContentErrors& errors() { return _errors; }
    void Error(const DataValue& at, std::string message) {
        _errors.Error(at.file(), at.path(), std::move(message));
    }
    void Warning(const DataValue& at, std::string message) {
        _errors.Warning(at.file(), at.path(), std::move(message));
    }

    // With a lookup, references resolve as they are read; without, they wait for Resolve.
    const IAssetLookup* assets() const { return _assets; }
    void SetAssets(const IAssetLookup* assets) { _assets = assets; }
    void Defer(PendingRef ref);
    // While true, records being read are scratch copies that die before references resolve (data
    // checks); deferred references are then checked on copies of their own.
    bool scratch() const { return _scratch; }
    void SetScratch(bool scratch) { _scratch = scratch; }
    // Marks the next record read as changes to one read before (a variant's or a placement's "set"):
    // its required fields may be left out. Records nested in it are read whole.
    void ExpectChanges() { _changesOnly = true; }
    bool TakeChanges() { return std::exchange(_changesOnly, false); }
    // The pack being loaded (for assets that look others up later, like templates); may be null.
    const IAssetLookup* pack() const { return _pack; }
    void SetPack(const IAssetLookup* pack) { _pack = pack; }
    // Where "@path" references inside a template go; null outside templates.
    IObjectRefBinder* objectRefs() const { return _objectRefs; }
    void SetObjectRefs(IObjectRefBinder* binder) { _objectRefs = binder; }
    // Resolves every deferred reference against `assets`, reporting dangling and mistyped ones, then
    // runs the actions queued with AfterResolve.
    void ResolvePending(const IAssetLookup& assets);
    // Runs `action` once deferred references are resolved (at once when they resolve as read), for
    // fields that hold what a reference leads to rather than the reference. Dropped in scratch reads.
    void AfterResolve(std::function<void()> action);
    // Runs `check` once the pack is loaded and every AfterResolve action has run; kept in scratch
    // reads too, so it must not hold on to the record. Dropped when references resolve as read (a
    // read after the load, which checked the same data).
    void CheckWhenLoaded(std::function<void(const IAssetLookup&)> check);
    // Resolves one reference now; false (with an error) when it does not fit.
    bool Resolve(const PendingRef& ref, const IAssetLookup& assets);

    // The asset whose data is being read ("kind:id"); empty outside the reading of an asset.
    void SetReading(std::string assetKey) { _reading = std::move(assetKey); }
    // Every asset reference read while an asset was being read, in reading order: the pack's
    // reference graph, which the loader checks for cycles.
    struct Reference {
        std::string from, to;  // "kind:id"
        DataValue at;          // where `to` is written
    };
    void NoteReference(const std::string& target, const DataValue& at) {
        if (!_reading.empty()) _references.push_back({_reading, target, at});
    }
    const std::vector<Reference>& references() const { return _references; }

private:
    ContentErrors& _errors;
    const IAssetLookup* _assets;
    const IAssetLookup* _pack = nullptr;
    IObjectRefBinder* _objectRefs = nullptr;
    bool _scratch = false;
    bool _changesOnly = false;
    std::vector<PendingRef> _pending;
    std::vector<std::function<void()>> _afterResolve;
    std::vector<std::function<void(const IAssetLookup&)>> _checks;
    std::string _reading;
    std::vector<Reference> _references;
};

// --- value readers: each returns false after reporting what was expected ---
bool ReadValue(const DataValue& v, bool& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, int32_t& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, int64_t& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, uint32_t& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, float& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, double& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, std::string& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, Vector2& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, Vector3& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, Vector4& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, Quaternion& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, Color& out, ReadContext& ctx);
bool ReadValue(const DataValue& v, AnimationCurve& out, ReadContext& ctx);
// Keeps the value as it is written, for data a later step interprets (per-instance overrides).
inline bool ReadValue(const DataValue& v, DataValue& out, ReadContext&) {
    out = v;
    return true;
}
// "kind:id" into a reference expecting `expectedKind` (empty: any).
bool ReadRefKey(const DataValue& v, AssetRefBase& out, std::string_view expectedKind,
                std::string_view expectedType, ReadContext& ctx);

template <NamedEnum E>
bool ReadValue(const DataValue& v, E& out, ReadContext& ctx) {
    std::string_view what = EnumInfo<E>::What;
    std::string names;
    for (auto& [value, name] : EnumInfo<E>::Names) names += (names.empty() ? "" : ", ") + std::string(name);
    if (!v.IsString()) {
        ctx.Error(v, "expected the name of a " + std::string(what) + " (one of " + names + "), got " +
                         v.Describe());
        return false;
    }
    auto value = EnumValue<E>(v.AsString());
    if (!value) {
        ctx.Error(v, "unknown " + std::string(what) + " \"" + v.AsString() + "\"; expected one of " + names);
        return false;
    }
    out = *value;
    return true;
}

template <class T>
bool ReadValue(const DataValue& v, AssetRef<T>& out, ReadContext& ctx) {
    std::string kind;
    if constexpr (requires { T::AssetKind; }) kind = std::string(T::AssetKind);
    const std::string& type = TypeNameOf<T>();
    if (!ReadRefKey(v, out, kind, type, ctx)) return false;
    if (out.empty()) return true;
    ctx.NoteReference(out.key(), v);
    PendingRef pending{&out, &AssetRef<T>::Accepts, kind, type, v.file(), v.path()};
    if (ctx.assets()) return ctx.Resolve(pending, *ctx.assets());
    ctx.Defer(std::move(pending));
    return true;
}

template <class T>
bool ReadValue(const DataValue& v, std::vector<T>& out, ReadContext& ctx);
template <class T>
bool ReadValue(const DataValue& v, std::optional<T>& out, ReadContext& ctx);
template <Reflectable T>
bool ReadValue(const DataValue& v, T& out, ReadContext& ctx);

class DataReader {
public:
    // Reads the members of `object` (an object value); `typeName` names the record in messages.
    DataReader(DataValue object, ReadContext& ctx, std::string typeName)
        : _object(std::move(object)),
          _ctx(ctx),
          _typeName(std::move(typeName)),
          _changesOnly(ctx.TakeChanges()) {}

    template <class T>
    void operator()(std::string_view field, T& value, FieldOptions options = {}) {
        std::string key = DataKey(field);
        _known.push_back(key);
        DataValue v = _object.Member(key);
        if (!v.present()) {
            if (options.required && !_changesOnly)
                Fail(_object, "missing required field \"" + key + "\" of " + _typeName);
            return;
        }
        // Caught here rather than by value: a node reference is only bound when the tree is built.
        if (options.nonEmpty && v.IsNull()) {
            Fail(v, "expected a reference, got null");
            return;
        }
        if (!ReadValue(v, value, _ctx)) {
            _failed = true;
            return;
        }
        Check(v, value, options);
    }

    // Also accept these keys (handled by the caller, e.g. "type" and "id" of an asset file).
    void Allow(std::string_view key) { _known.emplace_back(key); }
    // Reports keys no field took. Call once after Reflect.
    void Finish();
    // False once any field failed.
    bool ok() const { return !_failed; }
    ReadContext& context() { return _ctx; }
    const DataValue& object() const { return _object; }

private:
    void Fail(const DataValue& at, std::string message) {
        _ctx.Error(at, std::move(message));
        _failed = true;
    }
    template <class T>
    void Check(const DataValue& v, const T& value, const FieldOptions& o) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            double d = static_cast<double>(value);
            if (o.min && d < *o.min)
                Fail(v, "expected a value of at least " + Number(*o.min) + ", got " + v.Describe());
            if (o.max && d > *o.max)
                Fail(v, "expected a value of at most " + Number(*o.max) + ", got " + v.Describe());
            if (o.positive && !(d > 0)) Fail(v, "expected a value above 0, got " + v.Describe());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (o.nonEmpty && value.empty()) Fail(v, "expected a non-empty string");
        } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
            if (o.nonEmpty && value.empty()) Fail(v, "expected a reference, got " + v.Describe());
        } else if constexpr (requires { value.empty(); }) {
            if (o.nonEmpty && value.empty()) Fail(v, "expected at least one element");
        }
    }
    static std::string Number(double d);

    DataValue _object;
    ReadContext& _ctx;
    std::string _typeName;
    bool _changesOnly;
    std::vector<std::string> _known;
    bool _failed = false;
};

template <class T>
bool ReadValue(const DataValue& v, std::vector<T>& out, ReadContext& ctx) {
    if (!v.IsArray()) {
        ctx.Error(v, "expected an array, got " + v.Describe());
        return false;
    }
    // Sized first so element addresses stay put: deferred references point into the elements.
    out.clear();
    out.resize(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) ok = ReadValue(v.At(i), out[i], ctx) && ok;
    return ok;
}

template <class T>
bool ReadValue(const DataValue& v, std::optional<T>& out, ReadContext& ctx) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    out.emplace();
    return ReadValue(v, *out, ctx);
}

template <Reflectable T>
bool ReadValue(const DataValue& v, T& out, ReadContext& ctx) {
    const std::string& name = TypeNameOf<T>();
    if (!v.IsObject()) {
        ctx.Error(v, "expected an object (" + name + "), got " + v.Describe());
        return false;
    }
    DataReader reader(v, ctx, name);
    out.Reflect(reader);
    reader.Finish();
    return reader.ok();
}

// Reads `record` from the members of `object`, allowing the extra keys given; true when nothing
// was wrong.
template <class T>
bool ReadRecord(const DataValue& object, T& record, ReadContext& ctx,
                std::initializer_list<std::string_view> allow = {}) {
    DataReader reader(object, ctx, TypeNameOf<T>());
    for (auto key : allow) reader.Allow(key);
    record.Reflect(reader);
    reader.Finish();
    return reader.ok();
}

}  // namespace Engine::Assets
