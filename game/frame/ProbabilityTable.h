#pragma once
// Weighted random choice. Elements are stored under their cumulative weight; a roll picks the first
// element whose cumulative weight reaches a uniform draw in [0, total]. Removing an element lowers
// the cumulative weights after it by its own weight, so every other element keeps its chance.
//
// Elements are compared with std::less (values, strings, pointers) and are unique: adding an element
// that is already in the table moves it to the end with the new weight.

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Random.h"

namespace Utility {

template <class T>
class ProbabilityTable {
public:
    using Entries = std::map<float, T>;

    // Adds `element` with weight `chance` (any positive scale). A weight that is not positive, not
    // finite, or too small to change the total could never be drawn and is ignored.
    void Add(float chance, T element) {
        if (!(chance > 0.0f) || !std::isfinite(chance)) return;
        RemoveElement(element);
        const float sum = _sumWeight + chance;
        if (!(sum > _sumWeight) || !std::isfinite(sum)) return;
        _sumWeight = sum;
        _table.emplace(_sumWeight, element);
        _lookup.insert_or_assign(std::move(element), _sumWeight);
    }

    // A random element by weight; none when the table is empty.
    std::optional<T> RollRandom() const {
        if (_table.empty()) return std::nullopt;
        const float r = Engine::Random::Range(0.0f, _sumWeight);
        auto it = _table.lower_bound(r);
        // A draw can only pass the last key by rounding; the last element then takes it.
        if (it == _table.end()) --it;
        return it->second;
    }

    // Takes `element` out if it is in the table, keeping the others' chances.
    void RemoveElement(const T& element) {
        auto found = _lookup.find(element);
        if (found == _lookup.end()) return;
        auto at = _table.find(found->second);
        const float previous = at == _table.begin() ? 0.0f : std::prev(at)->first;
        const float weight = at->first - previous;
        Entries rebuilt;
        for (auto it = _table.begin(); it != at; ++it) rebuilt.emplace_hint(rebuilt.end(), *it);
        for (auto it = std::next(at); it != _table.end(); ++it) {
            const float key = it->first - weight;
            const float below = rebuilt.empty() ? 0.0f : rebuilt.rbegin()->first;
            if (!(key > below)) {
                // Rounding left this element no weight of its own: it could never be drawn again.
                _lookup.erase(it->second);
                continue;
            }
            rebuilt.emplace_hint(rebuilt.end(), key, it->second);
            _lookup[it->second] = key;
        }
        _lookup.erase(found);
        _table = std::move(rebuilt);
        _sumWeight = _table.empty() ? 0.0f : std::prev(_table.end())->first;
    }

    void Clear() {
        _table.clear();
        _lookup.clear();
        _sumWeight = 0.0f;
    }

    // Clears `other` and adds every element with its own weight, in ascending order.
    void CopyTo(ProbabilityTable& other) const {
        if (&other == this) return;
        other.Clear();
        float previous = 0.0f;
        for (const auto& [cumulative, element] : _table) {
            other.Add(cumulative - previous, element);
            previous = cumulative;
        }
    }

    float SumWeight() const { return _sumWeight; }
    size_t Count() const { return _table.size(); }
    bool Contains(const T& element) const { return _lookup.count(element) != 0; }

    // (cumulative weight, element) pairs in ascending order.
    typename Entries::const_iterator begin() const { return _table.begin(); }
    typename Entries::const_iterator end() const { return _table.end(); }

private:
    Entries _table;
    std::map<T, float> _lookup;
    float _sumWeight = 0.0f;
};

}  // namespace Utility
