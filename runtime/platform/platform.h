// The platform layer: everything the runtime needs from the operating system,
// windowing, OpenGL context and event system, in one contract. The
// implementation (SDL2 and POSIX) lives beside this header; no other part of
// the runtime includes SDL2, POSIX or dlopen headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::platform {

// ---------------------------------------------------------------- messages
// Window messages carry the classic Win32 numbers, so the runtime's window
// procedure reads the same values on every platform.
enum MessageId : uint32_t {
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
};

// WM_ACTIVATE low word.
enum : uintptr_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SYSCOMMAND values (compared after masking with 0xFFF0).
enum : uintptr_t { SC_CLOSE = 0xF060, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };
// WM_SIZE kinds.
enum : uintptr_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

struct Window;
using WindowHandle = Window*;
using GLContext = void*;
using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
  WindowHandle window = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Packs two signed 16-bit values the way Win32 lParam coordinates are packed.
constexpr intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}

// Takes the next message of any runtime window, translating waiting system
// events first. With `remove` false the message stays queued. Returns false
// when the queue is empty.
bool PeekMessage(Message& out, bool remove);
// Hands a message to the procedure of its window; returns its result.
intptr_t DispatchMessage(const Message& message);
// The neutral answer for messages a procedure does not handle.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Adds a message to the queue (used by the runtime and by tests).
void PostMessage(const Message& message);

// ---------------------------------------------------------------- windows
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Pixel format of a GL window: RGBA with 8 bits per channel; colour bits are
// informational (the framebuffer is always 8 bits per channel).
struct PixelFormat {
  int colorBits = 32;
  int depthBits = 24;
  int stencilBits = 8;
  int samples = 0;  // 0: no multisampling
};

bool InitVideo();  // idempotent; false when no video device can be opened
std::string VideoError();

// Creates a hidden window whose client area is width x height. Windows made
// for one GL context share the context's pixel format.
WindowHandle CreateWindow(const char* caption, int x, int y, int width, int height, const PixelFormat& format,
                          WindowProcedure procedure);
void DestroyWindow(WindowHandle window);
void SetWindowCaption(WindowHandle window, const char* caption);
std::string GetWindowCaption(WindowHandle window);
void ShowWindow(WindowHandle window, bool show);
bool IsWindowVisible(WindowHandle window);
// Places the client area at x, y (screen coordinates) with the given size.
void SetWindowPlacement(WindowHandle window, int x, int y, int width, int height);
Rect GetWindowClientRect(WindowHandle window);
void SetWindowTopmost(WindowHandle window, bool topmost);
void BringWindowToFront(WindowHandle window);  // raise, activate, give focus
// Usable area (without panels) of the display nearest to the window.
Rect GetWorkArea(WindowHandle window);
int GetDesktopColorBits();

// Display modes for fullscreen. `ChangeDisplayMode` checks that the display
// offers exactly width x height (and the colour bits when not 0) and remembers
// it; `EnterFullscreen` applies that mode to a window; `RestoreDisplayMode`
// returns the window, and so the display, to the desktop mode.
bool ChangeDisplayMode(int width, int height, int colorBits);
bool EnterFullscreen(WindowHandle window);
void RestoreDisplayMode(WindowHandle window);

// ---------------------------------------------------------------- OpenGL
// Compatibility profile, RGBA8, depth 24, stencil 8, double buffered.
GLContext CreateGLContext(WindowHandle window);
bool MakeCurrent(WindowHandle window, GLContext context);
void ReleaseCurrent(WindowHandle window);
void DeleteGLContext(GLContext context);
void* GetGLProcAddress(const char* name);
void SwapBuffers(WindowHandle window);
// What the window shows, read from the display server into width x height
// RGBA pixels (rgba holds width * height * 4 bytes), rows from the top. False
// when the window cannot be read there (not an X11 window, not viewable,
// smaller than asked); never an error that ends the process.
bool ReadWindowPixels(WindowHandle window, int width, int height, uint8_t* rgba);
// True when a buffer swap shows nothing and does not wait for the frame (the
// headless offscreen video driver): the caller finishes the frame itself.
bool SwapPresentsNothing();
// True when a window of this pixel format can be created.
bool PixelFormatAvailable(const PixelFormat& format);
// False when the platform reports that the GL visual is not hardware accelerated.
bool AcceleratedVisual();

