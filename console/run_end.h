#pragma once
// The ends of a run, as values: what the keyboard reports instead of a key when the run is to end,
// carried out of key delivery, the line input and the command loop up to the run frame, which
// alone decides what each end does (save or not, the exit status). Faults are not ends: they
// travel as exceptions (base/fault.h).

#include <optional>
#include <utility>
#include <variant>

namespace strav {

enum class RunEnd {
  kExitCommand,     ///< F7 (or "A"): the settings saved, then the end
  kCloseRequested,  ///< the window's close: saved as by F7; a save that fails keeps the run
  kStopSignalled,   ///< SIGTERM, SIGHUP or SIGINT: saved if it can be, the end either way
  kInputEnded,      ///< no key will ever come again (a key script used up): the end, not saved
  kBreakAtPrompt,   ///< Ctrl+C typed at a prompt: the end, not saved
};

/// A result, or the end of the run that came instead of it.
template <typename T>
class [[nodiscard]] OrEnd {
 public:
  OrEnd(T value) : result_(std::move(value)) {}  // NOLINT: implicit, as a plain result reads
  OrEnd(RunEnd end) : result_(end) {}            // NOLINT

  bool ended() const { return std::holds_alternative<RunEnd>(result_); }
  RunEnd end() const { return std::get<RunEnd>(result_); }
  const T& value() const { return std::get<T>(result_); }
  /// The end, or none when there is a result.
  std::optional<RunEnd> endIfAny() const {
    return ended() ? std::optional<RunEnd>(end()) : std::nullopt;
  }

  friend bool operator==(const OrEnd& a, const T& b) { return !a.ended() && a.value() == b; }
  friend bool operator==(const OrEnd& a, RunEnd b) { return a.ended() && a.end() == b; }

 private:
  std::variant<T, RunEnd> result_;
};

}  // namespace strav
