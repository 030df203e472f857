#pragma once

// Worker threads that take blocks in order and hand back their outputs in
// the same order, however long each one takes; at most `depth` blocks, and
// about `budget` of their weight (the bytes they hold), are in flight, so
// memory stays flat however long the input is.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel::sweep {

template <typename Output> class OrderedPool {
public:
    // `consume` runs on the calling thread, in the order of submission. A
    // thread the system cannot start is done without: started() tells how
    // many run, and why the others do not.
    OrderedPool(unsigned threads, std::size_t depth, std::size_t budget,
                std::function<void(Output&)> consume)
        : depth_(depth), budget_(budget), consume_(std::move(consume)) {
        for (unsigned k = 0; k < threads; ++k) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (const std::system_error& error) {
                failure_ = error.code();
                break;
            }
        }
    }

    ~OrderedPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    unsigned started() const { return static_cast<unsigned>(workers_.size()); }
    // Why a thread could not start; no error when all did.
    std::error_code failure() const { return failure_; }

    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    void submit(std::function<void(Output&)> job, std::size_t weight = 0) {
        auto task = std::make_shared<std::packaged_task<std::unique_ptr<Output>()>>(
            [this, job = std::move(job)] {
                std::unique_ptr<Output> out = reuse();
                job(*out);
                return out;
            });
        inFlight_.push_back(task->get_future());
        weights_.push_back(weight);
        weight_ += weight;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back([task] { (*task)(); });
        }
        ready_.notify_one();
        while (inFlight_.size() >= depth_ || (weight_ > budget_ && !inFlight_.empty()))
            takeOne();
    }

    // Hands over every output still in flight.
    void drain() {
        while (!inFlight_.empty())
            takeOne();
    }

private:
    void takeOne() {
        std::future<std::unique_ptr<Output>> next = std::move(inFlight_.front());
        inFlight_.pop_front();
        weight_ -= weights_.front();
        weights_.pop_front();
        std::unique_ptr<Output> out = next.get();
        consume_(*out);
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(out));
    }

    // Outputs are handed back and filled again, keeping their storage.
    std::unique_ptr<Output> reuse() {
        std::lock_guard lock(mutex_);
        if (spare_.empty())
            return std::make_unique<Output>();
        std::unique_ptr<Output> out = std::move(spare_.back());
        spare_.pop_back();
        return out;
    }

    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }

    std::size_t depth_;
    std::size_t budget_;
    std::function<void(Output&)> consume_;
    std::deque<std::future<std::unique_ptr<Output>>> inFlight_;
    std::deque<std::size_t> weights_;
    std::size_t weight_ = 0;
    std::error_code failure_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::unique_ptr<Output>> spare_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace vantrel::sweep
