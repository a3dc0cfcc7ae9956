#pragma once
// A read-only view of one value inside a parsed data document (JSON). It knows where it sits (its
// file and JSON pointer path) so every reader can say exactly what is wrong and where. Views stay
// valid as long as any view of the same document lives. The JSON library itself stays inside the
// engine's sources.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Assets {

class ContentErrors;

class DataValue {
public:
    enum class Type { Absent, Null, Bool, Integer, Float, String, Array, Object };

    // An absent value (what Member returns for a missing key).
    DataValue() = default;

    // Parses `text`; on a syntax error it reports "invalid JSON at line L, column C: ..." against
    // `file` and returns an absent value. Keys keep their document order.
    static DataValue Parse(std::string_view text, std::string file, ContentErrors& errors);

    Type type() const;
    bool present() const { return _node != nullptr; }
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsInteger() const { return type() == Type::Integer; }
    bool IsNumber() const { return type() == Type::Integer || type() == Type::Float; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }

    // Values; each expects the matching type (check first) and returns a neutral value otherwise.
    bool AsBool() const;
    // Integers only (0 for anything else); unsigned values beyond int64 saturate.
    int64_t AsInteger() const;
    double AsNumber() const;
    std::string AsString() const;

    // Elements of an array / members of an object; absent outside.
    size_t size() const;
    DataValue At(size_t index) const;
    DataValue Member(std::string_view key) const;
    bool Has(std::string_view key) const { return Member(key).present(); }
    // Member names in document order.
    std::vector<std::string> Keys() const;

    // JSON pointer of this value ("" for the document root; shown as "/").
    const std::string& path() const { return _path; }
    // The file the document came from, as given to Parse.
    const std::string& file() const;
    // Short description for messages: `string "abc"`, `number 2.5`, `an array`, `null`, ...
    std::string Describe() const;
    // Compact JSON text of this value (for dumps and messages).
    std::string Dump() const;

private:
    struct Document;
    DataValue(std::shared_ptr<const Document> doc, const void* node, std::string path)
        : _doc(std::move(doc)), _node(node), _path(std::move(path)) {}

    std::shared_ptr<const Document> _doc;
    const void* _node = nullptr;
    std::string _path;
};

// The JSON pointer of member `key` under `parent` ("~" and "/" escaped as the pointer syntax wants).
std::string JoinPath(const std::string& parent, std::string_view key);
std::string JoinPath(const std::string& parent, size_t index);

}  // namespace Engine::Assets
