#pragma once
// The player record as JSON text, with the record's field names in save-file order: value records
// as objects, sets as arrays of strings, lists as arrays of objects, absent strings and collections
// as null.

#include <string>
#include <string_view>

#include "game/profile/PlayerData.h"

namespace SaveTool {

std::string ToJson(const Profile::PlayerData& data);

// Parses JSON of that shape. Fields that are not given keep the new-record default; an unknown
// field, a value of the wrong type or out of range, a null or repeated set entry is an
// Engine::DataError whose message names the JSON path.
Profile::PlayerData FromJson(std::string_view text);

}  // namespace SaveTool
