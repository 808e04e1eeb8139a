#pragma once
// The clients are values, and a caller may drop its value as soon as it has
// started a request. A member coroutine only keeps `this`, so each public
// operation runs its coroutine on a copy of the client kept in its own frame.

#include <qcoro/qcorotask.h>

#include <type_traits>

namespace qiro {

template <typename Self, typename R, typename... P>
QCoro::Task<R> onOwnCopy(Self self, QCoro::Task<R> (Self::*operation)(P...) const, std::type_identity_t<P>... args) {
    if constexpr (std::is_void_v<R>)
        co_await (self.*operation)(std::move(args)...);
    else
        co_return co_await (self.*operation)(std::move(args)...);
}

}  // namespace qiro
