#pragma once
// A small catalogue built in code, a memory store for the level indices, and a headless runtime
// whose scene manager knows every level scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Headless.h"
#include "game/frame/Hub.h"
#include "game/levels/LevelIndexStore.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/LocationConfig.h"

namespace LevelTest {

// Locations of the given sizes; level j of location i has scene "Li-j" and reward 10 * (i + 1) + j.
struct Catalogue {
    explicit Catalogue(std::vector<int> sizes) {
        std::vector<const Data::Levels::LocationConfig*> order;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::vector<const Data::Levels::LevelData*> list;
            for (int j = 0; j < sizes[i]; ++j) {
                levels.push_back(std::make_unique<Data::Levels::LevelData>(SceneName(static_cast<int>(i), j),
                                                                           10 * static_cast<int>(i + 1) + j));
                list.push_back(levels.back().get());
            }
            locations.push_back(std::make_unique<Data::Levels::LocationConfig>("icon", list));
            order.push_back(locations.back().get());
        }
        config = std::make_unique<Data::Levels::LocationOrderConfig>(order);
    }
    static std::string SceneName(int location, int level) {
        return "L" + std::to_string(location) + "-" + std::to_string(level);
    }
    std::vector<std::unique_ptr<Data::Levels::LevelData>> levels;
    std::vector<std::unique_ptr<Data::Levels::LocationConfig>> locations;
    std::unique_ptr<Data::Levels::LocationOrderConfig> config;
};

class MemoryIndexStore final : public Levels::ILevelIndexStore {
public:
    Data::Levels::LevelIndices Read() const override { return indices; }
    void Write(const Data::Levels::LevelIndices& value) override {
        indices = value;
        ++writes;
    }
    Data::Levels::LevelIndices indices;
    int writes = 0;
};

}  // namespace LevelTest
