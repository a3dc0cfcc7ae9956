#pragma once
// A list of registered types keyed by their data name (the "type" written in files), in
// registration order. Registering a name again replaces its entry. Entries must have `typeName`.

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Assets {

template <class Entry>
class TypeList {
public:
    void Add(Entry entry) {
        for (auto& e : _entries)
            if (e.typeName == entry.typeName) {
                e = std::move(entry);
                return;
            }
        _entries.push_back(std::move(entry));
    }
    const Entry* Find(std::string_view typeName) const {
        for (auto& e : _entries)
            if (e.typeName == typeName) return &e;
        return nullptr;
    }
    // "A, B, C" for messages.
    std::string Names() const {
        std::string names;
        for (auto& e : _entries) names += (names.empty() ? "" : ", ") + e.typeName;
        return names.empty() ? std::string("(none registered)") : names;
    }
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine::Assets
