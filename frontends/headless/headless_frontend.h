#pragma once
// The headless front-end: no display; the keys come from a key script. Each script key is pressed
// when the program next reads the keyboard with nothing queued (or waits for a new press), as a
// user who waits for each result. Once the script is used up, a read that would wait throws
// InputEnded; a poll simply finds no key.

#include <cstddef>
#include <utility>
#include <vector>

#include "console/frontend.h"

namespace strav {

class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(std::vector<KeyText> script) : script_(std::move(script)) {}

  void present(const Page&) override { ++presents_; }
  void beep() override { ++beeps_; }
  void deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override { ++restores_; }

  std::size_t keysLeft() const { return script_.size() - next_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  int restores() const { return restores_; }

 private:
  std::vector<KeyText> script_;
  std::size_t next_ = 0;
  int presents_ = 0;
  int beeps_ = 0;
  int restores_ = 0;
};

}  // namespace strav
