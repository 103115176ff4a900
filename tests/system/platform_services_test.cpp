// Platform information, the environment, child processes, shared-library
// calls, threads and locks: real files, processes and libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "system/dll_calls.h"
#include "system/environment.h"
#include "system/platform_info.h"
#include "system/processes.h"
#include "system/threads.h"

namespace {

using vnt::test::WriteFile;

TEST(PlatformInfo, KeysAndReaders) {
  EXPECT_TRUE(PlatformInfo("") == "LINUX");
  // The key is passed as a DynString variable so the test can see it upper-cased in place.
  DynString key("time");
  const DynString now = PlatformInfo(key);
  EXPECT_TRUE(key == "TIME") << "the key is upper-cased in place";
  // The expected form is YYYY-MM-DD HH:MM:SS, 19 characters, with '-' at 4, a blank at 10 and ':'
  // at 16.
  ASSERT_EQ(now.length, 19u);
  EXPECT_EQ(now.data[4], '-');
  EXPECT_EQ(now.data[10], ' ');
  EXPECT_EQ(now.data[16], ':');
  std::tm march{};
  march.tm_year = 2026 - 1900, march.tm_mon = 2, march.tm_mday = 5, march.tm_hour = 7, march.tm_min = 8,
  march.tm_sec = 9;
  // tm_year counts from 1900 and tm_mon from 0, so tm_mon = 2 prints as month 03.
  EXPECT_EQ(vnt::FormatLocalTime(march), "2026-03-05 07:08:09");
  EXPECT_TRUE(PlatformInfo("device") == "DESKTOP");
  EXPECT_TRUE(PlatformInfo("no such key") == "NO_DATA");

  // The machine id's first 32 bits, masked, bytes in little-endian order.
  const std::string root = vnt::test::MakeTempDirectory("root-");
  // MachineIdText takes a root directory, so fake id files can be built under a temporary tree.
  EXPECT_EQ(vnt::MachineIdText(root), "1EC5B019") << "no id file";
  std::filesystem::create_directories(root + "/var/lib/dbus");
  WriteFile(root + "/var/lib/dbus/machine-id", "0123456789abcdef0123456789abcdef\n");
  // 0x01234567 ^ 0x194ad2f3 = 0x18699794
  EXPECT_EQ(vnt::MachineIdText(root), "94976918");
  std::filesystem::create_directories(root + "/etc");
  WriteFile(root + "/etc/machine-id", "ffffffff000000000000000000000000\n");
  EXPECT_EQ(vnt::MachineIdText(root), "0C2DB5E6") << "/etc/machine-id first";

  // Batteries: the first by name that is not a device's own.
  const std::string supplies = root + "/power_supply";
  EXPECT_EQ(vnt::BatteryText(supplies), "255") << "no folder";
  // The four supplies are a mains supply, a battery with no scope file, a Device-scope battery
  // named BAT0mouse, and a System-scope BAT2.
  for (const auto& [name, type, scope, capacity] :
       {std::tuple{"AC", "Mains", "", ""}, std::tuple{"BAT1", "Battery", "", "57"},
        std::tuple{"BAT0mouse", "Battery", "Device", "10"}, std::tuple{"BAT2", "Battery", "System", "99"}}) {
    std::filesystem::create_directories(supplies + "/" + name);
    WriteFile(supplies + "/" + name + "/type", std::string(type) + "\n");
    if (scope[0] != '\0') WriteFile(supplies + "/" + name + "/scope", std::string(scope) + "\n");
    if (capacity[0] != '\0') WriteFile(supplies + "/" + name + "/capacity", std::string(capacity) + "\n");
  }
  // BAT0mouse sorts first but is skipped for its Device scope, so BAT1 answers 57 before BAT2 is
  // reached.
  EXPECT_EQ(vnt::BatteryText(supplies), "57");
  std::filesystem::remove_all(supplies + "/BAT1");
  std::filesystem::remove_all(supplies + "/BAT2");
  EXPECT_EQ(vnt::BatteryText(supplies), "255") << "only a mouse's battery";

  // Documents: user-dirs.dirs, else ~/Documents, else home; no home: NO_DATA.
  const std::string home = root + "/home";
  std::filesystem::create_directories(home);
  // With neither user-dirs.dirs nor a Documents folder, the home directory itself is returned.
  EXPECT_EQ(vnt::DocumentsFolder(home, ""), home);
  std::filesystem::create_directories(home + "/Documents");
  EXPECT_EQ(vnt::DocumentsFolder(home, ""), home + "/Documents");
  std::filesystem::create_directories(home + "/.config");
  WriteFile(home + "/.config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n");
  // $HOME is replaced by the home argument, and the trailing slash is dropped.
  EXPECT_EQ(vnt::DocumentsFolder(home, ""), home + "/Dokumente");
  // The second argument is the config folder; elsewhere holds no user-dirs.dirs, so the answer
  // falls back to ~/Documents.
  EXPECT_EQ(vnt::DocumentsFolder(home, root + "/elsewhere"), home + "/Documents") << "another config folder";
  EXPECT_EQ(vnt::DocumentsFolder("", ""), "NO_DATA");
  std::filesystem::remove_all(root);
}

TEST(PlatformInfo, LocaleCodes) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // Several codes differ from the locale's language letters (en_US gives "UK", zh_TW gives "CH",
  // kn_IN gives "KA"). "C", "POSIX", empty and unknown locales give a lowercase "us".
  for (const Case& c : {Case{"de_AT.UTF-8", "DE"}, Case{"en_US", "UK"}, Case{"en_GB", "EN"}, Case{"en_IN", "EN"},
                        Case{"zh_HK", "ZH"}, Case{"zh_TW", "CH"}, Case{"sr_RS@latin", "SR"}, Case{"kn_IN", "KA"},
                        Case{"bn_BD", "BE"}, Case{"ja_JP.UTF-8", "JP"}, Case{"nb_NO", "NO"}, Case{"C", "us"},
                        Case{"POSIX", "us"}, Case{"", "us"}, Case{"xx_YY", "us"}}) {
    EXPECT_EQ(vnt::LocaleCodeFor(c.locale), c.code) << c.locale;
  }
  const char* variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  // An empty saved string stands for "unset", so a variable that was set to an empty value is
  // restored as unset.
  for (int i = 0; i < 3; ++i) saved[i] = std::getenv(variables[i]) != nullptr ? std::getenv(variables[i]) : "";
  for (const char* v : variables) unsetenv(v);
  EXPECT_TRUE(PlatformInfo("locale") == "us") << "nothing set";
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_TRUE(PlatformInfo("LOCALE") == "FR");
  setenv("LC_ALL", "it_IT", 1);
  // With both variables set, LC_ALL decides.
  EXPECT_TRUE(PlatformInfo("LOCALE") == "IT") << "LC_ALL over LANG";
  for (int i = 0; i < 3; ++i) {
    if (saved[i].empty()) {
      unsetenv(variables[i]);
    } else {
      setenv(variables[i], saved[i].c_str(), 1);
    }
  }
}

