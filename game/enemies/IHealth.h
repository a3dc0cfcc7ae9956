#pragma once
// The health every weapon ultimately changes: enemies, protective gear, obstacles.

namespace Engine {
class GameObject;
}

namespace Data::Contracts {

class IHealth {
public:
    virtual ~IHealth() = default;
    virtual float MaxHealth() const = 0;
    // Alive while above 0.
    virtual float CurrentHealth() const = 0;
    // The scene object that stands for the target as a whole (effects are placed and distances
    // measured there).
    virtual Engine::GameObject* Root() const = 0;
};

}  // namespace Data::Contracts
