/*
 * Converts layer masks between designer data and 32 bits. The reader picks the form by the value's
 * type: integer, object, or else a list of names. It reports problems through the context and
 * assigns the result only on success. The writer produces names or a number, never the "allExcept"
 * form.
 */
#include "engine/physics/LayerMaskData.h"

#include "engine/assets/FieldDump.h"
#include "engine/scene/Layers.h"

namespace Engine {

namespace {
bool ReadNames(const Assets::DataValue& list, uint32_t& bits, Assets::ReadContext& ctx) {
    if (!list.IsArray()) {
        ctx.Error(list, "expected a list of layer names, got " + list.Describe());
        return false;
    }
    bool ok = true;
    // A bad entry does not end the loop, so one read reports them all. The bits may then be
    // incomplete, and callers drop them on false.
    for (size_t i = 0; i < list.size(); ++i) {
        Assets::DataValue name = list.At(i);
        int layer = name.IsString() ? Layers::NameToLayer(name.AsString()) : -1;
        if (layer < 0) {
            ctx.Error(name, name.IsString() ? "unknown layer \"" + name.AsString() + "\""
                                            : "expected a layer name, got " + name.Describe());
            ok = false;
            continue;
        }
        // Layers 2 and 5 give 4 + 32 = 36; a repeated name changes nothing.
        bits |= 1u << layer;
    }
    return ok;
}
}  // namespace

bool ReadValue(const Assets::DataValue& v, LayerMask& out, Assets::ReadContext& ctx) {
    uint32_t bits = 0;
    if (v.IsInteger()) {
        // Checked in 64 bits before narrowing, or -1 would wrap to every layer.
        int64_t n = v.AsInteger();
        if (n < 0 || n > 0xFFFFFFFFll) {
            ctx.Error(v, "a layer mask number must be in 0..4294967295, got " + v.Describe());
            return false;
        }
        out = LayerMask(static_cast<uint32_t>(n));
        return true;
    }
    if (v.IsObject()) {
        for (const std::string& key : v.Keys())
            if (key != "allExcept") {
                ctx.Error(v.Member(key), "a layer mask object takes only \"allExcept\"");
                return false;
            }
        if (!ReadNames(v.Member("allExcept"), bits, ctx)) return false;
        // The complement covers unnamed layers too; an empty list means every layer.
        out = LayerMask(~bits);
        return true;
    }
    if (!ReadNames(v, bits, ctx)) return false;
    out = LayerMask(bits);
    return true;
}

void WriteValue(std::string& out, LayerMask value) {
    // Collected apart from the output, so that meeting an unnamed layer can still switch to the
    // number without leaving half a list behind.
    std::string names;
    for (int layer = 0; layer < Layers::Count; ++layer) {
        if (!value.Contains(layer)) continue;
        const std::string& name = Layers::LayerToName(layer);
        if (name.empty()) {
            out += std::to_string(value.value);
            return;
        }
        names += names.empty() ? "[" : ", ";
        Assets::WriteString(names, name);
    }
    out += names.empty() ? "[]" : names + "]";
}

}  // namespace Engine
