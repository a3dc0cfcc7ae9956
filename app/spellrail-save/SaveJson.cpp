/*
 * Converts a player profile to JSON and back. Each record type lists its fields once in a static
 * Fields function, which passes every name and member to a visitor; Writer, Names and Reader are
 * such visitors, so both directions follow the same list. Nested records and lists recurse through
 * the visitors' Object functions. Input that does not fit is reported as a DataError that starts
 * with the path of the value.
 */
#include "SaveJson.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"

namespace SaveTool {

using nlohmann::ordered_json;
using Profile::PlayerData;
using Profile::StringSet;

namespace {

// Overloads choose the JSON form by field type, and a type with no overload of its own is taken
// for a nested record, so it needs Fields. An unset optional becomes null, which stays distinct
// from an empty array when read back.
struct Writer {
    ordered_json& out;
    void operator()(const char* n, const int32_t& v) { out[n] = v; }
    void operator()(const char* n, const int64_t& v) { out[n] = v; }
    void operator()(const char* n, const bool& v) { out[n] = v; }
    void operator()(const char* n, const std::optional<std::string>& v) {
        out[n] = v ? ordered_json(*v) : ordered_json(nullptr);
    }
    void operator()(const char* n, const std::optional<StringSet>& v) {
        if (!v) {
            out[n] = nullptr;
            return;
        }
        ordered_json items = ordered_json::array();
        for (const auto& s : *v) items.push_back(s);
        out[n] = std::move(items);
    }
    template <class R>
    void operator()(const char* n, const R& record) {
        out[n] = Object(record);
    }
    template <class R>
    void operator()(const char* n, const std::optional<std::vector<R>>& list) {
        if (!list) {
            out[n] = nullptr;
            return;
        }
        ordered_json items = ordered_json::array();
        for (const auto& r : *list) items.push_back(Object(r));
        out[n] = std::move(items);
    }
    template <class R>
    static ordered_json Object(const R& record) {
        // Starts as an object, so a record without fields gives {} and not null.
        ordered_json o = ordered_json::object();
        Writer w{o};
        R::Fields(record, w);
        return o;
    }
};

// The path is empty at the root, which is shown as "/".
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw Engine::DataError((path.empty() ? std::string("/") : path) + ": " + what);
}

// The parser stores non-negative numbers as unsigned, and these are checked first: read as
// int64_t, 9223372036854775808 would wrap to a negative number. For int32_t, 3000000000 is out of
// range. A number written as 1.0 is not an integer here and is refused.
template <class T>
T Integer(const ordered_json& v, const std::string& path) {
    if (!v.is_number_integer()) Fail(path, "expected an integer");
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail(path, "out of range");
        return static_cast<T>(u);
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) Fail(path, "out of range");
    return static_cast<T>(i);
}

// Collects a record's field names.
struct Names {
    std::vector<std::string>& names;
    template <class F>
    void operator()(const char* n, const F&) {
        names.emplace_back(n);
    }
};

// Visits the fields of one record and reads each from `in`. Object runs Fields twice: once with
// Names, to refuse unknown keys before anything is read, then with a Reader that fills the record.
struct Reader {
    const ordered_json& in;
    std::string path;

    // Rejects fields the record does not have; each known one is read by the visitor below.
    template <class R>
    static void Object(const ordered_json& in, const std::string& path, R& out) {
        if (!in.is_object()) Fail(path, "expected an object");
        std::vector<std::string> known;
        Names names{known};
        R::Fields(out, names);
        for (const auto& [key, value] : in.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                Fail(path + "/" + key, "unknown field");
        Reader r{in, path};
        R::Fields(out, r);
    }

    template <class F>
    void operator()(const char* n, F& field) {
        auto it = in.find(n);
        if (it == in.end()) return;  // not given: keeps the new-record default
        Read(*it, path + "/" + n, field);
    }

    static void Read(const ordered_json& v, const std::string& p, int32_t& out) {
        out = Integer<int32_t>(v, p);
    }
    static void Read(const ordered_json& v, const std::string& p, int64_t& out) {
        out = Integer<int64_t>(v, p);
    }
    static void Read(const ordered_json& v, const std::string& p, bool& out) {
        if (!v.is_boolean()) Fail(p, "expected true or false");
        out = v.get<bool>();
    }
    static void Read(const ordered_json& v, const std::string& p, std::optional<std::string>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) Fail(p, "expected a string or null");
        out = v.get<std::string>();
    }
    static void Read(const ordered_json& v, const std::string& p, std::optional<StringSet>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_array()) Fail(p, "expected an array of strings or null");
        // Makes an empty set first, so [] reads as a set with no entries, while null leaves it
        // unset.
        out.emplace();
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string ip = p + "/" + std::to_string(i);
            if (!v[i].is_string()) Fail(ip, "expected a string");
            if (!out->Add(v[i].get<std::string>()))
                Fail(ip, "repeated entry \"" + v[i].get<std::string>() + "\"");
        }
    }
    template <class R>
    static void Read(const ordered_json& v, const std::string& p, R& out) {
        // Resets to the record type's own defaults, so fields missing from a nested object do not
        // keep values its parent had set.
        out = R{};
        Object(v, p, out);
    }
    template <class R>
    static void Read(const ordered_json& v, const std::string& p, std::optional<std::vector<R>>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_array()) Fail(p, "expected an array of objects or null");
        out.emplace();
        // Each element is appended with defaults and then filled in place, in the order of the
        // array; an error in the third one is reported under "/2".
        for (size_t i = 0; i < v.size(); ++i) Object(v[i], p + "/" + std::to_string(i), out->emplace_back());
    }
};

}  // namespace

// Indents by two spaces, with fields in the order Fields visits them. The library throws its own
// type_error if a string is not valid UTF-8.
std::string ToJson(const PlayerData& data) {
    return Writer::Object(data).dump(2);
}

// Fills a local record, so a failure partway throws and the caller never gets a half-read profile.
// Empty text counts as a parse error.
PlayerData FromJson(std::string_view text) {
    ordered_json json;
    try {
        json = ordered_json::parse(text);
    } catch (const ordered_json::parse_error& e) {
        // The library's message is one line: where and what.
        throw Engine::DataError(std::string("not JSON: ") + e.what());
    }
    PlayerData data;
    Reader::Object(json, "", data);
    return data;
}

}  // namespace SaveTool
