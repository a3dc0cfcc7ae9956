#pragma once
// Exception types for programming and data errors. The game's own failures that it survives go to
// the log instead.

#include <stdexcept>
#include <string>

namespace Engine {

struct InvalidCastError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ArgumentOutOfRangeError : std::out_of_range {
    using std::out_of_range::out_of_range;
};
struct ArgumentError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
struct NotImplementedError : std::logic_error {
    using std::logic_error::logic_error;
};
struct NullReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Raised when code reaches for an object that has been destroyed.
struct MissingObjectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A content pack or data file that does not say what it must.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
