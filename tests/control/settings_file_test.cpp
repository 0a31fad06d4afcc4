#include "control/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/fault.h"

namespace strav {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Writer

TEST(FreeFormNumber, WritesSevenSignificantDigitsInTheShortestForm) {
  struct Case {
    float value;
    const char* written;
  };
  const Case cases[] = {
      {4.5f, "4.5"},
      {30.0f, "30"},
      {1.6f, "1.6"},
      {144.0f, "144"},
      {0.5f, ".5"},
      {-0.25f, "-.25"},
      {1.0e-5f, ".00001"},
      {1.0e-7f, ".0000001"},
      {1.0e-8f, "1E-08"},
      {1.0e7f, "1E+07"},
      {1.0e8f, "1E+08"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1234567.0f, "1234567"},
      {1000000.0f, "1000000"},
      {12345678.0f, "1.234568E+07"},
      {0.1234567f, ".1234567"},
      {0.01234567f, "1.234567E-02"},
      {1.5e-7f, "1.5E-07"},
      {-1.5e-8f, "-1.5E-08"},
      // Exactly halfway: the dropped 5 rounds up, not to even.
      {1.0078125f, "1.007813"},
      {10000005.0f, "1.000001E+07"},
      {-10000005.0f, "-1.000001E+07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::min(), "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(freeFormNumber(c.value), c.written) << c.value;
}

TEST(FreeFormNumber, RefusesAValueThatCannotBeReadBack) {
  EXPECT_THROW(freeFormNumber(std::numeric_limits<float>::infinity()), Fault);
  EXPECT_THROW(freeFormNumber(std::numeric_limits<float>::quiet_NaN()), Fault);
}

StubState defaultState() {
  StubState s;
  setDefaultInputs(s);
  return s;
}

TEST(SettingsLine, WritesTheTwelveItemsWithCrLf) {
  StubState s = defaultState();
  EXPECT_EQ(settingsLine(s), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");

  s.n = -3;
  s.C2 = 5.0f;
  s.X2 = -221.0485f;
  s.L2 = -0.25f;
  setTerminationKindText(s, "c");
  EXPECT_EQ(settingsLine(s), "4.5,1.6,30,1,3,-3,10,144,5,-221.0485,-.25,\"c\"\r\n");
}

// ---------------------------------------------------------------------------------------------
// Reader

/// A float in its shortest text that reads back as the same float.
std::string shortest(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

/// The twelve stored items of a state, for comparing whole reads in one go.
std::string storedItems(const StubState& s) {
  std::string items;
  for (const float real : {s.Er, s.h, s.t, s.w1, s.w2}) items += shortest(real) + " ";
  items += std::to_string(s.n) + " ";
  for (const float real : {s.l, s.f, s.C2, s.X2, s.L2}) items += shortest(real) + " ";
  return items + "[" + terminationKindText(s) + "]";
}

TEST(ReadSettingsText, AcceptsTheLenientForms) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* items;
  };
  const Case cases[] = {
      {"single line", "4.5,1.6,30,1,3,8,10,144,5,-221.0485,-.25,\"c\"\r\n",
       "4.5 1.6 30 1 3 8 10 144 5 -221.0485 -0.25 [c]"},
      {"one item per line",
       "4.5\r\n1.6\r\n30\r\n1\r\n3\r\n8\r\n10\r\n144\r\n0\r\n0\r\n0\r\n\"x\"\r\n",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [x]"},
      {"blanks around items", "  4.5 , 1.6\t,30 ,1,3,  8,10,144,0,0,0,  \"l\"  \r\n",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [l]"},
      {"line feed joins the next line", "4.5\n1.6,30,1,3,8,10,144,0,0,0,\"\",7,\"c\"\n",
       "4.51 30 1 3 8 10 144 0 0 0 0 [7]"},
      {"unquoted kind without its trailing blanks", "4.5,1.6,30,1,3,8,10,144,0,0,0,c  \r\n",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [c]"},
      {"unquoted kind ends at a comma", "4.5,1.6,30,1,3,8,10,144,0,0,0, l x,more",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [l x]"},
      {"blank kind in quotes", "4.5,1.6,30,1,3,8,10,144,0,0,0,\" \"\r\n",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [ ]"},
      {"comma inside quotes", "4.5,1.6,30,1,3,8,10,144,0,0,0,\"a,b\"",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [a,b]"},
      {"kind cut short by the end", "4.5,1.6,30,1,3,8,10,144,0,0,0,\"c",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [c]"},
      {"D and E exponents", "45D-1,1.6E0,3d1,1,3,8,1E1,1.44D+2,0,0,0,\"\"",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 []"},
      {"text after a number, and no number", "4.5mm,abc,30,1,3,x8,10,144,,0,0,\"\"",
       "4.5 0 30 1 3 0 10 144 0 0 0 []"},
      {"section count rounded to even", "4.5,1.6,30,1,3,2.5,10,144,0,0,0,\"\"",
       "4.5 1.6 30 1 3 2 10 144 0 0 0 []"},
      {"lowest section count", "4.5,1.6,30,1,3,-32768.5,10,144,0,0,0,\"\"",
       "4.5 1.6 30 1 3 -32768 10 144 0 0 0 []"},
      {"too small for single reads 0", "1E-60,1.6,30,1,3,8,10,144,0,0,0,\"\"",
       "0 1.6 30 1 3 8 10 144 0 0 0 []"},
      {"anything after the twelfth ignored",
       "4.5,1.6,30,1,3,8,10,144,0,0,0,\"c\",99999E99,junk\r\n",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [c]"},
      {"number cut short by the end", "4.5,1.6,30,1,3,8,10,144,0,0,0,c",
       "4.5 1.6 30 1 3 8 10 144 0 0 0 [c]"},
  };
  for (const Case& c : cases) {
    StubState s;
    readSettingsText(c.bytes, s);
    EXPECT_EQ(storedItems(s), c.items) << c.name;
  }
}

TEST(ReadSettingsText, TellsWhetherANumberItemWasDamaged) {
  const std::pair<const char*, bool> cases[] = {
      {"4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n", true},
      {"4.5\r\n1.6\r\n30\r\n1\r\n3\r\n8\r\n10\r\n144\r\n0\r\n0\r\n0\r\nc\r\n", true},
      {" 4.5 , 1.6,30,1,3,8,10,144,-.25,1E-08,0 , \"\" junk", true},
      {"4.5,1.6,30,1,3,8,10,144,0,0,0,\"c\",abc,def", true},  // after the twelfth: ignored
      {"4.5,1.6,30,1,3,2.5,10,144,0,0,0,\"\"", true},          // a count rounded: a number
      {"4.5,abc,30,1,3,8,10,144,0,0,0,\"\"", false},
      {"4.5,1.6mm,30,1,3,8,10,144,0,0,0,\"\"", false},
      {"4.5,,30,1,3,8,10,144,0,0,0,\"\"", false},
      {"4.5,1.6,30,1,3,8x,10,144,0,0,0,\"\"", false},
      {"a,b,c,d,e,f,g,h,i,j,k,l", false},
  };
  for (const auto& [bytes, clean] : cases) {
    StubState s;
    EXPECT_EQ(readSettingsText(bytes, s), clean) << bytes;
  }
}

TEST(ReadSettingsText, ItemsHoldAtMost255Characters) {
  const std::string kind(300, 'k');
  StubState s;
  readSettingsText("4.5,1.6,30,1,3,8,10,144,0,0,0,\"" + kind + "\"", s);
  EXPECT_EQ(terminationKindText(s), std::string(255, 'k'));

  // A longer number item ends after 255 characters; the rest begins the next item.
  StubState t;
  readSettingsText(std::string(255, '0') + "2,1.6,30,1,3,8,10,144,0,0,0", t);
  EXPECT_EQ(t.Er, 0.0f);
  EXPECT_EQ(t.h, 2.0f);
  EXPECT_EQ(t.L2, 0.0f);
  EXPECT_EQ(terminationKindText(t), "0");
}

TEST(ReadSettingsText, AFaultKeepsTheItemsReadBeforeIt) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* message;
    const char* items;  // the state afterwards; it started as all 7s with kind "q"
  };
  const Case cases[] = {
      {"empty file", "", fault_text::kInputPastEnd, "7 7 7 7 7 7 7 7 7 7 7 [q]"},
      {"blanks only", "  \n  ", fault_text::kInputPastEnd, "7 7 7 7 7 7 7 7 7 7 7 [q]"},
      {"five items", "1,2,3,4,5\r\n", fault_text::kInputPastEnd, "1 2 3 4 5 7 7 7 7 7 7 [q]"},
      {"eleven items", "4.5,1.6,30,1,3,8,10,144,5,-221,-.25\r\n", fault_text::kInputPastEnd,
       "4.5 1.6 30 1 3 8 10 144 5 -221 -0.25 [q]"},
      {"real beyond single range", "1,2,1E39,4", fault_text::kOverflow,
       "1 2 7 7 7 7 7 7 7 7 7 [q]"},
      {"section count beyond 16 bits", "1,2,3,4,5,32768,7", fault_text::kOverflow,
       "1 2 3 4 5 7 7 7 7 7 7 [q]"},
      {"section count rounding beyond", "1,2,3,4,5,32767.5", fault_text::kOverflow,
       "1 2 3 4 5 7 7 7 7 7 7 [q]"},
  };
  for (const Case& c : cases) {
    StubState s;
    s.Er = s.h = s.t = s.w1 = s.w2 = s.l = s.f = s.C2 = s.X2 = s.L2 = 7.0f;
    s.n = 7;
    setTerminationKindText(s, "q");
    try {
      readSettingsText(c.bytes, s);
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const Fault& fault) {
      EXPECT_STREQ(fault.what(), c.message) << c.name;
    }
    EXPECT_EQ(storedItems(s), c.items) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Writer and reader together

float readBack(float value) {
  StubState s;
  readSettingsText(freeFormNumber(value) + ",0,0,0,0,0,0,0,0,0,0,\"\"", s);
  return s.Er;
}

TEST(SettingsRoundTrip, AWrittenStateReadsBackTheSame) {
  StubState written = defaultState();
  written.f = 1.0e-5f;  // as a zero guard leaves it
  written.l = -0.25f;
  written.w1 = 0.5f;
  written.n = -32768;
  written.C2 = 1.0e-8f;
  written.X2 = 3.0e38f;
  written.L2 = 123.4567f;
  setTerminationKindText(written, "l");
  StubState read;
  readSettingsText(settingsLine(written), read);
  EXPECT_EQ(storedItems(read), storedItems(written));
}

TEST(SettingsRoundTrip, SevenDigitValuesSurviveAndOthersBecomeTheNearestSevenDigitValue) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> mantissa(1000000, 9999999);
  std::uniform_int_distribution<int> exponent(-44, 38);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    // A value of 7 significant digits comes back as the very same float.
    char decimal[32];
    std::snprintf(decimal, sizeof decimal, "%s%dE%d", i % 2 ? "-" : "", mantissa(random),
                  exponent(random) - 6);
    const float seven = std::strtof(decimal, nullptr);
    if (std::isfinite(seven) && seven != 0.0f) {
      EXPECT_EQ(readBack(seven), seven) << decimal << " written " << freeFormNumber(seven);
    }

    // Any other float comes back as the float nearest its 7-digit rounding. printf rounds an exact
    // halfway case to even; nudging the magnitude up by one double ulp makes it round up, and is
    // far too small to cross any other rounding boundary of a float.
    const std::uint32_t pattern = bits(random);
    float any;
    std::memcpy(&any, &pattern, sizeof any);
    if (!std::isfinite(any)) continue;
    const double magnitude = std::fabs(static_cast<double>(any));
    char nearest[32];
    std::snprintf(nearest, sizeof nearest, "%s%.6e", any < 0 ? "-" : "",
                  std::nextafter(magnitude, HUGE_VAL));
    EXPECT_EQ(readBack(any), std::strtof(nearest, nullptr))
        << nearest << " written " << freeFormNumber(any);
  }
}

// ---------------------------------------------------------------------------------------------
// The file on disk

/// Runs a test inside a fresh empty folder, the settings file's home.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/strav-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  static std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// Every name in the folder, to see that no temporary file is left behind.
  std::string folderNames() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names += entry.path().filename().string() + " ";
    }
    return names;
  }
  static std::string saveFailure(const StubState& s) {
    try {
      saveSettings(s);
    } catch (const Fault& fault) {
      return fault.what();
    }
    return "no fault";
  }

  fs::path folder_;
  fs::path previous_;
};

TEST_F(SettingsFolder, AMissingFileIsNotFound) {
  StubState s = defaultState();
  try {
    loadSettings(s);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), fault_text::kFileNotFound);
  }
  EXPECT_EQ(storedItems(s), storedItems(defaultState()));
}

TEST_F(SettingsFolder, SaveReplacesTheFileAndLoadReadsItBack) {
  writeFile(kSettingsFileName, "2.2,   .8,35,1.5,1.5,1,20,433,5,-7,3,   \"c\"    \r\n\r\n");
  ::chmod(kSettingsFileName, 0640);
  StubState written = defaultState();
  written.C2 = 5.0f;
  setTerminationKindText(written, "c");
  saveSettings(written);

  EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(written));
  EXPECT_EQ(fs::status(kSettingsFileName).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folderNames(), "strav1.dat ");

  StubState read;
  loadSettings(read);
  EXPECT_EQ(storedItems(read), storedItems(written));
}

TEST_F(SettingsFolder, AFolderInTheWayIsAnAccessError) {
  fs::create_directory(kSettingsFileName);
  EXPECT_EQ(saveFailure(defaultState()), fault_text::kPathFileAccess);
  EXPECT_TRUE(fs::is_directory(kSettingsFileName));
  EXPECT_EQ(folderNames(), "strav1.dat ");

  StubState s;
  try {
    loadSettings(s);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), fault_text::kPathFileAccess);
  }
}

TEST_F(SettingsFolder, AReadOnlyFileIsLeftAsItWasForEveryUser) {
  // The mode is the user's way of keeping the file: the superuser, whom it does not bind, keeps
  // it too.
  const std::string old = "1,2,3,4,5,6,7,8,9,10,11,\"x\"\r\n";
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    writeFile(kSettingsFileName, old);
    ::chmod(kSettingsFileName, mode);
    EXPECT_EQ(saveFailure(defaultState()), fault_text::kPermissionDenied);
    EXPECT_EQ(fileBytes(kSettingsFileName), old);
    EXPECT_EQ(folderNames(), "strav1.dat ");
    ::chmod(kSettingsFileName, 0644);
  }
}

TEST_F(SettingsFolder, AReadOnlyFolderIsLeftAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "a folder's permissions do not bind the superuser";
  const std::string old = "1,2,3,4,5,6,7,8,9,10,11,\"x\"\r\n";
  writeFile(kSettingsFileName, old);
  ::chmod(folder_.c_str(), 0555);
  EXPECT_EQ(saveFailure(defaultState()), fault_text::kPermissionDenied);
  EXPECT_EQ(fileBytes(kSettingsFileName), old);
  EXPECT_EQ(folderNames(), "strav1.dat ");
}

TEST_F(SettingsFolder, TheNewFileHasPermissionBitsItsOwnerCanUse) {
  // The old file's bits without setuid, setgid and sticky, and always the owner's read and write;
  // with no old file, those of a new file (0666 less the umask), the owner's kept.
  struct Case {
    const char* name;
    std::optional<mode_t> old;
    mode_t umask;
    mode_t mode;
  };
  const Case cases[] = {
      {"0600 stays", 0600, 022, 0600},
      {"0640 stays", 0640, 077, 0640},
      {"0664 stays", 0664, 022, 0664},
      {"write-only becomes readable", 0200, 022, 0600},
      {"setuid dropped", 04755, 022, 0755},
      {"setgid dropped", 02775, 022, 0775},
      {"sticky dropped", 01666, 022, 0666},
      {"a new file, umask 022", std::nullopt, 022, 0644},
      {"a new file, umask 077", std::nullopt, 077, 0600},
      {"a new file, umask 0277", std::nullopt, 0277, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kSettingsFileName);
    fs::remove(kSettingsBackupName);
    if (c.old) {
      writeFile(kSettingsFileName, "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n");
      ASSERT_EQ(::chmod(kSettingsFileName, *c.old), 0);
    }
    const mode_t previousMask = ::umask(c.umask);
    const std::string failure = saveFailure(defaultState());
    ::umask(previousMask);
    EXPECT_EQ(failure, "no fault");
    struct stat written {};
    ASSERT_EQ(::lstat(kSettingsFileName, &written), 0);
    EXPECT_EQ(written.st_mode & 07777, c.mode) << std::oct << (written.st_mode & 07777);
    EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(defaultState()));
  }
}

