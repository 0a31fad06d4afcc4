#include "analysis/state_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace strav {
namespace {

TEST(StateJson, EveryFieldUnderItsOwnName) {
  StubState s;
  setDefaultInputs(s);
  setTerminationKindText(s, "c");
  s.X1 = -1053.40380859375f;
  const std::string json = stubStateJson(s);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
  for (const char* name :
       {"Er",       "h",        "t",        "w1",   "w2",          "n",
        "l",        "f",        "C2",       "X2",   "L2",          "terminationKind",
        "enteredC", "enteredL", "enteredX", "mode", "fringingOn",  "tuningStep",
        "lastKey",  "enteredN", "C1",       "L1",   "X1",          "Zo",
        "eeff",     "vf",       "dl",       "Cf",   "lOverLambda", "fSaved",
        "fPrev",    "xPrev",    "fNext"}) {
    EXPECT_NE(json.find("\"" + std::string(name) + "\": "), std::string::npos) << name;
  }
  EXPECT_NE(json.find("\"h\": 1.60000002,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"n\": 8,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"X1\": -1053.40381,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"terminationKind\": \"c\""), std::string::npos) << json;
}

TEST(StateJson, NineDigitsGiveEveryFloatBack) {
  for (const float value : {1.6f, 1.0e-5f, -110524360.0f, 3.4028235e38f, 1.0e-45f, 0.1f}) {
    StubState s;
    s.fNext = value;
    const std::string json = stubStateJson(s);
    const std::size_t at = json.find("\"fNext\": ") + 9;
    EXPECT_EQ(std::strtof(json.c_str() + at, nullptr), value) << json.substr(at);
  }
}

TEST(StateJson, TextsAreEscaped) {
  struct Case {
    std::string key, json;
  } cases[] = {
      {std::string("\0H", 2), "\"\\u0000H\""},  // an extended key text
      {"a\"b\\", "\"a\\\"b\\\\\""},
      {"\xe4", "\"\\u00e4\""},  // a byte outside ASCII stays valid JSON
  };
  for (const Case& c : cases) {
    StubState s;
    s.lastKey = c.key;
    EXPECT_NE(stubStateJson(s).find("\"lastKey\": " + c.json + ","), std::string::npos) << c.json;
  }
}

}  // namespace
}  // namespace strav
