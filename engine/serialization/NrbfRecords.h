#pragma once
// Small encoding helpers shared by the MS-NRBF reader and writer. Internal to engine/serialization.

#include <cstdint>
#include <string_view>

#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfStream.h"

namespace Engine::Nrbf::Detail {

using Nrbf::BinaryArrayType;
using Nrbf::IsValidUtf8;
using Nrbf::RecordType;

// Encoded size of a primitive in the stream; 0 for the variable-length ones (Char, Decimal) and for
// values that are not primitive types.
constexpr int FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

constexpr bool IsPrimitiveType(uint8_t code) {
    return (code >= 1 && code <= 16 && code != 4);
}

// Whether `object` of `graph` may stand where `type` is declared: a string for String, a class or
// an array for a class type (.NET declares arrays of user types as classes named "T[]"), an array
// of the matching elements for the array types, anything for Object.
inline bool Fits(const Graph& graph, const MemberType& type, ObjectIndex object) {
    switch (type.binary) {
        case BinaryType::Object:
            return true;
        case BinaryType::String:
            return graph.IsString(object);
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return graph.IsClass(object) || graph.IsArray(object);
        case BinaryType::ObjectArray:
            return graph.IsArray(object) && graph.Array(object).elementType.binary == BinaryType::Object;
        case BinaryType::StringArray:
            return graph.IsArray(object) && graph.Array(object).elementType.binary == BinaryType::String;
        case BinaryType::PrimitiveArray: {
            if (!graph.IsArray(object)) return false;
            const MemberType& element = graph.Array(object).elementType;
            return element.binary == BinaryType::Primitive && element.primitive == type.primitive;
        }
        case BinaryType::Primitive:
            return false;
    }
    return false;
}

}  // namespace Engine::Nrbf::Detail
