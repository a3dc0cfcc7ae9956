#pragma once
// Pool templates in designer data. A pool copies a model object; in the pack a pool template is a
// template reference ("prefab:fx.spark", or null for none). When the component is built, the
// template's model is built once, inactive, under the persistent scene's "TemplateModels" object and
// shared by every field naming that template, so one template means one pool.

#include <string_view>

#include "engine/assets/DataReader.h"
#include "game/frame/Pooling/PoolData.h"
#include "game/frame/Pooling/PoolTemplate.h"

template <>
struct Engine::Assets::EnumInfo<Pooling::PoolType> {
    static constexpr std::string_view What = "pool type";
    static constexpr std::pair<Pooling::PoolType, std::string_view> Names[] = {
        {Pooling::PoolType::None, "None"},
        {Pooling::PoolType::GenericPooler, "GenericPooler"},
        {Pooling::PoolType::AutoPooler, "AutoPooler"}};
};

namespace Pooling {

bool ReadValue(const Engine::Assets::DataValue& v, PoolTemplate& out, Engine::Assets::ReadContext& ctx);
// For dumps: the model's name, or null.
void WriteValue(std::string& out, const PoolTemplate& value);

}  // namespace Pooling
