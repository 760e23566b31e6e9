/*
 * Turns a C++ callable into an OverloadBase that reads its arguments from the Lua stack, calls it
 * and pushes the result. MakeOverload takes the return and parameter types from CallableSig, and
 * OverloadImpl is instantiated with them. Arg decides for each parameter how it is tested (Is),
 * read (Get) and handed over (Pass). What Get returns is kept in a tuple until the result has been
 * pushed, so references and pointers given to the callable stay backed during the call.
 */
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/BoundFunction.h"
#include "lua/Kinds.h"
#include "lua/Stack.h"

namespace hall::lua::detail {

// How one parameter of a bound callable is read: what is kept for the call (Stored), how it
// is handed over (Pass), whether it may be left out, whether it takes the rest.
template <class A, class = void>
struct Arg {
    using D = std::remove_cvref_t<A>;
    using Stored = D;
    static constexpr bool kOptional = false;
    static constexpr bool kRest = false;
    static bool Is(State& s, lua_State* L, int i) { return Stack<D>::Is(s, L, i); }
    static Stored Get(State& s, lua_State* L, int i) { return Stack<D>::Check(s, L, i); }
    // An lvalue reference parameter gets the stored value itself; other parameters take it by
    // move, so Pass may run only once for each stored value.
    static A Pass(Stored& v) {
        if constexpr (std::is_lvalue_reference_v<A>)
            return v;
        else
            return std::move(v);
    }
};

// The second argument `int` selects the primary template as the base. The specialisations here all
// use void in that place, so without it this one would inherit from itself.
template <class T>
struct Arg<std::optional<T>> : Arg<std::optional<T>, int> {
    static constexpr bool kOptional = true;
};
// Without this form a `const std::optional<T>&` parameter would count as required. Pass returns
// the optional by value, and that temporary lasts until the call expression ends.
template <class T>
struct Arg<const std::optional<T>&> : Arg<std::optional<T>> {};

template <>
struct Arg<VarArgs> : Arg<VarArgs, int> {
    static constexpr bool kRest = true;
};
template <>
struct Arg<const VarArgs&> : Arg<VarArgs> {};

// Engine objects by reference: a live object is required.
template <class A>
struct Arg<A, std::enable_if_t<std::is_reference_v<A> && kIsEngineObject<std::remove_cvref_t<A>>>> {
    using D = std::remove_cvref_t<A>;
    using Stored = D*;
    static constexpr bool kOptional = false;
    static constexpr bool kRest = false;
    static bool Is(State& s, lua_State* L, int i) { return IsEngineObject(s, L, i, s.ClassOf<D>(), false); }
    // The class is checked and nil refused before the cast, so Pass can dereference the stored
    // pointer without a test.
    static Stored Get(State& s, lua_State* L, int i) {
        return static_cast<D*>(CheckEngineObject(s, L, i, s.ClassOf<D>(), false));
    }
    static A Pass(Stored& v) { return *v; }
};

template <class D>
struct IsBuiltin : std::bool_constant<Stack<D>::kBuiltin> {};
template <class D>
struct IsEngineClass : std::bool_constant<kIsEngineObject<D>> {};
// A registered shell class (conjunction keeps Stack<D> uninstantiated for engine classes).
template <class D>
constexpr bool kIsShellClass =
    std::conjunction_v<std::is_class<D>, std::negation<IsEngineClass<D>>, std::negation<IsBuiltin<D>>>;

// Shell objects by reference or pointer: the owner is held for the duration of the call.
template <class A>
struct Arg<A, std::enable_if_t<std::is_reference_v<A> && kIsShellClass<std::remove_cvref_t<A>>>> {
    using D = std::remove_cvref_t<A>;
    using Stored = std::shared_ptr<D>;
    static constexpr bool kOptional = false;
    static constexpr bool kRest = false;
    static bool Is(State& s, lua_State* L, int i) { return IsSharedObject(s, L, i, s.ClassOf<D>(), false); }
    static Stored Get(State& s, lua_State* L, int i) {
        void* typed = nullptr;
        auto owner = CheckSharedObject(s, L, i, s.ClassOf<D>(), false, typed);
        // Shares ownership with `owner` but points at `typed`, which may be another address when D
        // is a base of the object's class.
        return Stored(std::move(owner), static_cast<D*>(typed));
    }
    static A Pass(Stored& v) { return *v; }
};

// Unlike the reference form, this accepts nil, and the callable then receives nullptr. The raw
// pointer is borrowed: the stored shared_ptr is dropped when InvokeAll returns, and an object that
// Lua held weakly may die then.
template <class A>
struct Arg<
    A, std::enable_if_t<std::is_pointer_v<A> && kIsShellClass<std::remove_cv_t<std::remove_pointer_t<A>>>>> {
    using D = std::remove_cv_t<std::remove_pointer_t<A>>;
    using Stored = std::shared_ptr<D>;
    static constexpr bool kOptional = false;
    static constexpr bool kRest = false;
    static bool Is(State& s, lua_State* L, int i) { return IsSharedObject(s, L, i, s.ClassOf<D>(), true); }
    static Stored Get(State& s, lua_State* L, int i) {
        void* typed = nullptr;
        auto owner = CheckSharedObject(s, L, i, s.ClassOf<D>(), true, typed);
        return Stored(std::move(owner), static_cast<D*>(typed));
    }
    static A Pass(Stored& v) { return v.get(); }
};

// R is given explicitly, so a returned `T&` stays a reference here. A referenced engine object is
// pushed by pointer, which keeps its identity; other results are pushed through Stack of the plain
// type. The returned count becomes the result of Invoke.
template <class R>
int PushResult(State& s, lua_State* L, R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && kIsEngineObject<D>)
        return Stack<D*>::Push(s, L, &r);
    else
        return Stack<D>::Push(s, L, r);
}

