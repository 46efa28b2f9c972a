#pragma once
// The Windows platform: a window for the picture and the keyboard, the
// system's clocks and waits, standard input read ahead when it is piped, the
// console's Ctrl+C, the bell, and the console font carried in the program.
// Its place among the others is in platform/README.md; its own files, by concern:
// - win32_platform: the Platform itself over platform/runtime's
//   RuntimePlatform, and the runtime's hooks: the message queue looked at
//   when something may have come, short waits slept.
// - window: the Win32Window in each placement (platform/window_kind.h), its
//   procedure and Alt+Enter;
//   window_paint, the picture painted into it, whole or by changed rows.
// - win32_keys: key messages made PC key presses (through the shared codes).
// - stdin_reader, console_signals: piped standard input; Ctrl+C and the
//   console's other ends taken as signals.
// - embedded_font: the console font inside the program.
// - record/: --record, the frames shown as a GIF that Windows' own encoder
//   compresses, beside the drawing (win32_recorder).
// - handle_write: the standard streams written whole.
// - saver/: saver_command, saver_settings, settings_dialog, the screen saver's
//   command line, its answers kept in the registry, and the dialog that sets them.
// The entry, for quombel.exe and quombel.scr alike, is app/windows/main.cpp.

#include <memory>

#include "platform/platform.h"
#include "platform/win32/record/win32_recorder.h"
#include "platform/win32/window.h"

namespace quombel {

// Placed as a screen saver (every monitor, /s) or its preview (/p HWND) the
// platform takes no keys as presses (any input ends the saver, the preview
// takes none), leaves standard input alone, and no one is there to answer.
// Each frame the window shows goes into the recording, when one is given
// (see start_recorder); it is finished as the platform shuts down.
std::unique_ptr<Platform> make_win32_platform(const WindowPlacement& place = {},
                                              std::unique_ptr<Win32Recorder> recording = {});

}  // namespace quombel
