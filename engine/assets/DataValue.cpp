/*
 * Turns JSON text into a shared document and answers typed questions about the nodes in it. Parse
 * builds the tree, with DuplicateKeys watching the library's parse events, and returns a view of
 * the root. At and Member derive child views that share ownership of the document and extend the
 * path, even where the child is absent. The accessors check the node's type first and fall back to
 * a neutral value, so lookups can be chained without a check at each step.
 */
#include "engine/assets/DataValue.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

#include "engine/assets/ContentError.h"

namespace Engine::Assets {

using Json = nlohmann::ordered_json;

// Views hold raw pointers into this tree, so it must not change once Parse has returned; the
// shared pointer in each view keeps it alive.
struct DataValue::Document {
    std::string file;
    Json root;
};

namespace {
// The header stores nodes as void pointers to keep the library out of it. The node must not be
// null; callers test that first.
const Json& J(const void* node) {
    return *static_cast<const Json*>(node);
}

// Line and column (both from 1) of a byte offset in `text`.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}
}  // namespace

namespace {
// Deeper documents are refused: no designer data nests this far, and the readers recurse.
constexpr size_t kMaxDepth = 128;
struct TooDeep {};

// Notices keys written twice in one object (the library would keep the last one silently), and
// refuses documents nested deeper than kMaxDepth.
class DuplicateKeys {
public:
    DuplicateKeys(const std::string& file, ContentErrors& errors) : _file(file), _errors(errors) {}
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                // The new container is itself an element of the enclosing array, so it is counted
                // before its own frame goes on the stack.
                Element();
                // Tested before the push, so 128 nested containers pass and the 129th throws,
                // which abandons the parse.
                if (_frames.size() >= kMaxDepth) throw TooDeep{};
                _frames.push_back({event == E::object_start, {}, {}, -1});
                break;
            case E::object_end:
            case E::array_end:
                if (!_frames.empty()) _frames.pop_back();
                break;
            case E::key:
                if (!_frames.empty() && parsed.is_string()) {
                    Frame& top = _frames.back();
                    top.key = parsed.get<std::string>();
                    // Parsing goes on after a duplicate, so one run reports every repeat and Parse
                    // still returns the document.
                    if (!top.keys.insert(top.key).second)
                        _errors.Error(_file, Path(),
                                      "duplicate key \"" + top.key + "\"; a key may appear once");
                }
                break;
            case E::value:
                Element();
                break;
        }
        // Returning false would make the library discard the value.
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        long index;
    };
    // Advances the position in the innermost array. It starts at -1, so the first element becomes
    // 0; members of objects are tracked by key instead.
    void Element() {
        if (!_frames.empty() && !_frames.back().object) ++_frames.back().index;
    }
    // Joins the current key or index of each open container. In {"a": [1, {"b": 1, "b": 2}]} the
    // second "b" gives "/a/1/b".
    std::string Path() const {
        std::string path;
        for (auto& f : _frames)
            path = f.object ? JoinPath(path, f.key)
                            : JoinPath(path, static_cast<size_t>(f.index < 0 ? 0 : f.index));
        return path;
    }
    const std::string& _file;
    ContentErrors& _errors;
    std::vector<Frame> _frames;
};
}  // namespace

