/*
 * Converts parsed JSON values into engine types and reports what does not fit. The ReadValue
 * overloads return false after reporting and assign their output only on success, so a default
 * survives a bad value. References take two steps: ReadRefKey stores the written key, and
 * ReadContext later looks up the target, since it may not have been loaded yet. DataReader::Finish
 * then catches misspelt fields by comparing an object's keys with the known ones.
 */
#include "engine/assets/DataReader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Engine::Assets {

// Derives the key used in the data from a member's name by dropping the prefix and lowering the
// leading capitals: "_positionWeight" gives "positionWeight" and "m_MaxHP" gives "maxHP".
std::string DataKey(std::string_view name) {
    if (name.starts_with("m_"))
        name.remove_prefix(2);
    else if (name.starts_with("_"))
        name.remove_prefix(1);
    std::string key(name);
    // The casts to unsigned char matter, because the character functions are undefined for
    // negative char values. For "SFXData" the run of capitals is 4 long and `lower` becomes 3, so
    // the D is kept.
    size_t upper = 0;
    while (upper < key.size() && std::isupper(static_cast<unsigned char>(key[upper]))) ++upper;
    // "SFX" -> "sfx", "Levels" -> "levels", "SFXData" -> "sfxData": the last capital of a leading
    // run starts the next word when a lower-case letter follows.
    size_t lower = upper == key.size() ? upper : (upper > 1 ? upper - 1 : upper);
    for (size_t i = 0; i < lower; ++i)
        key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
    return key;
}

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence the deleter `free`. If it fails, the mangled name
    // is used as it stands.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces but keep template arguments readable: cut at the last "::" before any '<'.
    size_t angle = name.find('<');
    // Searching back from the '<' turns "A::Ref<B::C>" into "Ref<B::C>"; searching from the end
    // would cut inside the argument and leave "C>".
    size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

// --- references ---

bool ReadRefKey(const DataValue& v, AssetRefBase& out, std::string_view expectedKind,
                std::string_view expectedType, ReadContext& ctx) {
    std::string form =
        expectedKind.empty() ? std::string("\"kind:id\"") : "\"" + std::string(expectedKind) + ":<id>\"";
    // A null is a valid "none": it clears the key and any earlier target, and counts as success.
    if (v.IsNull()) {
        RefAccess::SetKey(out, {});
        return true;
    }
    if (!v.IsString()) {
        ctx.Error(v, "expected a reference " + form + " to a " + std::string(expectedType) + ", got " +
                         v.Describe());
        return false;
    }
    std::string key = v.AsString();
    auto colon = key.find(':');
    // Both halves must be non-empty, so ":x" and "level:" are refused along with text that has no
    // colon.
    if (colon == std::string::npos || colon == 0 || colon + 1 == key.size()) {
        ctx.Error(v, "expected a reference " + form + ", got " + v.Describe());
        return false;
    }
    // This view looks into `key`, so `key` may be moved only after the last use of `kind`.
    std::string_view kind = std::string_view(key).substr(0, colon);
    // An empty expected kind lets any kind through here; the target's class is still tested in
    // Resolve.
    if (!expectedKind.empty() && kind != expectedKind) {
        ctx.Error(v, "\"" + key + "\" refers to a " + std::string(kind) + "; expected a " +
                         std::string(expectedType) + " reference " + form);
        return false;
    }
    // Storing the key also resets the target, so the reference tests false until it is resolved.
    RefAccess::SetKey(out, std::move(key));
    return true;
}

bool ReadContext::Resolve(const PendingRef& p, const IAssetLookup& assets) {
    const Asset* target = assets.Find(p.ref->kind(), p.ref->id());
    if (!target) {
        _errors.Error(
            p.file, p.path,
            "no " + std::string(p.ref->kind()) + " \"" + std::string(p.ref->id()) + "\" in the pack");
        return false;
    }
    // This test must come before the target is set, because AssetRef::get() casts to its type
    // without checking.
    if (!p.accepts(target)) {
        std::string is =
            target->typeName().empty() ? std::string("another class") : "a " + target->typeName();
        _errors.Error(p.file, p.path, "\"" + p.ref->key() + "\" is " + is + "; expected a " + p.expectedType);
        return false;
    }
    RefAccess::SetTarget(*p.ref, target);
    return true;
}

