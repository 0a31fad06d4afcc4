#pragma once
// A result, or the reason there is none: how the batch side answers instead of throwing. The
// screen's faults stay inside the core and the control layer; what reaches the batch commands is
// a value or a Failure that says why.

#include <string>
#include <utility>
#include <variant>

namespace strav {

/// The reason there is no result ("Division by zero" from the screen's arithmetic, "the line
/// model gives no finite result for these inputs", "no series resonance below 20 GHz").
struct Failure {
  std::string reason;
  /// The computation itself broke down (an arithmetic fault of the screen's model, a line with no
  /// finite value), rather than what was sought not existing (no resonance, no length).
  bool fault = false;
};

template <typename T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}            // NOLINT: a result converts implicitly
  Outcome(Failure failure) : value_(std::move(failure)) {}  // NOLINT: so does a failure
  bool ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<T>(value_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  /// The failure (only when !ok()).
  const Failure& failure() const { return std::get<Failure>(value_); }
  const std::string& reason() const { return failure().reason; }

 private:
  std::variant<T, Failure> value_;
};

}  // namespace strav
