// The runtime's own threads and locks (the network session uses them).
// Results are C-runtime error numbers: 0 success, 22 a bad argument, 12 no
// memory, 36 a lock the caller already holds, 1 a release by a thread that
// does not hold the lock, 16 a lock another thread holds.
#pragma once

#include <cstdint>

namespace vnt {

struct Lock;

int LockCreate(Lock** lock);
// Waits for the lock; 36 at once when the caller holds it already (the lock
// is not recursive and stays held once).
int LockAcquire(Lock* lock);
int LockRelease(Lock* lock);
// Frees the lock and clears the handle. A lock held by another thread is not
// destroyed (16); one held by the caller is released first.
int LockDestroy(Lock** lock);

// A thread's function: takes the argument, returns the thread's exit code.
using ThreadFunction = int (*)(void* argument);
// Starts a thread: a handle (a small positive number) for a joinable one, 0
// for a detached one, -1 when it cannot start.
int ThreadCreate(ThreadFunction function, void* argument, bool joinable);
// Waits for a joinable thread and gives its exit code; 22 for a handle that
// is unknown or already joined.
int ThreadJoin(int handle, int* exitCode);
void ThreadSleep(int milliseconds);

}  // namespace vnt