// The queue holds a raw pointer to the reference, which must therefore stay at its address until
// ResolvePending. In scratch mode a copy of the key, kept alive by the queue entry, takes its
// place: the target is still looked up and errors reported, but the result goes to the copy.
void ReadContext::Defer(PendingRef ref) {
    if (_scratch) {
        struct Detached final : AssetRefBase {};
        auto copy = std::make_shared<Detached>();
        RefAccess::SetKey(*copy, ref.ref->key());
        ref.detached = copy;
        ref.ref = copy.get();
    }
    _pending.push_back(std::move(ref));
}

// Runs in three phases, since actions may rely on resolved targets and checks on what the actions
// did. Each list is moved out before its loop, so a callback that queues more work cannot
// invalidate the iteration.
void ReadContext::ResolvePending(const IAssetLookup& assets) {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& p : pending) Resolve(p, assets);
    auto actions = std::move(_afterResolve);
    _afterResolve.clear();
    for (auto& action : actions) action();
    auto checks = std::move(_checks);
    _checks.clear();
    for (auto& check : checks) check(assets);
}

// Queues the check only while no asset lookup is set; otherwise the check is dropped, unlike an
// action in AfterResolve, which then runs at once.
void ReadContext::CheckWhenLoaded(std::function<void(const IAssetLookup&)> check) {
    if (!_assets) _checks.push_back(std::move(check));
}

void ReadContext::AfterResolve(std::function<void()> action) {
    // Actions are dropped for scratch reads, so they cannot touch an object that was only read on
    // trial.
    if (_scratch) return;
    if (_assets)
        action();
    else
        _afterResolve.push_back(std::move(action));
}

// --- plain values ---

bool ReadValue(const DataValue& v, bool& out, ReadContext& ctx) {
    if (!v.IsBool()) {
        ctx.Error(v, "expected true or false, got " + v.Describe());
        return false;
    }
    out = v.AsBool();
    return true;
}

