// The batch work on threads: every piece done once, the first failure reported, and the sweep's
// rows and the solver's answer the same bits on any number of threads.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/solve_length.h"
#include "analysis/sweep.h"

namespace strav {
namespace {

using std::chrono::milliseconds;

TEST(ParallelFor, DoesEveryPieceOnceOnSeveralThreadsWhenThePiecesAreWorthIt) {
  for (const int jobs : {1, 2, 4, 0}) {
    std::vector<std::atomic<int>> done(60);
    std::mutex lock;
    std::set<std::thread::id> threads;
    parallelFor(done.size(), jobs, [&](std::size_t i) {
      std::this_thread::sleep_for(milliseconds(1));
      done[i].fetch_add(1);
      const std::lock_guard<std::mutex> hold(lock);
      threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i].load(), 1) << i;
    const std::size_t wanted = jobs == 0 ? static_cast<std::size_t>(availableCores()) : jobs;
    EXPECT_LE(threads.size(), wanted);
    if (wanted > 1) {
      EXPECT_GT(threads.size(), 1u) << "jobs " << jobs;
    }
    EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "the caller works too";
  }
  parallelFor(0, 4, [](std::size_t) { FAIL() << "no piece in an empty batch"; });
}

/// Holds a piece past `last` until the batch's end has come down to `last` + 1 (or a while has
/// passed), so that what ran past the end does not depend on how the threads were scheduled:
/// each thread can have taken at most one such piece before the end came down.
void holdUntilEnded(const std::atomic<std::size_t>& end, std::size_t i, std::size_t last) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (i > last && end.load() > last + 1 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
}

TEST(ParallelFor, RethrowsTheFailureOfTheLowestIndexAndStartsNoPieceAfterIt) {
  constexpr int kJobs = 4;
  std::atomic<std::size_t> end{200};
  std::atomic<int> pastTheFailure{0};
  try {
    parallelFor(
        200, kJobs,
        [&](std::size_t i) {
          std::this_thread::sleep_for(milliseconds(1));
          if (i == 9) throw std::runtime_error("piece 9");
          holdUntilEnded(end, i, 9);
          if (i > 9) pastTheFailure.fetch_add(1);
          if (i == 10) throw std::runtime_error("piece 10");
        },
        &end);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "piece 9");
  }
  EXPECT_EQ(end.load(), 9u);
  EXPECT_LE(pastTheFailure.load(), kJobs - 1);
}

TEST(ParallelFor, StopsTakingPiecesAtAnEndTheWorkLowers) {
  constexpr int kJobs = 4;
  std::atomic<std::size_t> end{1000};
  std::vector<std::atomic<int>> done(1000);
  parallelFor(
      done.size(), kJobs,
      [&](std::size_t i) {
        std::this_thread::sleep_for(milliseconds(1));
        if (i == 30) lowerEnd(end, 31);
        holdUntilEnded(end, i, 30);
        done[i].store(1);
      },
      &end);
  EXPECT_EQ(end.load(), 31u);
  for (std::size_t i = 0; i < 31; ++i) EXPECT_EQ(done[i].load(), 1) << i;
  int beyond = 0;
  for (std::size_t i = 31; i < done.size(); ++i) beyond += done[i].load();
  EXPECT_LE(beyond, kJobs - 1) << "pieces past the end";
}

/// Bits of a row, so that equal rows mean equal output.
std::string rowBits(const SweepRow& row) {
  std::string bits = std::to_string(std::bit_cast<std::uint64_t>(row.f_MHz)) + " " + row.failure;
  if (row.view)
    for (const double v : {row.view->X1_ohm, row.view->C1_pF, row.view->L1_nH, row.view->R1_ohm})
      bits += " " + std::to_string(std::bit_cast<std::uint64_t>(v));
  return bits;
}

TEST(ParallelSweep, RowsAreTheSameBitsOnAnyNumberOfThreadsFaultsIncluded) {
  // A huge inductor: from about 1700 MHz on its reactance overflows the screen's singles, below
  // the pass goes through: two kinds of row, unevenly costly.
  StubSpec inputs;
  inputs.n = 3000;
  inputs.end = {EndKind::inductance, 3e37};
  for (const char* model : {"h75", "hjkj"}) {
    const auto engine = findLineModel(model)->engine(inputs);
    SweepRange range;
    range.first_MHz = 1;
    range.last_MHz = 3000;
    range.count = 97;
    const std::vector<double> frequencies = *sweepFrequencies(range, engine->precision());
    const Sweep one = runSweep(*engine, frequencies, 1);
    int faults = 0, passes = 0;
    for (const SweepRow& row : one.rows) (row.ok() ? passes : faults) += 1;
    if (std::string(model) == "h75") {
      ASSERT_GT(faults, 10);
    }
    ASSERT_GT(passes, 10);
    for (const int jobs : {2, 5, 0}) {
      const Sweep many = runSweep(*engine, frequencies, jobs);
      ASSERT_EQ(many.rows.size(), one.rows.size());
      for (std::size_t i = 0; i < one.rows.size(); ++i)
        EXPECT_EQ(rowBits(many.rows[i]), rowBits(one.rows[i]))
            << model << " jobs " << jobs << ", row " << i;
    }
  }
}

TEST(ParallelSolve, TheSolutionAndItsStepsAreTheSameOnAnyNumberOfThreads) {
  StubSpec open;
  open.end = {EndKind::capacitance, 0};
  open.fringing = true;
  open.n = 600;
  StubSpec shorted = open;
  shorted.end = {EndKind::shorted, 0};  // no series resonance: the solve ends in a failure
  const struct {
    StubSpec inputs;
    LengthTarget target;
  } cases[] = {{open, {LengthGoal::kResonance, 3000, {}}},
               {open, {LengthGoal::kReactance, 25, {}}},
               {open, {LengthGoal::kCapacitance, -3, {}}},
               {shorted, {LengthGoal::kResonance, 3000, {}}}};
  const auto text = [](const Outcome<LengthSolution>& s) {
    if (!s) return s.reason();
    return std::to_string(std::bit_cast<std::uint64_t>(s->l_mm)) + " " +
           std::to_string(std::bit_cast<std::uint64_t>(s->reached)) + " " +
           std::to_string(s->steps);
  };
  for (const char* model : {"h75", "hjkj"}) {
    for (const auto& c : cases) {
      const auto engine = findLineModel(model)->engine(c.inputs);
      const std::string alone = text(solveLength(*engine, c.target, 1));
      for (const int jobs : {3, 0})
        EXPECT_EQ(text(solveLength(*engine, c.target, jobs)), alone)
            << model << " target " << c.target.value << ", jobs " << jobs;
    }
  }
}

}  // namespace
}  // namespace strav
