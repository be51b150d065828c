// The disposer: what is handed over is freed on its own thread, in the order given, the
// caller keeping a moved-from value; Drain waits for it; the disposer's end frees what is left
// and joins its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Disposer.h"

namespace vantoro {
namespace {

// Where and in which order things were freed.
struct FreeLog {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

// A thing that records its freeing, and may wait for `hold` to be cleared first.
class Logged {
public:
    Logged(std::shared_ptr<FreeLog> log, int id, std::atomic<bool>* hold = nullptr)
        : log_(std::move(log)), id_(id), hold_(hold) {}
    Logged(Logged&& other) noexcept : log_(std::move(other.log_)), id_(other.id_), hold_(other.hold_) {}
    Logged& operator=(Logged&&) = delete;
    ~Logged() {
        if (!log_) return;  // moved from
        if (hold_) {
            const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // only against a hang
            while (hold_->load() && std::chrono::steady_clock::now() < hang)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::lock_guard lock(log_->mutex);
        log_->order.push_back(id_);
        log_->threads.push_back(std::this_thread::get_id());
    }

private:
    std::shared_ptr<FreeLog> log_;
    int id_;
    std::atomic<bool>* hold_;
};

template <typename T>
concept Disposable = requires(Disposer& d, T&& thing) { d.Dispose(std::forward<T>(thing)); };
static_assert(Disposable<std::string>);
static_assert(!Disposable<std::string&>, "a thing is handed over moved, never copied");
static_assert(!Disposable<const std::string&>);

TEST(DisposerTest, freesWhatItIsHandedOnItsOwnThreadInOrder) {
    auto log = std::make_shared<FreeLog>();
    Disposer disposer;
    std::vector<std::string> rows(10000, std::string(40, 'n'));
    disposer.Dispose(std::move(rows));
    EXPECT_TRUE(rows.empty());  // moved from: the caller frees nothing
    for (int id = 1; id <= 5; ++id) disposer.Dispose(Logged(log, id));
    disposer.Drain();
    const std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (const std::thread::id& thread : log->threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(DisposerTest, itsEndFreesWhatIsLeftAndJoins) {
    auto log = std::make_shared<FreeLog>();
    std::atomic<bool> hold{true};
    std::thread release;
    {
        Disposer disposer;
        // The first thing is held while it is freed, so the others wait in the queue as the
        // disposer ends.
        disposer.Dispose(Logged(log, 1, &hold));
        disposer.Dispose(Logged(log, 2));
        disposer.Dispose(Logged(log, 3));
        release = std::thread([&hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            hold.store(false);
        });
    }
    release.join();
    const std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->order, (std::vector<int>{1, 2, 3}));
}

TEST(DisposerTest, theProgramHasOneDisposer) {
    auto log = std::make_shared<FreeLog>();
    EXPECT_EQ(&BackgroundDisposer(), &BackgroundDisposer());
    DisposeInBackground(Logged(log, 7));
    BackgroundDisposer().Drain();
    const std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->order, std::vector<int>{7});
    EXPECT_NE(log->threads.at(0), std::this_thread::get_id());
}

TEST(DisposerTest, drainWithNothingHandedOverReturns) {
    Disposer disposer;
    disposer.Drain();
}

}  // namespace
}  // namespace vantoro
