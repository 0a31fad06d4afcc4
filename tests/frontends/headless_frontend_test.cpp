#include "frontends/headless/headless_frontend.h"

#include <gtest/gtest.h>

namespace strav {
namespace {

std::vector<KeyText> taken(KeyQueue& queue) {
  std::vector<KeyText> keys;
  while (!queue.empty()) keys.push_back(queue.take());
  return keys;
}

TEST(HeadlessFrontend, PressesOneScriptKeyPerReadOfAnEmptyQueue) {
  HeadlessFrontend frontend({"a", "b", "c"});
  KeyQueue queue;
  frontend.deliverKeys(queue, KeyWait::kNo);
  frontend.deliverKeys(queue, KeyWait::kNo);        // "a" is still queued: nothing pressed
  frontend.deliverKeys(queue, KeyWait::kUntilKey);  // likewise
  EXPECT_EQ(taken(queue), std::vector<KeyText>{"a"});
  frontend.deliverKeys(queue, KeyWait::kUntilKey);
  EXPECT_EQ(taken(queue), std::vector<KeyText>{"b"});
  EXPECT_EQ(frontend.keysLeft(), 1u);
}

TEST(HeadlessFrontend, WaitForANewPressPressesEvenWithKeysQueued) {
  HeadlessFrontend frontend({"a", "b"});
  KeyQueue queue;
  frontend.deliverKeys(queue, KeyWait::kNo);
  frontend.deliverKeys(queue, KeyWait::kNewPress);
  EXPECT_EQ(queue.pressCount(), 2u);
  EXPECT_EQ(taken(queue), (std::vector<KeyText>{"a", "b"}));
}

TEST(HeadlessFrontend, UsedUpScriptEndsTheInputOnlyWhenTheProgramWaits) {
  HeadlessFrontend frontend({"a"});
  KeyQueue queue;
  frontend.deliverKeys(queue, KeyWait::kNo);
  EXPECT_THROW(frontend.deliverKeys(queue, KeyWait::kNewPress), InputEnded);
  EXPECT_NO_THROW(frontend.deliverKeys(queue, KeyWait::kUntilKey));  // "a" is there to be read
  queue.take();
  EXPECT_NO_THROW(frontend.deliverKeys(queue, KeyWait::kNo));
  EXPECT_TRUE(queue.empty());
  EXPECT_THROW(frontend.deliverKeys(queue, KeyWait::kUntilKey), InputEnded);
  EXPECT_THROW(frontend.deliverKeys(queue, KeyWait::kNewPress), InputEnded);
}

}  // namespace
}  // namespace strav