// ---------------------------------------------------------------- keyboard
// GetAsyncKeyState's answer for a virtual-key code: true while the key is
// down, and also when it was down at any moment since the last query.
bool IsVirtualKeyDown(int virtualKey);
enum : int { VK_ESCAPE = 0x1B, VK_MENU = 0x12, VK_F4 = 0x73 };

// ---------------------------------------------------------------- time
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();
uint32_t TickCount();  // milliseconds, wraps like a 32-bit tick count
void SleepMilliseconds(int ms);
// Sleeps until PerformanceCounter() reads at least `counter` (an absolute
// time on the monotonic clock: no drift from the time spent getting here).
void SleepUntilCounter(uint64_t counter);
// Asks the kernel to wake this thread's timed sleeps as close to their time
// as it can (the default slack lets a wake-up come 50 microseconds late).
void RequestPreciseWakeUps();

// ---------------------------------------------------------------- files and process
std::string TempDirectory();  // $TMPDIR or /tmp, always ending in '/'
std::string ExecutablePath();
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& path);
bool DeleteFile(const std::string& path);
// Moves a file over another (atomically where the system can); false on failure.
bool RenameFile(const std::string& from, const std::string& to);
// The entries of a directory ("." and ".." included) and whether each is a
// directory (symbolic links followed); false when it cannot be read.
struct DirectoryEntry {
  std::string name;
  bool directory;
};
bool ReadDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);
// The process command line: arguments joined by single blanks, each argument
// that holds a blank or tab in double quotes.
std::string JoinCommandLine(int argc, const char* const* argv);

// ---------------------------------------------------------------- environment, processes, libraries
// Every entry of the process environment, as "NAME=value".
std::vector<std::string> EnvironmentEntries();
// Sets a variable; an empty value removes it.
void SetEnvironment(const std::string& name, const std::string& value);
// The program's full path when it names an executable file (with a '/') or
// is found through PATH (without one); "" otherwise.
std::string FindExecutable(const std::string& program);
// Starts "/bin/sh -c command" with none of the runtime's descriptors; the
// child's id, or -1.
int StartShell(const std::string& command);
// Starts a program (found through PATH) with the arguments, no shell; false
// when it cannot start. It is not waited for.
bool StartDetached(const std::vector<std::string>& arguments);
// Waits for a child; its exit status, 128 + the signal for one ended by a
// signal, -1 when there is no such child.
int WaitForChild(int child);
// A shared library by file name or path (dlopen semantics); null when it
// cannot be loaded. Symbols by name; null when missing.
void* OpenLibrary(const std::string& name);
void* LibrarySymbol(void* library, const std::string& symbol);
void CloseLibrary(void* library);

// ---------------------------------------------------------------- dialogs
enum class MessageBoxIcon { Information, Exclamation, Error };
// Setting this environment variable to anything but "0" suppresses every
// modal dialog (for tests and unattended runs); the dialog's caption and text
// then go to standard error instead.
constexpr const char* kNoDialogsVariable = "VANTREL_NO_DIALOGS";
bool DialogsSuppressed();
// A desktop file chooser: one description and its patterns (blank-separated).
struct FileFilter {
  std::string description;
  std::string patterns;
};
// The file chooser that can be started here (kdialog first on KDE, else
// zenity first, each found through PATH); "" when dialogs are suppressed,
// there is no display, or none is installed.
std::string FindFileChooser();
// Runs the chooser as a child process (no shell) and waits for it; true with
// the chosen path when the user chose one (exit code 0, an answer).
bool RunFileChooser(const std::string& chooser, bool open, const std::vector<FileFilter>& filters,
                    const std::string& startDirectory, std::string& chosen);
void ShowMessageBox(const char* caption, const char* text, MessageBoxIcon icon);
void Beep();

}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- sockets
// IPv4 stream and datagram sockets. Addresses and ports are in host order.
// Every call that can fail reports the reason in `error` as the WinSock
// number programs expect (10035 would block, 10061 refused, ...; name
// lookups 11001 no such name, 11002 try again); interrupted calls are
// retried, never reported.

