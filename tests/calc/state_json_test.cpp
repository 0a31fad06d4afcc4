#include "cli/state_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace strav {
namespace {

TEST(StateJson, EveryFieldUnderItsOwnName) {
  StubState s;
  setDefaultInputs(s);
  s.terminationKind = "c";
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
    const std::string text = jsonReal(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
  }
  EXPECT_EQ(jsonReal(144.0f), "144");
}

TEST(StateJson, TextsAreEscaped) {
  EXPECT_EQ(jsonString("c"), "\"c\"");
  EXPECT_EQ(jsonString(std::string("\0H", 2)), "\"\\u0000H\"");  // an extended key text
  EXPECT_EQ(jsonString("a\"b\\"), "\"a\\\"b\\\\\"");
  EXPECT_EQ(jsonString("\xe4"), "\"\\u00e4\"");
}

}  // namespace
}  // namespace strav
