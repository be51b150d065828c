#pragma once
// Frees what a thread lets go of on a thread of its own, so that dropping a large structure (a
// show of a million rows) never holds the interface thread up. What is handed over belongs to
// the disposer from then on and is freed in the order given; it must not refer to anything that
// may go before it is freed (widgets, the caller's locals). The program's disposer is joined,
// everything handed to it freed, at the program's exit.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace vantoro {

class Disposer {
public:
    Disposer() = default;
    // Frees what is left, then joins the thread.
    ~Disposer();
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;

    // Takes `thing` (moved in: the caller keeps a moved-from value) and frees it on the
    // disposer's thread. Where no thread can be started it is freed here.
    template <typename T>
        requires(!std::is_lvalue_reference_v<T>)
    void Dispose(T&& thing) {
        Hand(std::make_unique<Held<T>>(std::move(thing)));
    }

    // Waits until everything handed over so far has been freed.
    void Drain();

private:
    struct Item {
        virtual ~Item() = default;
    };
    template <typename T>
    struct Held final : Item {
        explicit Held(T&& thing) : value(std::move(thing)) {}
        T value;
    };

    void Hand(std::unique_ptr<Item> item);
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;     // something to free, or the end
    std::condition_variable drained_;  // everything handed over is freed
    std::deque<std::unique_ptr<Item>> queue_;
    bool freeing_ = false;  // the thread is freeing an item taken from the queue
    bool ending_ = false;
    std::thread thread_;  // started by the first item handed over
};

// The program's disposer.
Disposer& BackgroundDisposer();

// Hands `thing` to the program's disposer.
template <typename T>
    requires(!std::is_lvalue_reference_v<T>)
void DisposeInBackground(T&& thing) {
    BackgroundDisposer().Dispose(std::move(thing));
}

}  // namespace vantoro