// Prepares the process for many sockets: the soft open-file limit is raised
// toward the hard one.
void StartSockets();
// A new socket (not inherited by child processes), or -1.
int OpenStreamSocket(int& error);
int OpenDatagramSocket(int& error);
void CloseSocket(int socket);
// Lingering off, both directions shut down, then closed.
void CloseStreamSocket(int socket);
bool EnableAddressReuse(int socket, int& error);
bool EnableBroadcast(int socket, int& error);
bool SetSocketBlocking(int socket, bool blocking, int& error);
// Binds to any local address at `port` (0: one the system picks).
bool BindSocket(int socket, uint16_t port, int& error);
bool ListenOnSocket(int socket, int backlog, int& error);
// The port a socket is bound to, or -1.
int LocalPortOf(int socket);
// Waits up to `timeoutMs` (0: no wait) until the socket can be read (or
// written, with `forWriting`); also true on a hang-up or error, which the
// next call then reports. 1 ready, 0 not yet, -1 failure.
int WaitForSocket(int socket, bool forWriting, int timeoutMs, int& error);
// A connection waiting on a listening socket, or -1.
int AcceptConnection(int socket, uint32_t& peerAddress, int& error);
// 0 connected, 1 pending (the socket is non-blocking), -1 failed.
int StartConnect(int socket, uint32_t address, uint16_t port, int& error);
// The outcome of a pending connect once the socket is writable: 0 or the error.
int PendingConnectError(int socket);
// Bytes sent, or -1. A peer's reset is an error, never a signal.
int64_t SendOnSocket(int socket, const void* data, size_t size, int& error);
int64_t SendDatagram(int socket, const void* data, size_t size, uint32_t address, uint16_t port, int& error);
// Bytes received (0: the peer closed), or -1.
int64_t ReceiveFromSocket(int socket, void* buffer, size_t size, int& error);
// The first IPv4 address of a host name or dotted address; false with
// 11001 or 11002.
bool LookUpHost(const std::string& name, uint32_t& address, int& error);
// The IPv4 addresses of this machine's interfaces.
std::vector<uint32_t> LocalIPv4Addresses();
// Closes the other end's connection with a reset (lingering on, time 0).
void ResetAndCloseSocket(int socket);
// The port of the peer of a connected socket, or -1.
int PeerPortOf(int socket);
// TCP keep-alive: probes after 5 s of silence, 1 s apart, 5 of them.
void EnableKeepAlive(int socket);
// Waits until one of the descriptors can be read (a hang-up or error counts),
// up to `timeoutMs` (-1: no limit); `ready` tells which. False on a failure.
bool WaitForAnyReadable(const std::vector<int>& descriptors, std::vector<bool>& ready, int timeoutMs);
// A descriptor other threads can make readable to wake a wait, or -1.
int CreateWakeEvent();
void SignalWakeEvent(int event);
void ClearWakeEvent(int event);
void CloseWakeEvent(int event);
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- cursor
void ShowCursor(bool show);
// Moves the pointer to client coordinates of the window.
void WarpCursor(WindowHandle window, int x, int y);
// Moves the pointer by (dx, dy) from wherever it is now, in one step, so a
// movement made meanwhile is kept.
void MoveCursorBy(WindowHandle window, int dx, int dy);
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- debugger and console
// True while a tracer (a debugger) is attached to the process.
bool DebuggerAttached();
// Hands one message to the attached debugger: it goes to standard error as a
// line (a line feed is added unless the message ends in one).
void WriteDebugString(const char* text);
// Connects standard input and output to the process's terminal when they are
// redirected elsewhere; false when the process has no terminal.
bool OpenConsole();
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- keyboard in DirectInput numbering
// Fills 256 entries indexed by DirectInput key number (Escape 1, left Alt 56,
// F4 62, ...): 0x80 while the key is down, and also when it was down at any
// moment since the last read; otherwise 0. The record of keys down since the
// last read starts afresh whenever the focus leaves or returns: what happened
// before or while the window was away is not carried over.
void ReadKeyboardState(uint8_t state[256]);
enum : int { DIK_ESCAPE = 1, DIK_LMENU = 56, DIK_F4 = 62 };
// The text (UTF-8) that the last press of a key typed in the user's keyboard
// layout; "" when it typed none.
std::string TypedTextOfKey(int directInputKey);
// Removes the key messages (WM_KEYDOWN..0x109) waiting in the queue.
void DiscardKeyMessages();
// True while the window has the input focus: from its creation until the
// focus leaves it, and again once the focus returns.
bool WindowActive(WindowHandle window);
// How many times the focus has come back to the window; a reader that
// remembers the count sees whether the focus went and returned in between.
uint32_t FocusReturns(WindowHandle window);
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- mouse
// The pointer relative to the window's client area (also outside it).
void CursorInClient(WindowHandle window, int& x, int& y);
// Relative mode: the pointer hidden and held, movement reported raw. False
// when the driver cannot do it.
bool SetRelativeMouse(bool on);
// Movement in relative mode since the last call.
void ReadRelativeMouse(int& dx, int& dy);
enum : int { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };
// Buttons (kMouse* bits) down now or pressed since the last call with `restart`.
int MouseButtons(bool restart);
// Wheel clicks (positive away from the user) since the last call.
int TakeMouseWheel();
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- joysticks
// The joystick subsystem; false when it cannot be started (no joysticks).
bool InitJoysticks();
// Opens the attached joysticks in order, at most `limit`, skipping any that
// fail to open; returns how many are open.
int OpenJoysticks(int limit);
void CloseJoysticks();
std::string JoystickName(int index);
// One joystick's state: axes 0..7 as reported (missing ones 0), hats 0..3 in
// hundredths of a degree clockwise from up (centred 0xFFFFFFFF), buttons
// 0..31 as 128 when pressed. False (record untouched) for a joystick that is
// not open or no longer attached.
struct JoystickReading {
  int32_t axes[8];
  uint32_t hats[4];
  uint8_t buttons[32];
};
bool ReadJoystick(int index, JoystickReading& reading);
// A constant force: direction as Cartesian x, y in -32767..32767, level
// 0..32767, length in milliseconds (0: stop).
struct ConstantForce {
  int16_t directionX;
  int16_t directionY;
  uint16_t level;
  uint32_t lengthMs;
};
// Plays the force on the joystick's haptic device, replacing its last effect;
// without one, rumbles both motors at `motors` (0..65535) for the length.
// Nothing where the joystick can do neither.
void RumbleJoystick(int index, const ConstantForce& force, uint16_t motors);
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- files
// File handles are small integers; kNoFile means none. Reads and writes take
// an explicit offset, so the caller's position is the only file pointer.
using FileHandle = int;
constexpr FileHandle kNoFile = -1;
FileHandle OpenExistingForReading(const std::string& path);
FileHandle CreateForWriting(const std::string& path);  // truncates; read and write access
FileHandle OpenForAppending(const std::string& path);  // creates when missing; read and write access
void CloseFileHandle(FileHandle file);
int64_t FileHandleSize(FileHandle file);  // -1 on failure
// Bytes read or written at the offset, or -1.
int64_t ReadAt(FileHandle file, int64_t offset, void* buffer, size_t count);
int64_t WriteAt(FileHandle file, int64_t offset, const void* buffer, size_t count);
bool IsDirectoryPath(const std::string& path);
bool MakeDirectory(const std::string& path);
}  // namespace vnt::platform

namespace vnt::platform {
// ---------------------------------------------------------------- audio
// The sound device: 22050 Hz, 16-bit stereo, at most 1024 frames a
// buffer, no format changes allowed (SDL converts for the hardware).
// `mix` adds the sound effects to each buffer after the music was mixed
// into it; it runs on the audio thread.
using AudioMixFunction = void (*)(int16_t* stereo, int frames);
constexpr int kAudioRate = 22050;
bool OpenAudioDevice(AudioMixFunction mix, std::string& reason);
void CloseAudioDevice();
// Samples (16-bit, `channels` interleaved) from one rate to another.
bool ResampleAudio(const std::vector<int16_t>& in, int channels, int fromRate, int toRate,
                   std::vector<int16_t>& out);

// Background music through the device's music decoder.
bool LoadMusicFile(const std::string& path);
bool StartMusic();
// The loaded music's length in seconds, or a negative number when unknown.
double MusicLength();
// True once the music started last has played to its end.
bool MusicEnded();
void FreeMusic();
// 0..128.
void SetMusicLevel(int level);
}  // namespace vnt::platform