TEST_F(SettingsFolder, ALinkIsNotReplacedByAFile) {
  // A link's target would stop receiving the settings: the save says so and changes nothing.
  const std::string targetLine = "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n";
  writeFile("target.dat", targetLine);
  ::chmod("target.dat", 04755);  // a setuid target is not copied into a new file either
  fs::create_symlink("target.dat", kSettingsFileName);
  StubState read;
  loadSettings(read);  // read through the link
  EXPECT_EQ(read.Er, 2.2f);
  EXPECT_EQ(saveFailure(defaultState()), fault_text::kSettingsFileIsLink);
  EXPECT_TRUE(fs::is_symlink(kSettingsFileName));
  EXPECT_EQ(fileBytes("target.dat"), targetLine);
  EXPECT_EQ(folderNames().size(), std::string("strav1.dat target.dat ").size()) << folderNames();
}

TEST_F(SettingsFolder, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
  const std::string old = "1,2,3,4,5,6,7,8,9,10,11,\"x\"\r\n";
  writeFile(kSettingsFileName, old);
  // A file size limit below the line's length stops the write part way, as a full disk would.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string failure = saveFailure(defaultState());
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousSignal);

  EXPECT_EQ(failure, fault_text::kDiskFull);
  EXPECT_EQ(fileBytes(kSettingsFileName), old);
  EXPECT_EQ(folderNames(), "strav1.dat ");
}

