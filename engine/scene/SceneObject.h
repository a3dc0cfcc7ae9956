#pragma once
// Common base of GameObject and Component: what a weak handle (Ref) needs to tell whether its target
// is still alive. Liveness is a slot table keyed by object id; an object leaves it the moment Destroy
// is called, long before its memory is freed at the end of the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class World;

namespace detail {
// slot -> id of the live object in it (0 when free). Free slots are reused in a fixed order.
// Clear does not reuse slot numbers: ids restart with a fresh world, so a handle kept from an
// earlier world (a static, say) must not match a new object that got the same id.
class LiveTable {
public:
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    uint32_t Acquire(uint64_t id);
    void Release(uint32_t slot);
    bool Alive(uint32_t slot, uint64_t id) const {
        uint32_t i = slot - _base;  // wraps for slots of an earlier world
        return slot >= _base && i < _ids.size() && _ids[i] == id;
    }
    size_t LiveCount() const { return _ids.size() - _free.size(); }
    void Clear();

private:
    std::vector<uint64_t> _ids;
    std::vector<uint32_t> _free;  // indices into _ids
    uint32_t _base = 0;           // slot number of _ids[0]
};
LiveTable& LiveObjects();
}  // namespace detail

class SceneObject : public Object {
public:
    // True from the moment Destroy is called on this object (or on an object that owns it).
    bool IsDestroyed() const { return _destroyed; }
    // The slot a Ref checks; kNoSlot for an object that is not in a scene.
    uint32_t LiveSlot() const { return _slot; }

protected:
    SceneObject() = default;
    explicit SceneObject(std::string name) : Object(std::move(name)) {}
    // A copy is a new object (new id) with the same name; it is not live until attached.
    SceneObject(const SceneObject& other) : Object(other.name()) {}

private:
    friend class World;
    uint32_t _slot = detail::LiveTable::kNoSlot;
    bool _destroyed = false;
};

}  // namespace Engine