// Signature of a bound callable: function pointers, member function pointers (self first)
// and lambdas.
template <class F, class = void>
struct CallableSig;
template <class R, class... A>
struct CallableSig<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableSig<R (*)(A...) noexcept> : CallableSig<R (*)(A...)> {};
// The object becomes the first parameter, matching both std::invoke and Lua's `obj:Method(...)`.
// For `int Foo::Bar(float)` the tuple is <Foo&, float>: self is read at stack index 1 and the
// float at 2.
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) noexcept> : CallableSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) const> {
    using Ret = R;
    using Args = std::tuple<const C&, A...>;
};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) const noexcept> : CallableSig<R (C::*)(A...) const> {};

template <class M>
struct LambdaSig;
// The closure type L is dropped, since a lambda's own object is not a Lua argument.
template <class R, class L, class... A>
struct LambdaSig<R (L::*)(A...) const> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class L, class... A>
struct LambdaSig<R (L::*)(A...)> : LambdaSig<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct LambdaSig<R (L::*)(A...) const noexcept> : LambdaSig<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct LambdaSig<R (L::*)(A...) noexcept> : LambdaSig<R (L::*)(A...) const> {};
// Needs exactly one operator(): a generic lambda or an overloaded functor has no single address to
// take, so CallableSig stays undefined and the binding does not compile.
template <class F>
struct CallableSig<F, std::void_t<decltype(&F::operator())>> : LambdaSig<decltype(&F::operator())> {};

// Counts up to the last required parameter, because an optional one before it still needs its
// place filled. (int, optional<int>) gives 1, while (int, optional<int>, std::string) gives 3.
template <class... A>
constexpr int RequiredArgCount() {
    // The trailing false keeps the array from having zero length when there are no parameters.
    constexpr bool required[] = {(!Arg<A>::kOptional && !Arg<A>::kRest)..., false};
    int last = 0;
    for (int i = 0; i < static_cast<int>(sizeof...(A)); ++i)
        if (required[i]) last = i + 1;
    return last;
}

template <class F, class R, class... A>
class OverloadImpl final : public OverloadBase {
  public:
    explicit OverloadImpl(F f) : m_f(std::move(f)) {
        minArgs = RequiredArgCount<A...>();
        // One VarArgs parameter lifts the upper limit: (int, VarArgs) accepts from 1 to INT_MAX
        // arguments.
        maxArgs = (Arg<A>::kRest || ...) ? INT_MAX : static_cast<int>(sizeof...(A));
        // Stores function addresses, not names, so class names are resolved only when someone asks
        // for them with a State.
        argKinds = {&KindName<A>...};
        argOptional = {Arg<A>::kOptional...};
        resultKind = &KindName<R>;
    }
    // Tests kinds only and ignores the count passed in. Positions beyond the given arguments are
    // tested too, so Is must accept a missing value for an optional parameter.
    bool Matches(State& s, lua_State* L, int) const override {
        return MatchAll(s, L, std::index_sequence_for<A...>{});
    }
    int Invoke(State& s, lua_State* L) const override {
        return InvokeAll(s, L, std::index_sequence_for<A...>{});
    }

  private:
    template <size_t... I>
    bool MatchAll([[maybe_unused]] State& s, [[maybe_unused]] lua_State* L, std::index_sequence<I...>) const {
        // Stack index is the parameter's position plus one. The fold stops at the first mismatch,
        // and an empty parameter list matches.
        return (Arg<A>::Is(s, L, static_cast<int>(I) + 1) && ...);
    }
    template <size_t... I>
    int InvokeAll([[maybe_unused]] State& s, [[maybe_unused]] lua_State* L, std::index_sequence<I...>) const {
        // Braced initialisation reads the arguments left to right.
        std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Get(s, L, static_cast<int>(I) + 1)...};
        // `args` is already complete here. Had a Get thrown, the values read before it would have
        // been destroyed and the callable never run.
        if constexpr (std::is_void_v<R>) {
            std::invoke(m_f, Arg<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            // The result is pushed while `args` is still alive, so a reference into one of the
            // argument objects remains valid for the push.
            return PushResult<R>(s, L, std::invoke(m_f, Arg<A>::Pass(std::get<I>(args))...));
        }
    }
    F m_f;
};

// The type_identity tags carry no data; they let deduction unpack the argument tuple into the pack
// A.
template <class F, class R, class... A>
std::unique_ptr<OverloadBase> MakeOverloadFrom(F f, std::type_identity<R>,
                                               std::type_identity<std::tuple<A...>>) {
    return std::make_unique<OverloadImpl<F, R, A...>>(std::move(f));
}

template <class F>
std::unique_ptr<OverloadBase> MakeOverload(F f) {
    using Sig = CallableSig<F>;
    return MakeOverloadFrom(std::move(f), std::type_identity<typename Sig::Ret>{},
                            std::type_identity<typename Sig::Args>{});
}

}  // namespace hall::lua::detail
