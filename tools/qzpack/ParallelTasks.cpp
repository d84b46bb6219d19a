/*
 * Picks a build's worker count and runs indexed tasks on threads that share an atomic turn counter
 * and a lowest-failure index, keeping each task's exception under its own index.
 */
#include "ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace qzpack {

unsigned DefaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

unsigned ParseJobs(const char* text) {
  // The leading-digit test refuses blanks, a sign or empty text, which strtoul would otherwise
  // accept.
  if (text == nullptr || *text < '0' || *text > '9') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  // For example, "8x", "0" and "2000" all give 0.
  if (*end != '\0' || errno == ERANGE || value == 0 || value > 1024) return 0;
  return static_cast<unsigned>(value);
}

std::vector<std::exception_ptr> RunTasks(std::size_t count, unsigned workers,
                                         const std::function<void(std::size_t)>& task,
                                         const std::vector<std::size_t>& order) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  // The lowest index that failed so far; nothing after it is started.
  std::atomic<std::size_t> firstFailure{count};

  auto work = [&] {
    for (;;) {
      const std::size_t turn = next.fetch_add(1);
      if (turn >= count) return;
      const std::size_t index = order.empty() ? turn : order[turn];
      // Only indices above a failure are skipped, so every index below it still runs.
      if (index > firstFailure.load()) continue;
      try {
        task(index);
      } catch (...) {
        failures[index] = std::current_exception();
        std::size_t seen = firstFailure.load();
        // A failed exchange reloads seen, and the loop stops once a lower or equal index is
        // stored.
        while (index < seen && !firstFailure.compare_exchange_weak(seen, index)) {
        }
      }
    }
  };

  // The calling thread counts as one worker: 8 workers for 3 tasks start 2 helpers, and 0 tasks
  // start none.
  const std::size_t helpers = std::min<std::size_t>(std::max(1u, workers), count) - (count > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return failures;
}

}  // namespace qzpack
