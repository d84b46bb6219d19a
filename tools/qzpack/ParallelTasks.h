#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace qzpack {

// The number of workers a build uses when none is asked for: one per core.
unsigned DefaultJobs();

// Reads a job count as given to --jobs or QZPACK_JOBS: a whole number of
// at least 1. Returns 0 when `text` is none.
unsigned ParseJobs(const char* text);

// Runs task(0) ... task(count - 1), each once, on up to `workers` threads
// (the calling thread among them). Tasks are handed out in the order of
// `order` (a permutation of the indices; empty: index order), so that the
// longest can be started first. A task that throws stops the handing out
// of higher indices; the results say, per index, what it threw (null when
// it ran through or never ran because a lower one failed). Every index
// below the lowest failure has run, so a caller that looks at the results
// in index order meets the same first failure as a loop on one thread would.
std::vector<std::exception_ptr> RunTasks(std::size_t count, unsigned workers,
                                         const std::function<void(std::size_t)>& task,
                                         const std::vector<std::size_t>& order = {});

}  // namespace qzpack
