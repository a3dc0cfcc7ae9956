#pragma once
// FieldDump: the visitor that writes a record's designer fields as JSON text, in the form the
// content loader reads back (keys as in the data, enums by name, references as "kind:id", rotations
// as Euler degrees, colours as [r, g, b, a]). Tests and inspectors use it to show what a component or asset
// holds:
//   DumpFields(level) -> {"completionReward": 50, "sceneName": "L1-1", "skybox": "material:sky.day", ...}
// Node references are written as "@" and the target object's name (or null); inside a DumpScope as
// the path from the scope's root ("@body/spine_mid#Health"), so a dumped tree reads back as a
// template with the same references.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataValue.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Engine::Assets {

void WriteValue(std::string& out, bool value);
void WriteValue(std::string& out, int32_t value);
void WriteValue(std::string& out, int64_t value);
void WriteValue(std::string& out, uint32_t value);
void WriteValue(std::string& out, float value);
void WriteValue(std::string& out, double value);
void WriteValue(std::string& out, const std::string& value);
void WriteValue(std::string& out, Vector2 value);
void WriteValue(std::string& out, Vector3 value);
void WriteValue(std::string& out, Vector4 value);
void WriteValue(std::string& out, Quaternion value);
void WriteValue(std::string& out, Color value);
void WriteValue(std::string& out, const AnimationCurve& value);
void WriteValue(std::string& out, const AssetRefBase& value);
void WriteValue(std::string& out, const DataValue& value);
// Quoted JSON string.
void WriteString(std::string& out, std::string_view text);
void WriteObjectRef(std::string& out, const GameObject* target, const Component* component = nullptr);

// While one is alive (one at a time), node references are written as paths from `root`, with the
// component's registered type name (from `typeName`; empty for none) after '#'. A target outside
// the tree is written as "outside:<name>", which no reader accepts.
class DumpScope {
public:
    DumpScope(const GameObject& root, std::function<std::string(const Component&)> typeName);
    ~DumpScope();
    DumpScope(const DumpScope&) = delete;
    DumpScope& operator=(const DumpScope&) = delete;
};

template <NamedEnum E>
void WriteValue(std::string& out, E value) {
    WriteString(out, EnumName(value));
}

template <class T>
void WriteValue(std::string& out, const Ref<T>& value) {
    const T* target = value.get();
    if constexpr (std::is_same_v<T, GameObject>)
        WriteObjectRef(out, target);
    else if constexpr (std::is_same_v<T, Transform>)
        WriteObjectRef(out, target ? target->gameObject() : nullptr);
    else
        WriteObjectRef(out, target ? target->gameObject() : nullptr, target);
}

template <class T>
void WriteValue(std::string& out, const std::vector<T>& list);
template <class T>
void WriteValue(std::string& out, const std::optional<T>& value);
template <Reflectable T>
void WriteValue(std::string& out, const T& record);

class FieldDump {
public:
    template <class T>
    void operator()(std::string_view field, const T& value, FieldOptions = {}) {
        _out += _first ? "{" : ", ";
        _first = false;
        WriteString(_out, DataKey(field));
        _out += ": ";
        WriteValue(_out, value);
    }
    std::string str() const { return _first ? std::string("{}") : _out + "}"; }

private:
    std::string _out;
    bool _first = true;
};

template <class T>
void WriteValue(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        WriteValue(out, list[i]);
    }
    out += ']';
}

template <class T>
void WriteValue(std::string& out, const std::optional<T>& value) {
    if (value)
        WriteValue(out, *value);
    else
        out += "null";
}

template <Reflectable T>
void WriteValue(std::string& out, const T& record) {
    FieldDump dump;
    // Reflect is declared once for reading and writing, so it takes the record as non-const; the
    // dump only reads.
    const_cast<T&>(record).Reflect(dump);
    out += dump.str();
}

// The designer fields of `record` as one JSON object.
template <class T>
std::string DumpFields(const T& record) {
    std::string out;
    WriteValue(out, record);
    return out;
}

}  // namespace Engine::Assets
