#pragma once
// Reads a save file straight from its bytes into the record, without building the neutral object
// graph, for streams in the layout that the serializer and a .NET runtime write: every class record
// with exactly the members of its record type in their order, structs and strings inline, sets,
// lists and their arrays as records of their own after the record that refers to them.
//
// It accepts only what the graph reader accepts, with the same result. Anything else it declines:
// another member order, unknown or missing members, other library or class names inside the
// collections' types, nulls inside sets, shared collections, damage of any kind. The caller then
// reads the bytes through the graph, which tolerates what it can and says what is wrong otherwise.

#include <cstdint>
#include <span>

#include "game/profile/PlayerData.h"

namespace Profile {

// True with the record in `out`; false when the bytes are left to the graph reader, `out` then
// holding anything.
bool ReadPlayerDataStraight(std::span<const uint8_t> bytes, PlayerData& out);

}  // namespace Profile
