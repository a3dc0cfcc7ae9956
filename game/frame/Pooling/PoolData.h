/*
 * Each record names a template, how many objects to make from it and the pooler type;
 * PoolingExt::AddEntry builds one and hands it to the pre-warmer.
 */
#pragma once
// Designer records of the pre-warm lists.

#include <cstdint>

#include "game/frame/Pooling/PoolTemplate.h"

namespace Pooling {

enum class PoolType : int32_t { None = 0, GenericPooler = 1, AutoPooler = 2 };

struct PoolData {
    PoolTemplate Template;
    int32_t NumberOfObjects = 0;
    Pooling::PoolType PoolType = Pooling::PoolType::None;

    template <class V>
    void Reflect(V& v) {
        v("Template", Template);
        v("NumberOfObjects", NumberOfObjects, {.min = 0, .max = 1000});
        v("PoolType", PoolType);
    }
};

}  // namespace Pooling
