// Runs a piece of work that must end, and ends the whole test program with a
// failure when it has not ended after a generous bound: a test of something
// that used to hang fails instead of holding up the run. The bound is no
// performance figure; the benchmarks measure speed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

inline void MustEndWithin(std::chrono::seconds bound, const std::string& what, std::function<void()> work) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker([shared, work = std::move(work)] {
        work();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->finished = true;
        shared->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    if (!shared->done.wait_for(lock, bound, [&] { return shared->finished; })) {
        std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", what.c_str(),
                     static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::_Exit(1);  // the worker cannot be stopped: end the program
    }
    lock.unlock();
    worker.join();
}

}  // namespace testsupport
