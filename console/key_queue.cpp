#include "console/frontend.h"

namespace strav {

void KeyQueue::press(Key key) {
  ++presses_;
  if (size_ == kCapacity) return;  // a full queue drops the new key, as a keyboard buffer does
  keys_[(head_ + size_) % kCapacity] = std::move(key);
  ++size_;
}

bool KeyQueue::empty() const { return size_ == 0; }

Key KeyQueue::take() {
  if (size_ == 0) return {};
  Key key = std::move(keys_[head_]);
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return key;
}

namespace scan {
std::uint8_t altLetter(char letter) {
  // Scan codes of the letter keys on the PC keyboard, a to z.
  static constexpr std::uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  return kLetters[letter - 'a'];
}
}  // namespace scan

}  // namespace strav
