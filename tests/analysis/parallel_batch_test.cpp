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
std::string rowBits(const SweepPoint& row) {
  return std::to_string(std::bit_cast<std::uint32_t>(row.f)) + " " +
         std::to_string(std::bit_cast<std::uint32_t>(row.X1)) + " " +
         std::to_string(std::bit_cast<std::uint32_t>(row.C1)) + " " +
         std::to_string(std::bit_cast<std::uint32_t>(row.L1)) + " " + row.fault;
}

TEST(ParallelSweep, RowsAreTheSameBitsOnAnyNumberOfThreadsFaultsIncluded) {
  // A huge inductor: at 0 MHz the conversion divides by zero, from about 1700 MHz on its
  // reactance overflows, and between the pass goes through: three kinds of row, unevenly costly.
  StubState inputs;
  setDefaultInputs(inputs);
  inputs.n = 3000;
  inputs.terminationKind = TerminationKind::kL;
  inputs.enteredL = 3e37f;
  const std::vector<float> frequencies = sweepFrequencies({0, 3000, 97, false});
  const std::vector<SweepPoint> one = runSweep(inputs, frequencies, 1);
  int faults = 0, passes = 0;
  for (const SweepPoint& row : one) (row.ok() ? passes : faults) += 1;
  ASSERT_GT(faults, 10);
  ASSERT_GT(passes, 10);
  for (const int jobs : {2, 5, 0}) {
    const std::vector<SweepPoint> many = runSweep(inputs, frequencies, jobs);
    ASSERT_EQ(many.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i)
      EXPECT_EQ(rowBits(many[i]), rowBits(one[i])) << "jobs " << jobs << ", row " << i;
    EXPECT_EQ(sweepCsv(many), sweepCsv(one));
  }
}

TEST(ParallelSolve, TheSolutionAndItsStepsAreTheSameOnAnyNumberOfThreads) {
  StubState open;
  setDefaultInputs(open);
  open.terminationKind = TerminationKind::kC;
  open.enteredC = 0;
  open.fringingOn = 1;
  open.n = 600;
  StubState noSections = open;
  noSections.n = -1;  // X1 is X2 at every length: the scan runs to its end without a rise
  const struct {
    StubState inputs;
    LengthTarget target;
  } cases[] = {{open, {LengthGoal::kResonance, 3000}},
               {open, {LengthGoal::kReactance, 25}},
               {open, {LengthGoal::kCapacitance, -3}},
               {noSections, {LengthGoal::kReactance, 5}}};
  for (const auto& c : cases) {
    std::string alone;
    try {
      const LengthSolution s = solveLength(c.inputs, c.target, 1);
      alone = std::to_string(std::bit_cast<std::uint32_t>(s.l)) + " " +
              std::to_string(std::bit_cast<std::uint32_t>(s.reached)) + " " +
              std::to_string(s.steps);
    } catch (const NoLengthFound& e) {
      alone = e.what();
    }
    for (const int jobs : {3, 0}) {
      std::string shared;
      try {
        const LengthSolution s = solveLength(c.inputs, c.target, jobs);
        shared = std::to_string(std::bit_cast<std::uint32_t>(s.l)) + " " +
                 std::to_string(std::bit_cast<std::uint32_t>(s.reached)) + " " +
                 std::to_string(s.steps);
      } catch (const NoLengthFound& e) {
        shared = e.what();
      }
      EXPECT_EQ(shared, alone) << "target " << c.target.value << ", jobs " << jobs;
    }
  }
}

}  // namespace
}  // namespace strav
