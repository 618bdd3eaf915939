#pragma once

#include <cstring>
#include <type_traits>

#include "engine/events/event_param.hpp"

namespace Velmora::Engine {

// A handler of a channel with payload types Args: one object and one of its
// methods (or a free function). Two handlers are equal when they name the same
// object and the same method, even when they were built separately, so a
// component can unsubscribe with a fresh handler for the method it subscribed.
// Lambdas are not accepted: a fresh lambda has no identity to compare.
template <class... Args>
class EventHandler {
  public:
    template <class C>
    EventHandler(std::type_identity_t<C>* object, void (C::*method)(EventParam<Args>...))
        : _object(object), _ops(&kMemberOps<C, decltype(method)>) {
        Store(method);
    }

    template <class C>
    EventHandler(const std::type_identity_t<C>* object,
                 void (C::*method)(EventParam<Args>...) const)
        : _object(const_cast<C*>(object)), _ops(&kConstMemberOps<C, decltype(method)>) {
        Store(method);
    }

    explicit EventHandler(void (*function)(EventParam<Args>...)) : _ops(&kFunctionOps) {
        Store(function);
    }

    void operator()(EventParam<Args>... values) const { _ops->invoke(_object, _method, values...); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a._object == b._object && a._ops == b._ops && a._ops->same(a._method, b._method);
    }

  private:
    // Room for any pointer to member function (two words on the Itanium ABI).
    struct MethodBytes {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    };

    // One instance per (class, method type): its address identifies the kind
    // of callable, and its functions know how to call and compare it.
    struct Ops {
        void (*invoke)(void* object, const MethodBytes& method, EventParam<Args>... values);
        bool (*same)(const MethodBytes& a, const MethodBytes& b);
    };

    template <class M>
    void Store(M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes::bytes));
        std::memcpy(_method.bytes, &method, sizeof(M));
    }

    template <class M>
    static M Load(const MethodBytes& stored) {
        M method;
        std::memcpy(&method, stored.bytes, sizeof(M));
        return method;
    }

    template <class M>
    static bool Same(const MethodBytes& a, const MethodBytes& b) {
        return Load<M>(a) == Load<M>(b);
    }

    template <class C, class M>
    static void InvokeMember(void* object, const MethodBytes& method, EventParam<Args>... values) {
        (static_cast<C*>(object)->*Load<M>(method))(values...);
    }

    template <class C, class M>
    static void InvokeConstMember(void* object, const MethodBytes& method,
                                  EventParam<Args>... values) {
        (static_cast<const C*>(object)->*Load<M>(method))(values...);
    }

    using Function = void (*)(EventParam<Args>...);

    static void InvokeFunction(void*, const MethodBytes& method, EventParam<Args>... values) {
        Load<Function>(method)(values...);
    }

    template <class C, class M>
    static constexpr Ops kMemberOps{&InvokeMember<C, M>, &Same<M>};
    template <class C, class M>
    static constexpr Ops kConstMemberOps{&InvokeConstMember<C, M>, &Same<M>};
    static constexpr Ops kFunctionOps{&InvokeFunction, &Same<Function>};

    void* _object = nullptr;
    const Ops* _ops;
    MethodBytes _method;
};

}  // namespace Velmora::Engine
