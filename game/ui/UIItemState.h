#pragma once
// The three looks of a tile in the shops and labs.

#include <cstdint>

namespace UI {

enum class UIItemState : int32_t { Selected = 0, Unlocked = 1, Locked = 2 };

}  // namespace UI
