// Vantrel runtime: the one header a compiled program includes. It declares
// the language's types (Num, Int, DynString, DynArray) and every command as a free
// function in the global namespace.
#pragma once

#include "core/debug_hooks.h"
#include "core/frame_loop.h"
#include "core/gl_window.h"
#include "core/program_end.h"
#include "core/program_interface.h"
#include "core/project_settings.h"
#include "core/runtime_state.h"
#include "core/startup.h"
#include "core/timer.h"
#include "core/types.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/image_saving.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/text_output.h"
#include "system/file_channels.h"
#include "system/file_utilities.h"
#include "system/line_store.h"
#include "text/data_list.h"
#include "text/dyn_array.h"
#include "text/dyn_string.h"
#include "text/error_codes.h"
#include "text/math_commands.h"
#include "text/string_commands.h"
