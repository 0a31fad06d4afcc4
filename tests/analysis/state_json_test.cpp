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
  EXPECT_NE(json.find("\"h\": 1.6,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"n\": 8,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"X1\": -1053.4038,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"terminationKind\": \"c\""), std::string::npos) << json;
}

TEST(StateJson, ShortestDecimalsGiveEveryFloatBack) {
  for (const float value : {1.6f, 1.0e-5f, -110524360.0f, 3.4028235e38f, 1.0e-45f, 0.1f}) {
    StubState s;
    s.fNext = value;
    const std::string json = stubStateJson(s);
    const std::size_t at = json.find("\"fNext\": ") + 9;
    EXPECT_EQ(std::strtof(json.c_str() + at, nullptr), value) << json.substr(at);
  }
}

TEST(StateJson, TextsAreEscaped) {
  struct KeyCase {
    Key key;
    std::string json;
  } keyCases[] = {
      {Key::extended('H'), "\"\\u0000H\""},  // an extended key: character 0 and its scan code
      {Key::character('"'), "\"\\\"\""},
      {Key::character(0xe4), "\"\\u00e4\""},  // a byte outside ASCII stays valid JSON
      {Key(), "\"\""},
  };
  for (const KeyCase& c : keyCases) {
    StubState s;
    s.lastKey = c.key;
    EXPECT_NE(stubStateJson(s).find("\"lastKey\": " + c.json + ","), std::string::npos) << c.json;
  }
  struct TextCase {
    std::string text, json;
  } textCases[] = {
      {"a\"b\\", "\"a\\\"b\\\\\""},
      {"\xe4", "\"\\u00e4\""},
  };
  for (const TextCase& c : textCases) {
    StubState s;
    setTerminationKindText(s, c.text);
    EXPECT_NE(stubStateJson(s).find("\"terminationKind\": " + c.json + ","), std::string::npos)
        << c.json;
  }
}

}  // namespace
}  // namespace strav
