#pragma once
// Player records for the save tests, the same ones the C# peer builds, and the peer's text dump of a
// record (one line per field) so both sides can be compared field by field.

#include <string>
#include <vector>

#include "game/profile/PlayerData.h"

namespace Fixtures {

// Every field set; every collection with `n` entries.
Profile::PlayerData Full(int n);
// Every collection and string absent.
Profile::PlayerData Absent();
// Every collection present and empty.
Profile::PlayerData Empty();
// Limits of every type, non-ASCII and long strings, null strings inside records.
Profile::PlayerData Extreme();

struct Named {
    std::string name;
    Profile::PlayerData data;
};
// The fixtures by the names the peer writes them under.
std::vector<Named> All();

std::string Dump(const Profile::PlayerData& data);
std::vector<std::string> Lines(const std::string& text);

}  // namespace Fixtures
