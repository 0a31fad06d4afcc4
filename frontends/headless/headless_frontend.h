#pragma once
// The scripted front-end: no display; the keys come from a script. Each script key is pressed
// when the program next reads the keyboard with nothing queued (or waits for a new press), as a
// user who waits for each result. Once the script is used up, a read that would wait reports the
// end of the script (RunEnd::kInputEnded unless told otherwise); a poll simply finds no key.
// The headless run, the tests, the benchmarks and the fuzz targets all drive the console with it.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/frontend.h"

namespace strav {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend() = default;
  explicit HeadlessFrontend(std::vector<Key> script) : script_(std::move(script)) {}
  HeadlessFrontend(std::initializer_list<Key> script) : script_(script) {}

  /// Appends keys to the script.
  void type(Key key) { script_.push_back(key); }
  /// Appends the ordinary keys of the characters of `text`.
  void typeText(std::string_view text);
  /// How the script ends: as the keys running out (kInputEnded), or as a user who then closes the
  /// window (kCloseRequested) or stops the program by a signal (kStopSignalled).
  void endScriptWith(RunEnd end) { scriptEnd_ = end; }

  void present(const Page&) override { ++presents_; }
  void beep() override { ++beeps_; }
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override { ++restores_; }

  const std::vector<Key>& script() const { return script_; }
  std::size_t delivered() const { return next_; }
  std::size_t keysLeft() const { return script_.size() - next_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  int restores() const { return restores_; }

 private:
  std::vector<Key> script_;
  std::size_t next_ = 0;
  RunEnd scriptEnd_ = RunEnd::kInputEnded;
  int presents_ = 0;
  int beeps_ = 0;
  int restores_ = 0;
};

}  // namespace strav
