#pragma once

#include <tuple>
#include <type_traits>

namespace Velmora::Engine {

// How a payload of type T reaches handlers: numbers, booleans, enumerations,
// pointers and tuples travel by value; any other object travels by reference,
// so every handler sees the raiser's object and nothing is copied per handler.
template <class T>
struct EventParamOf {
    using Type = const T&;
};

template <class T>
requires std::is_scalar_v<T>
struct EventParamOf<T> {
    using Type = T;
};

template <class... Elements>
struct EventParamOf<std::tuple<Elements...>> {
    using Type = std::tuple<Elements...>;
};

template <class T>
using EventParam = typename EventParamOf<T>::Type;

}  // namespace Velmora::Engine
