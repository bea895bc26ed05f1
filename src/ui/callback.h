// What the kit calls back: menu actions and hooks, hot keys, the idle
// routine, form checks and key routines, open routines of menus and lists.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <typename Signature>
class UiCallback;

// A plain function, or anything callable that carries its own context (a
// lambda capturing the session an action works on). Two callbacks made from
// the same plain function compare equal, so that a screen can tell whether
// its own routine is the one installed (the clock as the idle routine); a
// callback with context equals no other, and empty callbacks are equal.
template <typename R, typename... Args>
class UiCallback<R(Args...)> {
 public:
  using Plain = R (*)(Args...);

  UiCallback() = default;
  UiCallback(std::nullptr_t) {}
  UiCallback(Plain fn) : call_(fn), plain_(fn) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                                    !std::is_same_v<std::decay_t<F>, UiCallback>>>
  UiCallback(F fn) : call_(std::move(fn)) {}

  R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(call_); }

  friend bool operator==(const UiCallback& a, const UiCallback& b) {
    if (!a.call_ || !b.call_) return !a.call_ && !b.call_;
    return a.plain_ && a.plain_ == b.plain_;
  }

 private:
  std::function<R(Args...)> call_;
  Plain plain_ = nullptr;
};