DataValue DataValue::Parse(std::string_view text, std::string file, ContentErrors& errors) {
    auto doc = std::make_shared<Document>();
    doc->file = std::move(file);
    try {
        // The checker refers to the document's own copy of the file name, since the parameter has
        // been moved from.
        doc->root = Json::parse(text.begin(), text.end(), DuplicateKeys(doc->file, errors));
    } catch (const Json::parse_error& e) {
        // The library's byte is one past the offending character.
        auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: "
        // prefix; the position is given in our own words.
        auto colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        errors.Error(doc->file, "",
                     "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + what);
        return {};
    } catch (const TooDeep&) {
        errors.Error(doc->file, "",
                     "invalid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return {};
    } catch (const Json::exception& e) {
        // A number too large for any type ("1e400"), which the library reports without a position.
        std::string what = e.what();
        auto bracket = what.find("] ");
        if (bracket != std::string::npos) what = what.substr(bracket + 2);
        errors.Error(doc->file, "", "invalid JSON: " + what);
        return {};
    }
    // Taken before the move below: function arguments have no fixed order, so doc could already be
    // empty if this were written in the call. Moving the pointer leaves the document where it is.
    const void* root = &doc->root;
    return DataValue(std::move(doc), root, "");
}

DataValue::Type DataValue::type() const {
    if (!_node) return Type::Absent;
    const Json& j = J(_node);
    switch (j.type()) {
        case Json::value_t::null:
            return Type::Null;
        case Json::value_t::boolean:
            return Type::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Type::Integer;
        case Json::value_t::number_float:
            return Type::Float;
        case Json::value_t::string:
            return Type::String;
        case Json::value_t::array:
            return Type::Array;
        case Json::value_t::object:
            return Type::Object;
        default:
            return Type::Null;
    }
}

bool DataValue::AsBool() const {
    return _node && J(_node).is_boolean() && J(_node).get<bool>();
}

int64_t DataValue::AsInteger() const {
    if (!_node) return 0;
    const Json& j = J(_node);
    // Unsigned comes first because is_number_integer is also true for unsigned values.
    // 18446744073709551615 comes back as 9223372036854775807.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    return 0;
}

double DataValue::AsNumber() const {
    if (!_node || !J(_node).is_number()) return 0;
    return J(_node).get<double>();
}

std::string DataValue::AsString() const {
    if (!_node || !J(_node).is_string()) return {};
    return J(_node).get<std::string>();
}

size_t DataValue::size() const {
    if (!_node) return 0;
    const Json& j = J(_node);
    // The library reports size 1 for scalars, hence the type test.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

// An absent element or member still knows its file and where it would be, so a message about it
// (a missing field) names both.
DataValue DataValue::At(size_t index) const {
    // The library's const operator[] does no bounds check, so the index is tested here.
    if (!_node || !J(_node).is_array() || index >= J(_node).size())
        return DataValue(_doc, nullptr, JoinPath(_path, index));
    return DataValue(_doc, &J(_node)[index], JoinPath(_path, index));
}

DataValue DataValue::Member(std::string_view key) const {
    if (!_node || !J(_node).is_object()) return DataValue(_doc, nullptr, JoinPath(_path, key));
    const Json& j = J(_node);
    // Uses find because the const operator[] requires the key to exist.
    auto it = j.find(std::string(key));
    if (it == j.end()) return DataValue(_doc, nullptr, JoinPath(_path, key));
    return DataValue(_doc, &*it, JoinPath(_path, key));
}

std::vector<std::string> DataValue::Keys() const {
    std::vector<std::string> keys;
    if (!_node || !J(_node).is_object()) return keys;
    for (auto& [k, v] : J(_node).items()) keys.push_back(k);
    return keys;
}

const std::string& DataValue::file() const {
    // A reference is returned, so a view without a document needs a string that outlives the call.
    static const std::string none;
    return _doc ? _doc->file : none;
}

std::string DataValue::Describe() const {
    switch (type()) {
        case Type::Absent:
            return "nothing";
        case Type::Null:
            return "null";
        case Type::Bool:
            return AsBool() ? "true" : "false";
        case Type::Integer:
        case Type::Float:
            return "number " + J(_node).dump();
        case Type::String: {
            std::string s = J(_node).dump();
            // A string of 100 plain letters dumps to 102 bytes with its quotes; the opening quote
            // and 56 letters are kept, and the suffix closes the quote again.
            if (s.size() > 60) s = s.substr(0, 57) + "...\"";
            return "string " + s;
        }
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    return "?";
}

std::string DataValue::Dump() const {
    return _node ? J(_node).dump() : std::string();
}

std::string JoinPath(const std::string& parent, std::string_view key) {
    std::string out = parent;
    out += '/';
    // Escaping in a single pass keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~c" under "/x" gives "/x/a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JoinPath(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

}  // namespace Engine::Assets