namespace {
template <class I>
bool ReadInteger(const DataValue& v, I& out, ReadContext& ctx) {
    bool integral = v.IsInteger();
    // 3.0 is an integer written as a float; 3.5 is not.
    if (!integral && v.IsNumber()) {
        double d = v.AsNumber();
        // The bound lies below 2^63, about 9.22e18, so the later cast to int64_t is defined. It
        // also rejects infinity, which equals its own floor.
        integral = std::floor(d) == d && std::fabs(d) < 9.0e18;
    }
    if (!integral) {
        ctx.Error(v, "expected an integer, got " + v.Describe());
        return false;
    }
    double asDouble = v.AsNumber();
    int64_t value = v.IsInteger() ? v.AsInteger() : static_cast<int64_t>(asDouble);
    if (v.IsInteger() && asDouble > static_cast<double>(std::numeric_limits<int64_t>::max())) {
        ctx.Error(v, "expected an integer of at most 64 bits, got " + v.Describe());
        return false;
    }
    // The comparison happens in 64 bits, so -1 read into a uint32_t is still negative and is
    // refused instead of wrapping to 4294967295.
    if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max()) {
        ctx.Error(v, "expected an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                         std::to_string(std::numeric_limits<I>::max()) + ", got " + v.Describe());
        return false;
    }
    out = static_cast<I>(value);
    return true;
}

// No designer number (a position, a speed, a force, a duration) is anywhere near this large; a larger
// one is a typo that would send objects out of the world or overflow what is computed from it.
constexpr double kWorldLimit = 1.0e6;
// Both limits are included: 1000000 passes and 1000001 does not.
bool WithinWorld(double d) {
    return std::isfinite(d) && std::fabs(d) <= kWorldLimit;
}
// The limits are written out here by hand and must be changed together with kWorldLimit.
std::string WithinWorldExpected() {
    return "expected a number from -1000000 to 1000000, got ";
}

// Fills `out` as it goes, so a failure at the third element leaves the first two written. Callers
// pass a local array and copy it only on success. A wrong length is reported at the array, a bad
// element at that element.
bool ReadFloats(const DataValue& v, float* out, size_t count, const char* form, ReadContext& ctx) {
    if (!v.IsArray() || v.size() != count) {
        ctx.Error(v, std::string("expected ") + form + ", got " + v.Describe() +
                         (v.IsArray() ? " of " + std::to_string(v.size()) + " elements" : ""));
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        DataValue e = v.At(i);
        if (!e.IsNumber()) {
            ctx.Error(e, std::string("expected a number (part of ") + form + "), got " + e.Describe());
            return false;
        }
        double d = e.AsNumber();
        if (!WithinWorld(d)) {
            ctx.Error(e, WithinWorldExpected() + e.Describe());
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadValue(const DataValue& v, int32_t& out, ReadContext& ctx) {
    return ReadInteger(v, out, ctx);
}
bool ReadValue(const DataValue& v, int64_t& out, ReadContext& ctx) {
    return ReadInteger(v, out, ctx);
}
bool ReadValue(const DataValue& v, uint32_t& out, ReadContext& ctx) {
    return ReadInteger(v, out, ctx);
}

bool ReadValue(const DataValue& v, double& out, ReadContext& ctx) {
    if (!v.IsNumber()) {
        ctx.Error(v, "expected a number, got " + v.Describe());
        return false;
    }
    if (!WithinWorld(v.AsNumber())) {
        ctx.Error(v, WithinWorldExpected() + v.Describe());
        return false;
    }
    out = v.AsNumber();
    return true;
}

// Goes through the double overload so that both types share the same limits and messages.
bool ReadValue(const DataValue& v, float& out, ReadContext& ctx) {
    double d = 0;
    if (!ReadValue(v, d, ctx)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadValue(const DataValue& v, std::string& out, ReadContext& ctx) {
    if (!v.IsString()) {
        ctx.Error(v, "expected a string, got " + v.Describe());
        return false;
    }
    out = v.AsString();
    return true;
}

bool ReadValue(const DataValue& v, Vector2& out, ReadContext& ctx) {
    float f[2];
    if (!ReadFloats(v, f, 2, "[x, y]", ctx)) return false;
    out = {f[0], f[1]};
    return true;
}

bool ReadValue(const DataValue& v, Vector3& out, ReadContext& ctx) {
    float f[3];
    if (!ReadFloats(v, f, 3, "[x, y, z]", ctx)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ReadValue(const DataValue& v, Vector4& out, ReadContext& ctx) {
    float f[4];
    if (!ReadFloats(v, f, 4, "[x, y, z, w]", ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Rotations are written as three angles, not four components, and the angles are held to the same
// limits as other numbers.
bool ReadValue(const DataValue& v, Quaternion& out, ReadContext& ctx) {
    float f[3];
    if (!ReadFloats(v, f, 3, "Euler angles [x, y, z] in degrees", ctx)) return false;
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
}

bool ReadValue(const DataValue& v, Color& out, ReadContext& ctx) {
    const char* form = "a colour [r, g, b, a] in 0..1 or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (v.IsString()) {
        std::string s = v.AsString();
        // Seven characters are '#' and three pairs of digits; nine add a pair for alpha.
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
        if (!ok) {
            ctx.Error(v, std::string("expected ") + form + ", got " + v.Describe());
            return false;
        }
        // The digits were checked above, so HexDigit cannot return -1 here. "#FF8000" gives
        // 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1.
        auto byte = [&](size_t at) {
            return static_cast<float>(HexDigit(s[at]) * 16 + HexDigit(s[at + 1])) / 255.0f;
        };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    float f[4];
    if (!v.IsArray() || (v.size() != 3 && v.size() != 4)) {
        ctx.Error(v, std::string("expected ") + form + ", got " + v.Describe());
        return false;
    }
    // Set before reading because a three-element array leaves f[3] untouched, which makes the
    // colour opaque.
    f[3] = 1.0f;
    if (!ReadFloats(v, f, v.size(), v.size() == 3 ? "[r, g, b]" : "[r, g, b, a]", ctx)) return false;
    // Array components are fractions, so [255, 0, 0] is refused at its first element rather than
    // scaled.
    for (size_t i = 0; i < v.size(); ++i)
        if (f[i] < 0.0f || f[i] > 1.0f) {
            ctx.Error(v.At(i), "expected a colour component in 0..1, got " + v.At(i).Describe());
            return false;
        }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

bool ReadValue(const DataValue& v, AnimationCurve& out, ReadContext& ctx) {
    const char* form = "a curve {\"keys\": [[time, value], [time, value, inTangent, outTangent], ...]}";
    if (!v.IsObject() || !v.Member("keys").IsArray()) {
        ctx.Error(v, std::string("expected ") + form + ", got " + v.Describe());
        return false;
    }
    // Keys starting with '#' are skipped, as in DataReader::Finish, so notes can stand beside the
    // keys.
    for (auto& key : v.Keys())
        if (key != "keys" && !key.starts_with("#")) {
            ctx.Error(v.Member(key), "unknown field of a curve; expected only \"keys\"");
            return false;
        }
    DataValue keys = v.Member("keys");
    struct Raw {
        float t, v, in, out;
        bool tangents;
    };
    // Keys are gathered first because the outgoing slope of a key needs the one after it.
    std::vector<Raw> raw;
    for (size_t i = 0; i < keys.size(); ++i) {
        DataValue k = keys.At(i);
        float f[4] = {0, 0, 0, 0};
        // A value that is no array counts as length 0 and so falls into the same error as a wrong
        // length.
        size_t n = k.IsArray() ? k.size() : 0;
        if (n != 2 && n != 4) {
            ctx.Error(k, "expected a key [time, value] or [time, value, inTangent, outTangent], got " +
                             k.Describe());
            return false;
        }
        if (!ReadFloats(k, f, n, n == 2 ? "[time, value]" : "[time, value, inTangent, outTangent]", ctx))
            return false;
        // Times must strictly increase, since the slopes below divide by their difference. They
        // are compared as floats, so two times that round to the same float are refused as well.
        if (!raw.empty() && f[0] <= raw.back().t) {
            ctx.Error(k.At(0), "expected key times in increasing order, got " + k.At(0).Describe() +
                                   " after " + std::to_string(raw.back().t));
            return false;
        }
        raw.push_back({f[0], f[1], f[2], f[3], n == 4});
    }
    // Keys without tangents get the slopes of their neighbouring segments: straight lines between them.
    std::vector<Keyframe> frames;
    // For the keys [0, 0], [1, 2], [3, 2] the middle one gets inTangent 2/1 = 2 and outTangent 0/2
    // = 0. The outer side of the first and last key has no neighbour and gets 0.
    for (size_t i = 0; i < raw.size(); ++i) {
        Keyframe k(raw[i].t, raw[i].v, raw[i].in, raw[i].out);
        if (!raw[i].tangents) {
            k.inTangent = i > 0 ? (raw[i].v - raw[i - 1].v) / (raw[i].t - raw[i - 1].t) : 0.0f;
            k.outTangent = i + 1 < raw.size() ? (raw[i + 1].v - raw[i].v) / (raw[i + 1].t - raw[i].t) : 0.0f;
        }
        frames.push_back(k);
    }
    // An empty "keys" array is accepted and gives a curve without keyframes.
    out = AnimationCurve(std::move(frames));
    return true;
}

// --- reader ---

void DataReader::Finish() {
    // Call this once `_known` is complete, since a key not yet listed there would be reported as
    // unknown. A value that is no object has no keys to compare.
    if (!_object.IsObject()) return;
    for (auto& key : _object.Keys()) {
        if (key.starts_with("#")) continue;
        if (std::find(_known.begin(), _known.end(), key) != _known.end()) continue;
        std::string known;
        // "type" and "id" are left out of the suggestions because they identify the asset and are
        // not among its own fields.
        for (auto& k : _known)
            if (k != "type" && k != "id") known += (known.empty() ? "" : ", ") + k;
        Fail(_object.Member(key),
             "unknown field \"" + key + "\" of " + _typeName +
                 (known.empty() ? std::string("; it has no fields") : "; expected one of " + known));
    }
}

// "%g" keeps six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 1000000
// as "1e+06"; use it for messages, not for storing values.
std::string DataReader::Number(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

}  // namespace Engine::Assets