TEST(Environment, GetAndPut) {
  EXPECT_TRUE(GetEnv("VANTREL_TEST_UNSET") == "");
  DynString name("VANTREL_TEST_VALUE");
  PutEnv(name, "a b=c");
  // PutEnv rewrites its name argument in place to "NAME=value".
  EXPECT_TRUE(name == "VANTREL_TEST_VALUE=a b=c") << "the caller's text";
  EXPECT_TRUE(GetEnv("VANTREL_TEST_VALUE") == "a b=c");
  // GetEnv("") returns the whole environment, with each NAME=value ending in a newline.
  EXPECT_NE(std::string(GetEnv("").CStr()).find("VANTREL_TEST_VALUE=a b=c\n"), std::string::npos);
  PutEnv("VANTREL_TEST_VALUE", "");
  // The environment is checked through std::getenv directly, so the removal is visible to the C
  // library and not only to GetEnv.
  EXPECT_EQ(std::getenv("VANTREL_TEST_VALUE"), nullptr) << "an empty value removes";
}

// Counts this process's zombie children by reading /proc/<pid>/stat. The state and parent pid are
// read after the last ')' because the command name in parentheses can itself contain blanks or
// ')'.
int ZombieChildren() {
  int zombies = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
    // The comparison adds 1 for each entry that is a zombie and whose parent is this process, and
    // 0 otherwise.
    zombies += state == 'Z' && parent == getpid();
  }
  if (proc != nullptr) closedir(proc);
  return zombies;
}

