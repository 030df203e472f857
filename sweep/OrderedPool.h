#pragma once

// Worker threads that take blocks in order and hand back their outputs in
// the same order, however long each one takes; blocks of at most `depth` in
// size (each told at submission: a small block counts less than a full one),
// and about `budget` of their weight (the bytes they hold), are in flight
// until their outputs are consumed, so memory stays flat however long the
// input is and however slowly the outputs are taken.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel::sweep {

template <typename Output> class OrderedPool {
public:
    // `consume` takes the outputs in the order of submission on a thread of
    // its own, so that submitting waits for it only when `depth` or `budget`
    // is reached; where that thread cannot start, on the calling thread. A
    // worker the system cannot start is done without: started() tells how
    // many run, and why the others do not. With no worker, nothing else
    // starts either.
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
        if (workers_.empty())
            return;
        try {
            consumer_.emplace([this] { consumeAll(); });
        } catch (const std::system_error&) {
            // The calling thread consumes, in submit and drain.
        }
    }

    // Stops at once: jobs not begun are dropped, and outputs not yet
    // consumed are left so.
    ~OrderedPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        jobs_.notify_all();
        done_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        if (consumer_)
            consumer_->join();
    }

    unsigned started() const { return static_cast<unsigned>(workers_.size()); }
    // Why a thread could not start; no error when all did.
    std::error_code failure() const { return failure_; }

    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Raises what a job or `consume` raised, once it has: no job is begun and
    // no output consumed after that.
    void submit(std::function<void(Output&)> job, std::size_t weight = 0, std::size_t size = 1) {
        std::unique_lock lock(mutex_);
        raiseFailure();
        size = std::max<std::size_t>(size, 1);
        slots_.push_back({std::move(job), nullptr, nullptr, weight, size, false});
        ++waiting_;
        weight_ += weight;
        size_ += size;
        jobs_.notify_one();
        waitUntil(lock,
                  [this] { return size_ < depth_ && (weight_ <= budget_ || slots_.empty()); });
    }

    // Hands over every output still in flight.
    void drain() {
        std::unique_lock lock(mutex_);
        waitUntil(lock, [this] { return slots_.empty(); });
    }

private:
    // A block from its submission until its output is consumed.
    struct Slot {
        std::function<void(Output&)> job; // empty once begun
        std::unique_ptr<Output> out;
        std::exception_ptr error;
        std::size_t weight;
        std::size_t size;
        bool done;
    };

    void raiseFailure() {
        if (error_)
            std::rethrow_exception(error_);
    }

    // Waits on the calling thread until `ready`, consuming there when no
    // thread of its own does; raises a failure met meanwhile.
    template <typename Ready> void waitUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
        while (!ready()) {
            raiseFailure();
            if (consumer_)
                room_.wait(lock, [&] { return ready() || error_; });
            else
                consumeFront(lock);
        }
        raiseFailure();
    }

    // Consumes the oldest output once it is done; false when stopped or failed.
    bool consumeFront(std::unique_lock<std::mutex>& lock) {
        done_.wait(lock, [this] {
            return stopping_ || error_ || (!slots_.empty() && slots_.front().done);
        });
        if (stopping_ || error_)
            return false;
        Slot& slot = slots_.front();
        std::exception_ptr error = slot.error;
        if (!error) {
            Output& out = *slot.out;
            lock.unlock();
            try {
                consume_(out);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
        }
        if (error) {
            error_ = error;
            // Every waiting thread sees the failure: workers stop, the
            // submitter raises it.
            jobs_.notify_all();
            room_.notify_all();
            return false;
        }
        // Kept for reuse only as many as full blocks can be in flight: small
        // blocks may be many, and a kept output holds its largest storage.
        if (spare_.size() < 2 * workers_.size() + 2)
            spare_.push_back(std::move(slot.out));
        weight_ -= slot.weight;
        size_ -= slot.size;
        slots_.pop_front();
        room_.notify_all();
        return true;
    }

    void consumeAll() {
        std::unique_lock lock(mutex_);
        while (consumeFront(lock)) {
        }
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            jobs_.wait(lock, [this] { return stopping_ || error_ || waiting_ > 0; });
            if (stopping_ || error_)
                return;
            // Jobs begin in the order of submission: the waiting ones are last.
            Slot& slot = slots_[slots_.size() - waiting_];
            --waiting_;
            std::function<void(Output&)> job = std::move(slot.job);
            std::unique_ptr<Output> out;
            if (spare_.empty()) {
                out = std::make_unique<Output>();
            } else {
                out = std::move(spare_.back());
                spare_.pop_back();
            }
            lock.unlock();
            std::exception_ptr error;
            try {
                job(*out);
            } catch (...) {
                error = std::current_exception();
            }
            job = nullptr; // what the job holds (its input) goes now
            lock.lock();
            slot.out = std::move(out);
            slot.error = error;
            slot.done = true;
            if (&slot == &slots_.front())
                done_.notify_all();
        }
    }

    std::size_t depth_;
    std::size_t budget_;
    std::function<void(Output&)> consume_;
    std::error_code failure_;
    std::mutex mutex_;
    std::condition_variable jobs_; // a job waits, or the pool stops
    std::condition_variable done_; // the oldest output is done, or the pool stops
    std::condition_variable room_; // an output was consumed, or a failure met
    std::deque<Slot> slots_;       // in submission order; references stay valid
    std::size_t waiting_ = 0;      // the last slots, whose jobs are not begun
    std::size_t weight_ = 0;       // of the slots
    std::size_t size_ = 0;         // of the slots
    std::exception_ptr error_;
    std::vector<std::unique_ptr<Output>> spare_; // outputs filled again, keeping their storage
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::optional<std::thread> consumer_;
};

} // namespace vantrel::sweep
