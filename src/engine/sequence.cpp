/*
 * Runs chains of nested coroutines, with one heap-allocated record per started chain. The record's
 * root is the frame to destroy and its leaf is the frame to resume. When a coroutine suspends, its
 * awaiter writes the wait condition and the leaf into the record; Tick tests that condition and
 * Resume continues the leaf. Stopping or finishing only sets flags, and Sweep later destroys the
 * root frames. ticking_ counts the passes and resumes under way, so that the stop calls and Start
 * sweep only when it is 0.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/time.h"

namespace eng {

// A finished child hands control straight to the sequence awaiting it, so the parent goes on in
// the same frame. A root has no continuation: it marks the record finished and returns a no-op
// coroutine, which brings control back to Resume.
coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.record->leaf = p.continuation;
        return p.continuation;
    }
    if (p.record != nullptr) p.record->finished = true;
    return coro::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// The child joins its parent's record, so a wait at any depth suspends the whole chain. Returning
// the child's handle starts it at once, without a nested resume call on the stack.
coro::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.record = parent.promise().record;
    child.continuation = parent;
    child.record->leaf = handle_;
    return handle_;
}

namespace {

SequenceRecord& RecordOf(Sequence::Handle h) {
    assert(h.promise().record != nullptr && "a sequence must be started with StartSequence");
    return *h.promise().record;
}

}  // namespace

void Wait::await_suspend(Sequence::Handle h) const {
    SequenceRecord& r = RecordOf(h);
    r.leaf = h;
    // The deadline is absolute: a wait of 0.5 begun at game time 2.0 ends at 2.5.
    r.wait = {WaitCondition::Kind::GameTime, Time::time() + seconds, 0, {}};
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
    SequenceRecord& r = RecordOf(h);
    r.leaf = h;
    r.wait = {WaitCondition::Kind::RealTime, Time::realtimeSinceStartup() + seconds, 0, {}};
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    SequenceRecord& r = RecordOf(h);
    r.leaf = h;
    r.wait = {WaitCondition::Kind::Frame, 0, Time::frameCount(), {}};
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    SequenceRecord& r = RecordOf(h);
    r.leaf = h;
    r.wait = {WaitCondition::Kind::Until, 0, Time::frameCount(), predicate, wake == Wake::ByEvents};
}

SequenceScheduler::~SequenceScheduler() {
    StopEverything();
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq) {
    // Ownership of the frame passes from seq to the record, so seq's destructor leaves it alone
    // and Sweep destroys it.
    Sequence::Handle h = seq.release();
    if (!h) return {};
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextId_++;
    rec->owner = owner;
    rec->root = h;
    rec->leaf = h;
    h.promise().record = rec.get();
    // Running the sequence may start others and make records_ reallocate. This reference stays
    // valid because the record itself is on the heap.
    SequenceRecord& r = *rec;
    records_.push_back(std::move(rec));
    // Started sequences run at once up to their first wait, in the caller's frame.
    r.wait.frame = Time::frameCount();
    Resume(r);
    // The id is copied first, since Sweep frees the record if the sequence ended without ever
    // waiting.
    const SequenceHandle handle{r.id};
    if (ticking_ == 0) Sweep();
    return handle;
}

void SequenceScheduler::Resume(SequenceRecord& rec) {
    // The old condition is cleared before resuming because the next awaiter fills in a new one
    // during the resume.
    rec.wait = {};
    rec.running = true;
    ++ticking_;
    struct Guard {
        SequenceRecord& r;
        int& depth;
        ~Guard() {
            r.running = false;
            --depth;
        }
    } guard{rec, ticking_};
    try {
        rec.leaf.resume();
    } catch (...) {
        rec.finished = true;  // the frame ended by the exception; never resume it
        throw;
    }
}

// Only marks the record, so a sequence can stop itself: its frame must live until its resume
// returns. Ids start at 1, so an empty handle matches nothing.
void SequenceScheduler::Stop(SequenceHandle handle) {
    for (auto& r : records_) {
        if (r->id == handle.id) r->cancelled = true;
    }
    if (ticking_ == 0) Sweep();
}

void SequenceScheduler::StopAll(const Component* owner) {
    for (auto& r : records_) {
        if (r->owner == owner) r->cancelled = true;
    }
    if (ticking_ == 0) Sweep();
}

void SequenceScheduler::StopEverything() {
    for (auto& r : records_) r->cancelled = true;
    if (ticking_ == 0) Sweep();
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    // Records stay in the order they were started, so by rising id.
    const auto it = std::lower_bound(records_.begin(), records_.end(), handle.id,
                                     [](const auto& r, std::uint64_t id) { return r->id < id; });
    // A stopped or finished record may still be listed until the next sweep, but no longer counts
    // as running.
    return it != records_.end() && (*it)->id == handle.id && !(*it)->cancelled && !(*it)->finished;
}

std::size_t SequenceScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(),
                      [](const auto& r) { return !r->cancelled && !r->finished; }));
}

void SequenceScheduler::Tick() {
    ++ticking_;
    // The count is fixed before the loop, so chains appended during the pass are not visited.
    // Indexes are used because appending may invalidate iterators.
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceRecord& r = *records_[i];
        if (r.cancelled || r.finished) continue;
        bool ready = false;
        switch (r.wait.kind) {
            case WaitCondition::Kind::None:
                ready = false;
                break;
            case WaitCondition::Kind::GameTime:
                // The small tolerance absorbs rounding in the summed clock: 2.4999999995 already
                // counts as 2.5.
                ready = Time::time() + 1e-9 >= r.wait.until;
                break;
            case WaitCondition::Kind::RealTime:
                ready = Time::realtimeSinceStartup() + 1e-9 >= r.wait.until;
                break;
            case WaitCondition::Kind::Frame:
                ready = Time::frameCount() > r.wait.frame;
                break;
            case WaitCondition::Kind::Until:
                // The frame test comes first, so the predicate is not called in the frame the wait
                // began. An empty predicate is never called and never becomes ready.
                ready = Time::frameCount() > r.wait.frame && r.wait.predicate && r.wait.predicate();
                break;
        }
        // The predicate may itself have stopped this chain, so the flag is checked again.
        if (ready && !r.cancelled) Resume(r);
    }
    --ticking_;
    Sweep();
}

double SequenceScheduler::SecondsUntilNextResume() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& r : records_) {
        if (r->cancelled || r->finished) continue;
        switch (r->wait.kind) {
            case WaitCondition::Kind::None:
                break;
            case WaitCondition::Kind::GameTime:
                if (Time::timeScale() > 0) {
                    // Turns game seconds into real ones: 3 seconds left at scale 2 are 1.5 real
                    // seconds. At scale 0 the wait adds nothing to the result.
                    soonest = std::min(soonest, (r->wait.until - Time::time()) / Time::timeScale());
                }
                break;
            case WaitCondition::Kind::RealTime:
                soonest = std::min(soonest, r->wait.until - Time::realtimeSinceStartup());
                break;
            case WaitCondition::Kind::Frame:
                return 0;
            case WaitCondition::Kind::Until:
                if (!r->wait.wokenByEvents) return 0;
                break;
        }
    }
    // An overdue deadline gives a negative difference, which is reported as 0.
    return std::max(soonest, 0.0);
}

void SequenceScheduler::Sweep() {
    const auto dead = [](const std::unique_ptr<SequenceRecord>& r) {
        // A running frame is kept for a later sweep, since only a suspended coroutine may be
        // destroyed.
        return !r->running && (r->cancelled || r->finished);
    };
    // Most frames end no chain: nothing to move then.
    auto first = std::find_if(records_.begin(), records_.end(), dead);
    if (first == records_.end()) return;
    // The living keep their order; destroying a root frame destroys the frames
    // it awaits (they are locals of it), after the list is whole again.
    std::vector<std::unique_ptr<SequenceRecord>> doomed;
    // With records 1, 2, 3 and 2 dead, 2 goes to doomed, 3 moves into its slot and the emptied
    // last slot is erased.
    auto kept = first;
    for (auto it = first; it != records_.end(); ++it) {
        if (dead(*it))
            doomed.push_back(std::move(*it));
        else
            *kept++ = std::move(*it);
    }
    records_.erase(kept, records_.end());
    for (auto& r : doomed) r->root.destroy();
}

}  // namespace eng
