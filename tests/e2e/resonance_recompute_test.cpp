// Recomputing in resonance mode with nothing changed, for a stub whose resonance lies near the
// working frequency.

#include <gtest/gtest.h>

#include "strav_run.h"

namespace strav::e2e {
namespace {

// An open quarter-wave stub on FR4 for 1296 MHz (Er 4.4, t 35 um, w 3 mm, n 1, l 31 mm, 0 pF with
// fringing) resonates at about 1299.6 MHz. Each recompute in resonance mode searches again from
// the user's f with the previous point of the last search; when that search converged on its
// second walk, its previous point is (f, X at f), and the next recompute with unchanged inputs
// (Enter, Del, F1 then Esc, Ctrl+U then a key) walks that very point again. It must find the
// resonance again and keep the user's inputs, on the screen and in the file.
TEST(ResonanceRecompute, EnterTwiceKeepsTheInputsOfAStubResonatingNearF) {
  StravFolder folder;
  const std::string design =
      "e4.4<Enter>t35<Enter>n1<Enter>13<Enter>l31<Enter>f1296<Enter>oc0<Enter>c<Tab>";
  const std::vector<At> kept = {{5, 4, "   Er :      4.40 "},
                                {9, 30, "   f  :   1296.00 MHz"},
                                {11, 4, "   l  :     31.00 mm  "},
                                {11, 30, "   n  :         1 "}};
  // The first search (from 2 MHz) and one recompute are fine.
  ASSERT_EQ(folder.headless(design + "<Enter>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), kept));
  EXPECT_TRUE(shows(folder.screen(), {{22, 4, "*         1299."}}));
  // The second recompute must not lose the user's inputs, on the screen or in the file.
  ASSERT_EQ(folder.headless(design + "<Enter><Enter><Del><Enter><F7>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), kept));
  EXPECT_TRUE(shows(folder.screen(), {{22, 4, "*         1299."}}));
  const std::string saved = StravFolder::readFile(folder.work() / "strav1.dat");
  EXPECT_EQ(saved.substr(0, 25), "4.4,1.6,35,3,3,1,31,1296,");
}

}  // namespace
}  // namespace strav::e2e
