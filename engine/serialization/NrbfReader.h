#pragma once
// Reads one MS-NRBF object graph from bytes that may be damaged or hostile. The reader is strict and
// bounded: it never recurses on its input, checks every length and count against the bytes that
// remain before allocating, caps the input size, the nesting depth and the number of values, and
// rejects duplicate object ids, references to missing objects, reference cycles, malformed UTF-8,
// values that do not match their declared type, trailing bytes and every record kind that an
// object graph of plain classes, strings and single-dimension arrays does not need (method calls,
// untyped class records, multi-dimensional or jagged arrays). Every violation is a FormatError.
//
// Accepted records: the stream header (version 1.0), libraries (any name), classes and system
// classes with members and types, class-with-id (reusing an earlier class record's metadata),
// object strings, member references, the null records, single arrays of primitives, objects and
// strings, binary arrays of rank 1 with lower bound 0, typed primitive members and the message end.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/serialization/NrbfGraph.h"

namespace Engine::Nrbf {

struct ReaderLimits {
    size_t maxBytes = 16u << 20;  // a real save file is a few KiB
    size_t maxDepth = 64;         // records nested inline inside one another
    size_t maxValues = 1u << 20;  // class members and array slots together, null runs included
};

// The whole graph, or a FormatError saying what is wrong and at which byte. An empty input and an
// input that ends early give the messages .NET's own reader gives.
Graph ReadGraph(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});
// The same into `graph`, which is cleared first and keeps its room (for a caller that reads often).
void ReadGraph(std::span<const uint8_t> bytes, Graph& graph, const ReaderLimits& limits = {});

}  // namespace Engine::Nrbf
