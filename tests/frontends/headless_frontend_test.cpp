#include "frontends/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/console/test_keys.h"

namespace strav {
namespace {

std::vector<Key> taken(KeyQueue& queue) {
  std::vector<Key> keys;
  while (!queue.empty()) keys.push_back(queue.take());
  return keys;
}

TEST(HeadlessFrontend, PressesOneScriptKeyPerReadOfAnEmptyQueue) {
  HeadlessFrontend frontend(keysOf("abc"));
  KeyQueue queue;
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNo), std::nullopt);
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNo), std::nullopt);        // "a" is still queued
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), std::nullopt);  // likewise
  EXPECT_EQ(taken(queue), keysOf("a"));
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), std::nullopt);
  EXPECT_EQ(taken(queue), keysOf("b"));
  EXPECT_EQ(frontend.keysLeft(), 1u);
  EXPECT_EQ(frontend.delivered(), 2u);
}

TEST(HeadlessFrontend, WaitForANewPressPressesEvenWithKeysQueued) {
  HeadlessFrontend frontend(keysOf("ab"));
  KeyQueue queue;
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNo), std::nullopt);
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNewPress), std::nullopt);
  EXPECT_EQ(queue.pressCount(), 2u);
  EXPECT_EQ(taken(queue), keysOf("ab"));
}

TEST(HeadlessFrontend, UsedUpScriptEndsTheInputOnlyWhenTheProgramWaits) {
  HeadlessFrontend frontend(keysOf("a"));
  KeyQueue queue;
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNo), std::nullopt);
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNewPress), RunEnd::kInputEnded);
  // "a" is there to be read.
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), std::nullopt);
  queue.take();
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNo), std::nullopt);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), RunEnd::kInputEnded);
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kNewPress), RunEnd::kInputEnded);
}

TEST(HeadlessFrontend, TheScriptCanEndAsAUserWhoClosesTheWindowAndGrowsAfterwards) {
  HeadlessFrontend frontend;
  frontend.endScriptWith(RunEnd::kCloseRequested);
  KeyQueue queue;
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), RunEnd::kCloseRequested);
  frontend.typeText("x");
  EXPECT_EQ(frontend.deliverKeys(queue, KeyWait::kUntilKey), std::nullopt);
  EXPECT_EQ(taken(queue), keysOf("x"));
}

}  // namespace
}  // namespace strav
