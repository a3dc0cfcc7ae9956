/*
 * Turns single values into JSON text by appending to a string the caller owns. The overloads build
 * on one another: vectors, rotations, colours and curve keys pass through Floats to the float
 * overload and so to Number, while strings and asset keys end in WriteString. How a scene object
 * is written depends on one static Scope, which DumpScope fills and clears: WriteObjectRef gives a
 * path while a root is set and the bare object name otherwise.
 */
#include "engine/assets/FieldDump.h"

#include <cmath>
#include <cstdio>

namespace Engine::Assets {

namespace {
void Number(std::string& out, double value, const char* format) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities; the reader refuses them anyway
        return;
    }
    // The longest "%.17g" text is 24 characters (sign, 17 digits, point, "e-308"), so 40 leaves
    // room for it and the terminator.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}
void Floats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float f : values) {
        if (!first) out += ", ";
        first = false;
        // The float overload turns a non-finite element into null in its place, so the array keeps
        // its length.
        WriteValue(out, f);
    }
    out += ']';
}
}  // namespace

void WriteValue(std::string& out, bool value) {
    out += value ? "true" : "false";
}
void WriteValue(std::string& out, int32_t value) {
    out += std::to_string(value);
}
void WriteValue(std::string& out, int64_t value) {
    out += std::to_string(value);
}
void WriteValue(std::string& out, uint32_t value) {
    out += std::to_string(value);
}
// Nine significant digits give a float back exactly.
void WriteValue(std::string& out, float value) {
    Number(out, value, "%.9g");
}
// Seventeen significant digits do for a double what nine do for a float.
void WriteValue(std::string& out, double value) {
    Number(out, value, "%.17g");
}
void WriteValue(std::string& out, const std::string& value) {
    WriteString(out, value);
}
void WriteValue(std::string& out, Vector2 v) {
    Floats(out, {v.x, v.y});
}
void WriteValue(std::string& out, Vector3 v) {
    Floats(out, {v.x, v.y, v.z});
}
void WriteValue(std::string& out, Vector4 v) {
    Floats(out, {v.x, v.y, v.z, v.w});
}
void WriteValue(std::string& out, Quaternion q) {
    Vector3 e = q.eulerAngles();
    Floats(out, {e.x, e.y, e.z});
}

void WriteValue(std::string& out, Color c) {
    Floats(out, {c.r, c.g, c.b, c.a});
}

void WriteValue(std::string& out, const AnimationCurve& curve) {
    out += "{\"keys\": [";
    for (int i = 0; i < curve.length(); ++i) {
        if (i) out += ", ";
        const Keyframe& k = curve[i];
        Floats(out, {k.time, k.value, k.inTangent, k.outTangent});
    }
    out += "]}";
}

void WriteValue(std::string& out, const AssetRefBase& ref) {
    if (ref.empty())
        out += "null";
    else
        WriteString(out, ref.key());
}

void WriteValue(std::string& out, const DataValue& value) {
    out += value.present() ? value.Dump() : "null";
}

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {
struct Scope {
    const GameObject* root = nullptr;
    std::function<std::string(const Component&)> typeName;
};
Scope& CurrentScope() {
    static Scope scope;
    return scope;
}
}  // namespace

DumpScope::DumpScope(const GameObject& root, std::function<std::string(const Component&)> typeName) {
    // Only the address of `root` is kept, so the object must outlive the scope. There is a single
    // slot: a second scope would replace the first, and the end of either clears it.
    CurrentScope() = {&root, std::move(typeName)};
}
DumpScope::~DumpScope() {
    CurrentScope() = {};
}

void WriteObjectRef(std::string& out, const GameObject* target, const Component* component) {
    if (!target) {
        out += "null";
        return;
    }
    const Scope& scope = CurrentScope();
    if (!scope.root) {
        WriteString(out, "@" + target->name());
        return;
    }
    std::string path;
    const Transform* t = target->transform();
    // Climbs from the target and puts each name in front: for hand below arm below the root,
    // "hand" becomes "arm/hand". The root's own name is left out, so the root itself is "@".
    // Running out of parents means the target lies outside the tree.
    while (t && t != scope.root->transform()) {
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        t = t->parent();
    }
    if (!t) {
        WriteString(out, "outside:" + target->name());
        return;
    }
    std::string type = component && scope.typeName ? scope.typeName(*component) : std::string();
    WriteString(out, "@" + path + (type.empty() ? "" : "#" + type));
}

}  // namespace Engine::Assets
