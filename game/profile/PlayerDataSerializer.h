#pragma once
// The save file's encoding: a PlayerData as one MS-NRBF object graph, laid out the way a .NET
// runtime's BinaryFormatter lays out the same record. The root is a `Profile.PlayerData` class
// record with the thirty members in declaration order; the value records are inline structs; the
// sets are `HashSet<string>` objects (Version, Comparer, Capacity, Elements) and the lists
// `List<T>` objects (_items with the list's capacity, _size, _version).
//
// Reading is strict about what the record needs and tolerant of what older files may differ in: any
// library name, a missing known member keeps the new-record default, an unknown member is skipped
// (its type has been checked by the stream reader), a list is read up to its _size, null entries of
// sets and lists are dropped, repeated set entries are kept once. Everything else that does not fit
// (another root type, a member of the wrong type, a list whose _size exceeds its items) is a
// FormatError, as is anything the stream reader rejects.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/serialization/NrbfGraph.h"
#include "game/profile/PlayerData.h"

namespace Profile {

// Writes the engine's colour as a value-type object with four Single members "r", "g", "b", "a"
// (in that order) and reads one back by member name.
class ColorSerializationSurrogate {
public:
    static constexpr const char* TypeName = "Engine.Color";

    Engine::Nrbf::ObjectIndex GetObjectData(const Engine::Color& color, Engine::Nrbf::Graph& graph) const;
    // A FormatError unless the object is a class with exactly the four Single members.
    Engine::Color SetObjectData(const Engine::Nrbf::Graph& graph, Engine::Nrbf::ObjectIndex object) const;
};

// Which surrogate serialises the colour type; none until one is added. A colour met without one
// cannot be written or read.
class SurrogateSelector {
public:
    void AddSurrogate(const ColorSerializationSurrogate* surrogate) { _color = surrogate; }
    const ColorSerializationSurrogate* ColorSurrogate() const { return _color; }

private:
    const ColorSerializationSurrogate* _color = nullptr;
};

class PlayerDataSerializer {
public:
    // The library recorded for the game's own types.
    static constexpr const char* LibraryName =
        "Spellrail, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The record from save-file bytes; an Engine::Nrbf::FormatError says what is wrong.
    PlayerData Deserialize(std::span<const uint8_t> bytes) const;
    std::vector<uint8_t> Serialize(const PlayerData& data) const;

    // The same through the neutral graph.
    PlayerData FromGraph(const Engine::Nrbf::Graph& graph) const;
    Engine::Nrbf::Graph ToGraph(const PlayerData& data) const;

    SurrogateSelector& Surrogates() { return _surrogates; }
    const SurrogateSelector& Surrogates() const { return _surrogates; }

private:
    SurrogateSelector _surrogates;
};

}  // namespace Profile
