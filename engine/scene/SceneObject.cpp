/*
 * Hands out and takes back the slots by which a handle tells whether its object still lives, and
 * builds the error for one that does not.
 */
#include "engine/scene/SceneObject.h"

#include <string>

#include "engine/core/Errors.h"

namespace Engine::detail {

uint32_t LiveTable::Acquire(uint64_t id) {
    if (!_free.empty()) {
        uint32_t i = _free.back();
        _free.pop_back();
        _ids[i] = id;
        return _base + i;
    }
    _ids.push_back(id);
    return _base + static_cast<uint32_t>(_ids.size() - 1);
}

void LiveTable::Release(uint32_t slot) {
    if (slot < _base) return;
    uint32_t i = slot - _base;
    // A slot already free is ignored; pushing its index twice would give two objects the same
    // slot.
    if (i >= _ids.size() || _ids[i] == 0) return;
    _ids[i] = 0;
    _free.push_back(i);
}

void LiveTable::Clear() {
    // Slot numbers move on; after about four billion objects they would start over at 0.
    uint64_t next = static_cast<uint64_t>(_base) + _ids.size() + 1;
    // With base 0 and three ids, next is 4, so slots 0 to 2 no longer match.
    _base = next >= kNoSlot ? 0 : static_cast<uint32_t>(next);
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
