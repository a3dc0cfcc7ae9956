#pragma once
// The signals library's two-value signal: a subject whose values are pairs of fixed types.

#include <utility>

#include "engine/core/Rx.h"

namespace SignalsFramework {

template <class T, class T1>
struct Data {
    T X1{};
    T1 X2{};
    bool operator==(const Data&) const = default;
};

template <class T, class T1>
class Subject {
public:
    using Handler = typename Engine::Subject<Data<T, T1>>::Handler;

    // Sends both values as one Data to every current subscriber.
    void Fire(T data, T1 data2) { _sequence.OnNext(Data<T, T1>{std::move(data), std::move(data2)}); }
    // The subscription lasts until the returned handle is disposed.
    [[nodiscard]] Engine::Disposable Subscribe(Handler observer) {
        return _sequence.Subscribe(std::move(observer));
    }

private:
    Engine::Subject<Data<T, T1>> _sequence;
};

}  // namespace SignalsFramework