TEST_F(SettingsFolder, AFileThatCouldNotBeReadIsKeptBeforeTheFirstSaveOverIt) {
  const char* const unreadable[] = {
      "4.5,1.6,30\r\n",                              // too short
      "4.5,1.6,30,1,3,99999,10,144,0,0,0,\"\"\r\n",  // a section count out of range
      "4.5,1.6,1E39,1,3,8,10,144,0,0,0,\"\"\r\n",   // a real out of range
      "\x89PNG\r\n\x1a\ngarbage",                     // garbage: too few items
      "4.5,1.6,30,1,3,eight,10,144,0,0,0,\"\"\r\n",  // garbage in a number item
      // Read cleanly, but the first pass faults on them.
      "4.5,1.6,30,1,3,0,10,144,0,0,0,\"\"\r\n",                 // no section
      "4.5,1.6,30,0,3,8,10,144,0,0,0,\"\"\r\n",                 // a width of 0
      "-1,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n",                  // a negative Er
      "4.5,1.6,1E+30,1,3,8,10,144,0,0,0,\"\"\r\n",              // t = 1e30
      "9.66,1.6,30,1,3,8,25,144,1.401298E-45,0,0,\"c\"\r\n",    // a termination that overflows
  };
  // More than the file can hold, however well it reads.
  const std::string oversized =
      std::string(kSettingsFileLimit, ' ') + "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n";
  std::vector<std::string> files(std::begin(unreadable), std::end(unreadable));
  files.push_back(oversized);
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 60));
    writeFile(kSettingsFileName, bytes);
    writeFile(kSettingsBackupName, "an older backup");
    SettingsFile file;
    StubState s = defaultState();
    try {
      file.load(s);
    } catch (const Fault&) {
    }
    StubState first = defaultState();
    file.save(first);
    EXPECT_EQ(fileBytes(kSettingsBackupName), bytes);
    EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(first));
    // Later saves of the run replace only the settings: the backup keeps the user's file.
    StubState later = defaultState();
    later.l = 12.5f;
    file.save(later);
    EXPECT_EQ(fileBytes(kSettingsBackupName), bytes);
    EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(later));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << folderNames();
  }
}

