/*
 * Pumps platform messages, optionally running the program's VNT_WIN32_MSG function with each
 * peeked message exposed through hookMessage and the HookMessage accessors.
 */
#include "base/message_pump.h"

namespace vnt {

platform::Message hookMessage;

namespace {

// Three states because a null messageHook alone cannot tell an absent hook from one not yet
// searched for.
enum class HookLookup { NotYet, Absent, Present };
HookLookup hookLookup = HookLookup::NotYet;
ProgramFunctionPointer messageHook = nullptr;

}  // namespace

ProgramFunctionPointer MessageHook() {
  if (hookLookup == HookLookup::NotYet) {
    messageHook = FindProgramFunction("VNT_WIN32_MSG");
    hookLookup = messageHook != nullptr ? HookLookup::Present : HookLookup::Absent;
  }
  return messageHook;
}

Int PumpMessages(ProgramFunctionPointer hook) {
  platform::Message message;
  if (hook == nullptr) {
    while (platform::PeekMessage(message, true)) platform::DispatchMessage(message);
  } else {
    while (platform::PeekMessage(message, false)) {
      hookMessage = message;
      hook();
      // Zeroed again so the accessors read zero outside a hook call.
      hookMessage = platform::Message{};
      if (platform::PeekMessage(message, true)) platform::DispatchMessage(message);
    }
  }
  // Always 1; the hook's return value is ignored.
  return 1;
}

}  // namespace vnt

Int HookMessageId() { return static_cast<Int>(vnt::hookMessage.message); }
Int HookMessageWParam() { return static_cast<Int>(vnt::hookMessage.wParam); }
Int HookMessageLParam() { return static_cast<Int>(vnt::hookMessage.lParam); }
