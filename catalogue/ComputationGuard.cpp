/*
 * Detects product-line computations that overlap across threads. The outermost guard of a thread
 * claims a process-wide owner slot in one atomic step, and nested guards only move a per-thread
 * depth. A failed claim is counted and passed to the handler; the computation is neither blocked
 * nor stopped.
 */
#include "catalogue/ComputationGuard.h"

#include <QtGlobal>

#include <atomic>
#include <cassert>
#include <mutex>
#include <thread>

namespace {

std::atomic<std::thread::id> g_owner{std::thread::id()};
std::atomic<int> g_overlaps{0};
thread_local int t_depth = 0;

std::mutex g_handlerMutex;
ComputationGuard::Handler g_handler;

void DefaultHandler()
{
    qWarning("Two computations of product lines overlap: their shared results are unreliable");
    assert(false && "two computations of product lines overlap");
}

// The handler is copied under the lock and called after its release, so it may itself call
// SetOverlapHandler without deadlock.
void Report()
{
    ++g_overlaps;
    ComputationGuard::Handler h;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        h = g_handler;
    }
    if (h)
        h();
    else
        DefaultHandler();
}

} // namespace

ComputationGuard::ComputationGuard()
{
    // The depth rises for nested and overlapping guards too, to match the unconditional decrement
    // in the destructor.
    if (t_depth++ > 0)
        return;
    std::thread::id none;
    if (g_owner.compare_exchange_strong(none, std::this_thread::get_id()))
        FOwner = true;
    else
        Report();
}

ComputationGuard::~ComputationGuard()
{
    --t_depth;
    // A guard that failed to claim the slot must leave it alone, as it belongs to the other
    // thread.
    if (FOwner)
        g_owner.store(std::thread::id());
}

ComputationGuard::Handler ComputationGuard::SetOverlapHandler(Handler h)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    Handler old = std::move(g_handler);
    g_handler = std::move(h);
    return old;
}

int ComputationGuard::OverlapCount()
{
    return g_overlaps.load();
}
