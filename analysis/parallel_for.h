#pragma once
// Independent pieces of batch work (the rows of a sweep, the lengths of the solver's scan) on a
// fixed number of threads. Each piece writes only its own result, so the results do not depend on
// which thread computed what, or in what order.

#include <atomic>
#include <cstddef>
#include <functional>

namespace strav {

/// The processors this process may run on (its affinity mask), at least 1.
int availableCores();

/// The most threads a batch command takes (`--jobs`).
inline constexpr int kMaxJobs = 1024;

/// Calls work(i) once for every i in [0, count) on at most `jobs` threads, the calling thread one
/// of them (jobs <= 0: availableCores()); a thread takes the lowest index not yet taken. Helper
/// threads are started only when the pieces done first show that the rest is worth them, so a
/// small batch runs on the calling thread alone.
///
/// `end`, when given, is an exclusive bound that work may lower while the batch runs (see
/// lowerEnd): indexes at or above it are not started any more; all below it are done.
///
/// An exception out of work stops the batch: pieces already running finish, no later index starts,
/// and the exception of the lowest index is rethrown when every thread has ended.
void parallelFor(std::size_t count, int jobs, const std::function<void(std::size_t)>& work,
                 std::atomic<std::size_t>* end = nullptr);

/// Lowers `end` to `bound` unless it is lower already.
void lowerEnd(std::atomic<std::size_t>& end, std::size_t bound);

}  // namespace strav
