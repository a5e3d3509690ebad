#include "cloud/GroupCommit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Job {
    int runs = 0;
    bool finished = false;  // set once the run holding the job has returned
};

// Many writers at once: every job runs exactly once, runs never overlap, and nobody is let go
// before the run holding their job is over. A lost wake hangs here until the test's timeout.
TEST(GroupCommitTest, EveryJobRunsOnceAloneAndIsAnsweredAfterItsRun) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    cloud::GroupCommit<Job> commits([&](std::vector<Job*>& jobs) {
        if (inside.fetch_add(1) != 0) overlapped = true;
        for (Job* job : jobs) ++job->runs;
        std::this_thread::yield();
        for (Job* job : jobs) job->finished = true;
        inside.fetch_sub(1);
    });

    constexpr int kWriters = 8;
    constexpr int kJobsEach = 2000;
    std::vector<std::vector<Job>> jobs(kWriters, std::vector<Job>(kJobsEach));
    std::atomic<int> answeredEarly{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (Job& job : jobs[static_cast<std::size_t>(w)]) {
                commits.Submit(job);
                if (!job.finished) ++answeredEarly;
            }
        });
    for (auto& t : writers) t.join();

    EXPECT_FALSE(overlapped.load()) << "two groups ran at once";
    EXPECT_EQ(answeredEarly.load(), 0);
    for (const auto& mine : jobs)
        for (const Job& job : mine) ASSERT_EQ(job.runs, 1);
}

}  // namespace