TEST(Processes, RunAndWait) {
  Int code = -1;
  // RunProcess returns 1 when the program started; with the second argument 1, it waits and stores
  // the exit status in code.
  EXPECT_EQ(RunProcess("sh -c 'exit 7'", 1, 1, code), 1);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(RunProcess("printf '%s' \"a  b\" | grep -q 'a  b'", 1, 0, code), 1) << "quotes and a pipe";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(RunProcess("\"sh\" -c 'kill -TERM $$'", 1, 0, code), 1);
  EXPECT_EQ(code, 143) << "128 + SIGTERM";
  // code is set to 5 first, so reading 0 afterwards proves a failed start writes it.
  code = 5;
  EXPECT_EQ(RunProcess("no_such_program_vantrel --help", 1, 0, code), 0) << "a missing program is not started";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(RunProcess("", 1, 0, code), 0);

  // Without waiting: back at once (long before a 5 s sleep ends), and no
  // zombie left, neither now nor once a short one has ended.
  const auto start = std::chrono::steady_clock::now();
  // With the second argument 0, the call returns at once and code is 0.
  EXPECT_EQ(RunProcess("sleep 5", 0, 0, code), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ZombieChildren(), 0);
  EXPECT_EQ(RunProcess("sleep 0.2", 0, 0, code), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // that sleep has ended
  // The short child ended without the test waiting for it, and it has still been reaped.
  EXPECT_EQ(ZombieChildren(), 0);
}

TEST(DeclareFunction, LoadsOnceAndFindsFunctions) {
  DynString module("libvntdeclared.so");
  void* add = nullptr;
  DeclareFunction(module, "AddNumbers", add);
  ASSERT_NE(add, nullptr) << "found next to the program";
  EXPECT_EQ(reinterpret_cast<int (*)(int, int)>(add)(20, 22), 42);
  DynString upper("LIBVNTDECLARED.SO");
  void* again = nullptr;
  DeclareFunction(upper, "AddNumbers", again);
  // The upper-case name is lower-cased before the lookup, which then hits the cached entry for the
  // same module.
  EXPECT_EQ(again, add) << "the same cache entry (no file of that name exists)";
  EXPECT_TRUE(upper == "libvntdeclared.so") << "lower-cased in place";
  // missing starts non-null, so a null afterwards proves a failed lookup writes null into it.
  void* missing = reinterpret_cast<void*>(1);
  DeclareFunction("libvntdeclared.so", "NoSuchFunction", missing);
  EXPECT_EQ(missing, nullptr);
  DeclareFunction("libvnt_no_such_module.so", "AddNumbers", missing);
  EXPECT_EQ(missing, nullptr);
}

// Thread body: adds 1 under the lock 100000 times, then returns 5, which ThreadJoin passes back.
int AddUnderLock(void* argument) {
  auto* shared = static_cast<std::pair<vnt::Lock*, long>*>(argument);
  for (int i = 0; i < 100000; ++i) {
    vnt::LockAcquire(shared->first);
    ++shared->second;
    vnt::LockRelease(shared->first);
  }
  return 5;
}

TEST(ThreadsAndLocks, RulesOfTheLayer) {
  vnt::Lock* lock = nullptr;
  // A null out-pointer is refused with 22, and no lock is made.
  EXPECT_EQ(vnt::LockCreate(nullptr), 22);
  ASSERT_EQ(vnt::LockCreate(&lock), 0);
  EXPECT_EQ(vnt::LockAcquire(lock), 0);
  // A second acquire by the owner returns 36 at once instead of blocking.
  EXPECT_EQ(vnt::LockAcquire(lock), 36) << "not recursive, and no deadlock";
  // Held once: another thread cannot release it and waits to acquire it.
  std::atomic<int> otherRelease{-1}, otherAcquired{0};
  // The other thread's release returns 1 because it does not own the lock, and its acquire then
  // blocks until the main thread releases.
  std::thread other([&] {
    otherRelease = vnt::LockRelease(lock);
    vnt::LockAcquire(lock);
    otherAcquired = 1;
    vnt::LockRelease(lock);
  });
  while (otherRelease.load() == -1) std::this_thread::yield();
  EXPECT_EQ(otherRelease.load(), 1);
  // 50 ms gives the other thread time to get past its acquire if the lock were free; otherAcquired
  // still at 0 shows it is waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(otherAcquired.load(), 0) << "still waiting for the owner";
  EXPECT_EQ(vnt::LockRelease(lock), 0);
  other.join();
  EXPECT_EQ(otherAcquired.load(), 1);
  // Releasing a lock nobody holds returns 1, the same code as a release by a non-owner.
  EXPECT_EQ(vnt::LockRelease(lock), 1) << "free";

  // Two threads counting under the lock; exit codes through ThreadJoin.
  std::pair<vnt::Lock*, long> shared{lock, 0};
  // true makes the thread joinable, which gives a positive handle; the detached create below
  // returns 0.
  const int a = vnt::ThreadCreate(AddUnderLock, &shared, true);
  const int b = vnt::ThreadCreate(AddUnderLock, &shared, true);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int code = 0;
  EXPECT_EQ(vnt::ThreadJoin(a, &code), 0);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(vnt::ThreadJoin(b, nullptr), 0);
  // Two threads times 100000 increments with no lost updates gives 200000.
  EXPECT_EQ(shared.second, 200000);
  EXPECT_EQ(vnt::ThreadJoin(a, &code), 22) << "already joined";
  EXPECT_EQ(vnt::ThreadJoin(999, &code), 22) << "unknown";

  // A detached thread runs on its own.
  static std::atomic<int> ran{0};
  // The lambda captures nothing, so it converts to the plain function pointer ThreadCreate takes;
  // ran is static so the lambda can reach it without a capture.
  EXPECT_EQ(vnt::ThreadCreate([](void*) { return ran = 1; }, nullptr, false), 0);
  // Waits up to 2000 ThreadSleep(1) calls for the detached thread to set ran.
  for (int i = 0; i < 2000 && ran.load() == 0; ++i) vnt::ThreadSleep(1);
  EXPECT_EQ(ran.load(), 1);

  // A lock held by another thread is not destroyed; one held by the caller is.
  std::atomic<bool> held{false}, done{false};
  std::thread holder([&] {
    vnt::LockAcquire(lock);
    held = true;
    while (!done.load()) std::this_thread::yield();
    vnt::LockRelease(lock);
  });
  while (!held.load()) std::this_thread::yield();
  // Destroying a lock that another thread holds is refused with 16, and the pointer is left as it
  // was.
  EXPECT_EQ(vnt::LockDestroy(&lock), 16);
  EXPECT_NE(lock, nullptr);
  done = true;
  holder.join();
  EXPECT_EQ(vnt::LockAcquire(lock), 0);
  // Destroying a lock the caller holds succeeds and sets the pointer to null, so the next destroy
  // sees null and returns 22.
  EXPECT_EQ(vnt::LockDestroy(&lock), 0);
  EXPECT_EQ(lock, nullptr);
  EXPECT_EQ(vnt::LockDestroy(&lock), 22);
}

}  // namespace
