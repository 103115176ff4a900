/*
 * Wraps std::mutex in a Lock that also keeps its holder's id in an atomic, so taking a lock twice
 * or releasing it from the wrong thread gets an error number instead of a deadlock or undefined
 * behaviour. Threads are std::threads whose function result lands in a shared exit-code slot.
 * Joinable threads go into a table guarded by tableMutex, keyed by a handle that counts up from 1.
 * A handle can be joined once and is then removed; detached threads are not recorded.
 */
#include "system/threads.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace vnt {

namespace {

constexpr int kInvalid = 22;
constexpr int kNoMemory = 12;
constexpr int kAlreadyHeld = 36;
constexpr int kNotOwner = 1;
constexpr int kBusy = 16;

// Joinable threads by handle, with the exit code each leaves behind.
struct Joinable {
  std::thread thread;
  std::shared_ptr<int> exitCode;
};

std::mutex tableMutex;
std::map<int, Joinable> joinable;
int nextHandle = 1;

}  // namespace

struct Lock {
  std::mutex mutex;
  // The holder, read before locking: a std::mutex locked twice by its owner
  // would deadlock, so the owner test must not wait.
  std::atomic<std::thread::id> owner{std::thread::id()};
};

int LockCreate(Lock** lock) {
  if (lock == nullptr) return kInvalid;
  *lock = new (std::nothrow) Lock();
  return *lock != nullptr ? 0 : kNoMemory;
}

int LockAcquire(Lock* lock) {
  if (lock == nullptr) return kInvalid;
  if (lock->owner.load() == std::this_thread::get_id()) return kAlreadyHeld;
  lock->mutex.lock();
  lock->owner.store(std::this_thread::get_id());
  return 0;
}

int LockRelease(Lock* lock) {
  if (lock == nullptr) return kInvalid;
  if (lock->owner.load() != std::this_thread::get_id()) return kNotOwner;
  // Cleared before unlocking: done afterwards, it could wipe the id that a thread which has just
  // acquired the lock stored.
  lock->owner.store(std::thread::id());
  lock->mutex.unlock();
  return 0;
}

int LockDestroy(Lock** lock) {
  if (lock == nullptr || *lock == nullptr) return kInvalid;
  const std::thread::id owner = (*lock)->owner.load();
  if (owner != std::thread::id() && owner != std::this_thread::get_id()) return kBusy;
  if (owner == std::this_thread::get_id()) LockRelease(*lock);
  delete *lock;
  *lock = nullptr;
  return 0;
}

int ThreadCreate(ThreadFunction function, void* argument, bool join) {
  if (function == nullptr) return -1;
  try {
    auto exitCode = std::make_shared<int>(0);
    // The lambda holds its own copy of the exit-code pointer, so the slot lives as long as the
    // thread or the table entry, whichever lasts longer, and a detached thread can still write to
    // it.
    std::thread thread([function, argument, exitCode] { *exitCode = function(argument); });
    if (!join) {
      thread.detach();
      return 0;
    }
    std::lock_guard<std::mutex> guard(tableMutex);
    const int handle = nextHandle++;
    joinable.emplace(handle, Joinable{std::move(thread), exitCode});
    return handle;
  } catch (const std::bad_alloc&) {
    errno = kNoMemory;
    return -1;
  } catch (...) {
    return -1;  // no thread could be started
  }
}

int ThreadJoin(int handle, int* exitCode) {
  Joinable entry;
  {
    std::lock_guard<std::mutex> guard(tableMutex);
    auto it = joinable.find(handle);
    if (it == joinable.end()) return kInvalid;
    // The entry is taken out under the lock and joined outside it, so a long wait blocks no other
    // create or join. A second join of the same handle finds nothing and gets 22.
    entry = std::move(it->second);
    joinable.erase(it);
  }
  entry.thread.join();
  if (exitCode != nullptr) *exitCode = *entry.exitCode;
  return 0;
}

void ThreadSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace vnt