TEST_F(SettingsFolder, AFileThatWasReadOrNoneAtAllIsNotBackedUp) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "a file that reads" : "no file");
    fs::remove(kSettingsFileName);
    fs::remove(kSettingsBackupName);
    if (present) writeFile(kSettingsFileName, "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n");
    SettingsFile file;
    StubState s = defaultState();
    try {
      file.load(s);
    } catch (const Fault& fault) {
      EXPECT_FALSE(present) << fault.what();
      EXPECT_STREQ(fault.what(), fault_text::kFileNotFound);
    }
    file.save(s);
    EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(s));
    EXPECT_EQ(folderNames(), "strav1.dat ") << present;
  }
}

TEST_F(SettingsFolder, ABackupThatCannotBeMadeFailsTheSaveAndKeepsTheFile) {
  const std::string damaged = "4.5,1.6\r\n";
  writeFile(kSettingsFileName, damaged);
  fs::create_directory(kSettingsBackupName);
  writeFile(fs::path(kSettingsBackupName) / "in the way", "");
  SettingsFile file;
  StubState s = defaultState();
  EXPECT_THROW(file.load(s), Fault);
  try {
    file.save(defaultState());
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), fault_text::kPathFileAccess);
  }
  EXPECT_EQ(fileBytes(kSettingsFileName), damaged);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
      << folderNames();
  // Once the way is clear, the next save keeps the file first.
  fs::remove_all(kSettingsBackupName);
  file.save(defaultState());
  EXPECT_EQ(fileBytes(kSettingsBackupName), damaged);
  EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(defaultState()));
}

