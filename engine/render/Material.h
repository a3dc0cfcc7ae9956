#pragma once
// Material: how a surface or the sky is drawn, as designer data (kind "material" in the content
// pack). Headless builds only carry it; a front end reads the shader name, colour and properties.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace Engine {

class Material final : public Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "material";

    struct FloatProperty {
        std::string name;
        float value = 0;
        template <class V>
        void Reflect(V& v) {
            v("name", name, {.required = true, .nonEmpty = true});
            v("value", value, {.required = true});
        }
    };
    struct VectorProperty {
        std::string name;
        Vector4 value;
        template <class V>
        void Reflect(V& v) {
            v("name", name, {.required = true, .nonEmpty = true});
            v("value", value, {.required = true});
        }
    };
    struct ColorProperty {
        std::string name;
        Color value = Color::white();
        template <class V>
        void Reflect(V& v) {
            v("name", name, {.required = true, .nonEmpty = true});
            v("value", value, {.required = true});
        }
    };

    Material() = default;
    Material(std::string shader, Color color) : _shader(std::move(shader)), _color(color) {}

    // e.g. "Skybox/Gradient", "Standard".
    const std::string& shader() const { return _shader; }
    // The main colour.
    Color color() const { return _color; }
    // A named float / colour property; `fallback` when the material does not set it.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    // A named vector property, e.g. "_MainTex_ST" (texture scale x, y and offset z, w).
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;

    template <class V>
    void Reflect(V& v) {
        v("_shader", _shader, {.required = true, .nonEmpty = true});
        v("_color", _color);
        v("_floats", _floats);
        v("_colors", _colors);
        v("_vectors", _vectors);
    }

private:
    std::string _shader;
    Color _color = Color::white();
    std::vector<FloatProperty> _floats;
    std::vector<ColorProperty> _colors;
    std::vector<VectorProperty> _vectors;
};

// Scene-wide render state.
class RenderSettings {
public:
    // The sky material; nullptr for none (front ends clear to their default colour).
    static const Material* skybox();
    static void SetSkybox(const Material* material);
};

}  // namespace Engine
