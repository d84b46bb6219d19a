// The workers that compress a package's payload cabinets at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "ParallelTasks.h"

namespace qzpack::test {
namespace {

// Each case gives a task count, a worker count and the largest number of distinct threads allowed.
// {0, 4, 0} runs nothing, so no thread is recorded, and {3, 0, 1} still runs all three tasks, but
// on a single thread.
TEST(ParallelTasks, RunsEveryTaskOnceOnAsManyWorkersAsAsked) {
  struct Case {
    std::size_t count;
    unsigned workers;
    std::size_t threadsAtMost;
  };
  const std::vector<Case> cases = {{0, 4, 0}, {1, 4, 1}, {7, 1, 1}, {7, 3, 3}, {200, 2, 2}, {3, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " tasks on " + std::to_string(c.workers) + " workers");
    // Counters are atomic because tasks may run at once; a count above 1 would mean a task ran
    // twice.
    std::vector<std::atomic<int>> runs(c.count);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto failures = RunTasks(c.count, c.workers, [&](std::size_t i) {
      ++runs[i];
      // std::set is not safe for concurrent inserts, so it takes the lock; the counter above needs
      // none.
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
    // RunTasks returns one slot per task, and a null exception_ptr marks a task that did not
    // throw.
    EXPECT_EQ(failures.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(runs[i].load(), 1) << "task " << i;
      EXPECT_FALSE(failures[i]) << "task " << i;
    }
    EXPECT_LE(threads.size(), c.threadsAtMost);
  }
}

TEST(ParallelTasks, AFailureStopsHigherTasksAndIsReportedAtItsIndex) {
  std::vector<std::size_t> reversed(100);
  // The order runs 99 down to 0; an empty order means plain index order.
  for (std::size_t i = 0; i < 100; ++i) reversed[i] = 99 - i;
  struct Case {
    const char* what;
    std::vector<std::size_t> order;
  };
  const std::vector<Case> orders = {{"in index order", {}}, {"highest first", reversed}};
  for (const Case& c : orders) {
    for (const unsigned workers : {1u, 2u, 8u}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(workers) + " workers");
      std::vector<std::atomic<int>> runs(100);
      const auto failures = RunTasks(
          100, workers,
          [&](std::size_t i) {
            ++runs[i];
            // Two tasks fail, and only the lower one, 10, is expected to be reported.
            if (i == 10 || i == 12) throw std::runtime_error("task " + std::to_string(i));
          },
          c.order);
      // Every task below the lowest failure ran, whatever the order. In
      // index order on one worker none above it starts; otherwise those
      // handed out before the failure was seen may have run.
      for (std::size_t i = 0; i <= 10; ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i;
      // Only a single worker in index order makes the set of skipped tasks certain; every other
      // combination may have started some tasks above 10.
      if (workers == 1 && c.order.empty()) {
        for (std::size_t i = 11; i < 100; ++i) EXPECT_EQ(runs[i].load(), 0) << "task " << i;
      }
      // Whatever the order or worker count, no task runs more than once.
      for (std::size_t i = 0; i < 100; ++i) EXPECT_LE(runs[i].load(), 1) << "task " << i;
      ASSERT_TRUE(failures[10]);
      try {
        // Rethrowing shows that the stored exception is the one task 10 threw, with its own
        // message.
        std::rethrow_exception(failures[10]);
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task 10");
      }
      for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(failures[i]) << "task " << i;
    }
  }
}

TEST(ParallelTasks, ReadsAJobCount) {
  struct Case {
    const char* text;
    unsigned jobs;
  };
  // Only plain digit strings from 1 to 1024 are accepted; a sign, a space, a trailing letter,
  // overflow, empty text or null all give 0.
  const std::vector<Case> cases = {{"1", 1}, {"2", 2}, {"16", 16}, {"1024", 1024}, {"1025", 0}, {"0", 0},
                                   {"", 0},  {"-1", 0}, {"+2", 0}, {" 2", 0},    {"2 ", 0},    {"2x", 0},
                                   {"99999999999999999999", 0},  {nullptr, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseJobs(c.text), c.jobs) << (c.text ? c.text : "(none)");
  }
  // Whatever the machine, the default job count is at least one.
  EXPECT_GE(DefaultJobs(), 1u);
}

}  // namespace
}  // namespace qzpack::test