TEST_F(SettingsFolder, TwoCopiesOverADamagedFileKeepTheOriginalAsTheBackup) {
  const std::string damaged = "4.5,1.6,30,1,3,0,10,144,0,0,0,\"\"\r\n";
  writeFile(kSettingsFileName, damaged);
  SettingsFile first, second;
  StubState s = defaultState();
  first.load(s);
  second.load(s);
  StubState firstSaves = defaultState(), secondSaves = defaultState();
  firstSaves.l = 12.0f;
  secondSaves.l = 14.0f;
  first.save(firstSaves);
  EXPECT_EQ(fileBytes(kSettingsBackupName), damaged);
  // The second copy finds the first one's file in place of the one it read: that file is sound,
  // and it is replaced with no backup.
  second.save(secondSaves);
  EXPECT_EQ(fileBytes(kSettingsBackupName), damaged);
  EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(secondSaves));
  EXPECT_EQ(folderNames().size(), std::string("strav1.dat strav1.dat.bak ").size()) << folderNames();

  // A damaged file put there meanwhile is kept, though the file read at the start was sound.
  SettingsFile third;
  third.load(s);
  const std::string damagedLater = "4.5,1.6,30\r\n";
  writeFile(kSettingsFileName, damagedLater);
  third.save(firstSaves);
  EXPECT_EQ(fileBytes(kSettingsBackupName), damagedLater);
  EXPECT_EQ(fileBytes(kSettingsFileName), settingsLine(firstSaves));
}

