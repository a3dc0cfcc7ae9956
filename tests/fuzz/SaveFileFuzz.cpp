// libFuzzer target for the save file reader: any input must either load or be rejected with a
// FormatError, never crash, hang or read out of bounds. Whatever loads must survive a save and a
// reload unchanged, whatever the straight reader reads the graph must read to the same record, and any
// stream graph that reads must write back to a stream that reads to the same graph, whether read
// into a fresh graph or into one used before.

#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/profile/PlayerDataSerializer.h"
#include "game/profile/PlayerDataStreamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine::Nrbf;
    static const Profile::PlayerDataSerializer serializer;
    const std::span<const uint8_t> input(data, size);

    try {
        const Profile::PlayerData record = serializer.Deserialize(input);
        if (serializer.Deserialize(serializer.Serialize(record)) != record) std::abort();
    } catch (const FormatError&) {
    }
    Profile::PlayerData straight;
    if (Profile::ReadPlayerDataStraight(input, straight) &&
        serializer.FromGraph(ReadGraph(input)) != straight)
        std::abort();  // a FormatError from the graph reader here escapes: a crash, as it should be

    std::vector<uint8_t> written;
    try {
        written = WriteGraph(ReadGraph(input));
    } catch (const FormatError&) {
        return 0;
    } catch (const Engine::ArgumentError&) {
        return 0;  // readable, but not writable as it stands (value types nested past the writer's depth)
    }
    // Our own output must read, and write back byte for byte.
    if (WriteGraph(ReadGraph(written)) != written) std::abort();
    // A graph read into over and over (as loads do) must hold what a fresh one holds.
    static Graph reused;
    ReadGraph(input, reused);
    if (WriteGraph(reused) != written) std::abort();
    return 0;
}
