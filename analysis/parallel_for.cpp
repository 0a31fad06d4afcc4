#include "analysis/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace strav {
namespace {

using Clock = std::chrono::steady_clock;

// Work a thread must have in front of it to be worth starting. Starting and joining one costs some
// tens of microseconds, but on a busy machine a new thread may wait a scheduler tick or more for a
// processor: below a millisecond of work a helper costs more than it brings.
constexpr auto kWorthOfAThread = std::chrono::milliseconds(1);
// How long the calling thread works alone to learn what a piece costs.
constexpr auto kTrialTime = std::chrono::microseconds(100);

}  // namespace

int availableCores() {
#if defined(__EMSCRIPTEN__)
  // The web build has no threads (and no processor affinity): it works on one.
  return 1;
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
}

void lowerEnd(std::atomic<std::size_t>& end, std::size_t bound) {
  std::size_t current = end.load();
  while (bound < current && !end.compare_exchange_weak(current, bound)) {
  }
}

void parallelFor(std::size_t count, int jobs, const std::function<void(std::size_t)>& work,
                 std::atomic<std::size_t>* end) {
  if (jobs <= 0) jobs = availableCores();
  std::atomic<std::size_t> ownEnd{count};
  std::atomic<std::size_t>& bound = end != nullptr ? *end : ownEnd;
  lowerEnd(bound, count);
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  std::size_t failedIndex = count;

  // Takes and does pieces until none is left below the bound; false when one threw.
  auto takeOne = [&]() -> bool {
    const std::size_t i = next.fetch_add(1);
    if (i >= bound.load()) return false;
    try {
      work(i);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failureLock);
      if (i < failedIndex) {
        failedIndex = i;
        failure = std::current_exception();
      }
      lowerEnd(bound, i);
      return false;
    }
    return true;
  };
  auto drain = [&] {
    while (takeOne()) {
    }
  };

  // The calling thread starts alone; what its first pieces cost says how many helpers pay.
  const Clock::time_point start = Clock::now();
  std::size_t done = 0;
  bool more = true;
  while (jobs > 1 && Clock::now() - start < kTrialTime && (more = takeOne())) ++done;
  std::vector<std::thread> helpers;
  if (jobs > 1 && more) {
    const std::size_t left = bound.load() - std::min(bound.load(), next.load());
    const auto perPiece = (Clock::now() - start) / std::max<std::size_t>(done, 1);
    const auto worth = static_cast<std::size_t>(perPiece * left / kWorthOfAThread);
    const std::size_t helperCount =
        std::min({static_cast<std::size_t>(jobs - 1), left > 0 ? left - 1 : 0, worth});
    helpers.reserve(helperCount);
    try {
      for (std::size_t h = 0; h < helperCount; ++h) helpers.emplace_back(drain);
    } catch (const std::system_error&) {
      // No more threads to be had: those started and this one do the rest.
    }
  }
  if (more) drain();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace strav