TEST_F(SettingsFolder, ASaveNeverWritesValuesThatWouldFaultAtTheNextStart) {
  // The values a session could reach and work with, whose next start overflows: a termination of
  // the smallest capacitance. The old file stays as it was.
  const std::string old = "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n";
  writeFile(kSettingsFileName, old);
  StubState s = defaultState();
  s.Er = 9.66f;
  s.l = 25.0f;
  s.C2 = 1.401298e-45f;
  setTerminationKindText(s, "c");
  EXPECT_EQ(saveFailure(s), fault_text::kValuesFaultAtStart);
  EXPECT_EQ(fileBytes(kSettingsFileName), old);
  EXPECT_EQ(folderNames(), "strav1.dat ");
  // The line as written is what counts: l = 10.170004 is written 10.17, and saved.
  s = defaultState();
  s.l = 10.170004f;
  EXPECT_EQ(saveFailure(s), "no fault");
  EXPECT_EQ(fileBytes(kSettingsFileName), "4.5,1.6,30,1,3,8,10.17,144,0,0,0,\"\"\r\n");
}

TEST(FileFailureText, NamesTheReason) {
  EXPECT_EQ(fileFailureText(EACCES), fault_text::kPermissionDenied);
  EXPECT_EQ(fileFailureText(EROFS), fault_text::kPermissionDenied);
  EXPECT_EQ(fileFailureText(ENOSPC), fault_text::kDiskFull);
  EXPECT_EQ(fileFailureText(EDQUOT), fault_text::kDiskFull);
  EXPECT_EQ(fileFailureText(EISDIR), fault_text::kPathFileAccess);
  EXPECT_EQ(fileFailureText(EIO), fault_text::kPathFileAccess);
}

}  // namespace
}  // namespace strav
