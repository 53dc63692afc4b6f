#pragma once

// The standard header where the library has it; LLVM 14's libc++ (the
// WebAssembly toolchain's) has the same interface as an experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Component;
struct SequenceRecord;

// A timed sequence: a C++20 coroutine that suspends on Wait, WaitRealtime,
// NextFrame, WaitUntil or another Sequence, and is resumed by the engine once
// per frame after the Update pass and before LateUpdate.
//
// Sequences are started on a component (Component::StartSequence), which owns
// them: when the component or its node is destroyed the whole chain is
// destroyed and never resumed. Take parameters by value and do not write
// capturing lambda coroutines: both dangle after the first suspension.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceRecord* record = nullptr;       // the chain this frame belongs to
        coro::coroutine_handle<> continuation;  // the sequence awaiting this one

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // co_await on a sequence runs it inside the awaiting one, which resumes
    // (in the same frame) when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a running sequence; 0 is none.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

// What a suspended chain waits for.
struct WaitCondition {
    enum class Kind { None, GameTime, RealTime, Frame, Until };
    Kind kind = Kind::None;
    double until = 0;  // clock value at which a time wait ends
    long frame = 0;    // frame in which a frame wait began
    std::function<bool()> predicate;
    bool wokenByEvents = false;  // a condition wait that need not keep frames coming
};

struct SequenceRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Sequence::Handle root;
    coro::coroutine_handle<> leaf;  // innermost frame, the one to resume
    WaitCondition wait;
    bool running = false;    // inside a resume right now
    bool cancelled = false;  // stop requested; destroyed once it is not running
    bool finished = false;
};

// Waits in game time: stands still while the time scale is 0.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits in real (unscaled) time.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first sequence pass, from the next frame on, in which the
// predicate holds. A polled wait asks for a frame as soon as possible, every
// frame; a wait woken by events declares that only input, a timed sequence or
// a component's own update can make its predicate true, so an idle window may
// sleep until something happens (and still checks it at its idle rate).
struct WaitUntil {
    enum class Wake { EveryFrame, ByEvents };
    std::function<bool()> predicate;
    Wake wake;
    explicit WaitUntil(std::function<bool()> p, Wake w = Wake::EveryFrame)
        : predicate(std::move(p)), wake(w) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs every started sequence. One per engine.
class SequenceScheduler {
public:
    ~SequenceScheduler();

    // Runs the sequence until its first suspension, then keeps it.
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(SequenceHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(SequenceHandle handle) const;
    std::size_t count() const;
    // Real seconds until the next chain is due to resume: 0 when one waits for
    // a frame or a polled condition, infinity when none can resume on its own
    // (conditions woken by events included). A window backend sleeps this
    // long when nothing else moves.
    double SecondsUntilNextResume() const;

    // Resumes every chain whose wait is over. Chains started during the pass
    // are first resumed in the next pass.
    void Tick();

private:
    void Resume(SequenceRecord& rec);
    void Sweep();
    std::vector<std::unique_ptr<SequenceRecord>> records_;  // in the order started: rising ids
    std::uint64_t nextId_ = 1;
    int ticking_ = 0;
};

}  // namespace eng
