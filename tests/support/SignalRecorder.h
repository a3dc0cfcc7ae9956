#pragma once
// Records every hub signal fired while it lives, in order, as "Name" or "Name payload" for payloads
// that print plainly (numbers, flags, strings). Tests compare the road of a level with it.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Rx.h"
#include "game/frame/Hub.h"

namespace TestSupport {

class SignalRecorder {
public:
    SignalRecorder() {
        Data::Hub::ForEachSignal([this](std::string_view name, auto& subject) { Watch(name, subject); });
    }

    std::vector<std::string> events;

    // The recorded events that are one of `names`, in order.
    std::vector<std::string> Only(std::initializer_list<std::string_view> names) const {
        std::vector<std::string> out;
        for (auto& e : events) {
            std::string_view head = std::string_view(e).substr(0, e.find(' '));
            for (auto n : names)
                if (head == n) out.push_back(e);
        }
        return out;
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (auto& e : events) n += std::string_view(e).substr(0, e.find(' ')) == name;
        return n;
    }
    void Clear() { events.clear(); }

private:
    template <class T>
    void Watch(std::string_view name, Engine::Subject<T>& subject) {
        std::string key(name);
        _subscriptions.Add(subject.Subscribe([this, key](const T& value) {
            if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
                std::ostringstream os;
                if constexpr (std::is_same_v<T, bool>)
                    os << key << ' ' << (value ? "true" : "false");
                else
                    os << key << ' ' << value;
                events.push_back(os.str());
            } else {
                (void)value;
                events.push_back(key);
            }
        }));
    }

    Engine::CompositeDisposable _subscriptions;
};

}  // namespace TestSupport
