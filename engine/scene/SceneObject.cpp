#include "engine/scene/SceneObject.h"

#include <string>

#include "engine/core/Errors.h"

namespace Engine::detail {

uint32_t LiveTable::Acquire(uint64_t id) {
    if (!_free.empty()) {
        uint32_t slot = _free.back();
        _free.pop_back();
        _ids[slot] = id;
        return slot;
    }
    _ids.push_back(id);
    return static_cast<uint32_t>(_ids.size() - 1);
}

void LiveTable::Release(uint32_t slot) {
    if (slot >= _ids.size() || _ids[slot] == 0) return;
    _ids[slot] = 0;
    _free.push_back(slot);
}

void LiveTable::Clear() {
    _ids.clear();
    _free.clear();
}

LiveTable& LiveObjects() {
    static LiveTable* table = new LiveTable();
    return *table;
}

void ThrowMissingObject(uint64_t id) {
    throw MissingObjectError("The object " + std::to_string(id) +
                             " has been destroyed but you are still trying to access it");
}

}  // namespace Engine::detail
