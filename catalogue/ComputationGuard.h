#pragma once

#include <functional>

// The result blocks of the catalogue's product lines are shared working storage: a performance
// computation writes them and its caller reads them right after. Two computations must never
// overlap (the 3D page computes on a worker thread while it covers the window). Each computation
// holds this guard; a computation that starts on another thread while one runs is reported.
// Nested computations on the same thread (a whole diffuser, then its lines) are allowed.
class ComputationGuard
{
public:
    ComputationGuard();
    ~ComputationGuard();
    ComputationGuard(const ComputationGuard&) = delete;
    ComputationGuard& operator=(const ComputationGuard&) = delete;

    // What happens on an overlap. The default handler asserts in debug builds and writes a
    // warning otherwise; tests install their own.
    using Handler = std::function<void()>;
    // Returns the previous handler; an empty handler restores the default.
    static Handler SetOverlapHandler(Handler h);
    // Number of overlaps seen since the program started.
    static int OverlapCount();

private:
    bool FOwner = false;
};
