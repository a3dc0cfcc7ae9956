#pragma once
// Writes an object graph as one MS-NRBF stream in the layout .NET's BinaryFormatter produces: the
// header (root id 1), then the root, then every referenced class and array in the order it was first
// referenced; value-type objects inline with negative ids; a string inline where it first appears and
// referenced afterwards; a class's metadata written once and reused through class-with-id; each
// library defined right before the first record that names it; runs of nulls in arrays collapsed.

#include <cstdint>
#include <vector>

#include "engine/serialization/NrbfGraph.h"

namespace Engine::Nrbf {

// The stream for `graph` (whose root must be set). A graph the format cannot express (a value that
// does not fit its declared type, a string that is not UTF-8, value-type objects nested without end)
// is an ArgumentError.
std::vector<uint8_t> WriteGraph(const Graph& graph);

}  // namespace Engine::Nrbf
