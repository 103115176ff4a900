// libjpeg's errors for frames that call it: instead of ending the process,
// an error jumps back to the frame's setjmp point, and messages are dropped.
// The frames that set the jump hold plain C data only.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vnt {

struct JumpingErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

// Makes `errors` the error manager of `info` (a compress or decompress struct).
inline jpeg_error_mgr* UseJumpingErrors(JumpingErrorManager& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  manager->error_exit = [](j_common_ptr info) {
    longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
  };
  manager->output_message = [](j_common_ptr) {};
  return manager;
}

}  // namespace vnt
