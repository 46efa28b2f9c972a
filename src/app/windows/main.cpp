// quombel on Windows: the program (quombel.exe) and the same file as a screen
// saver (quombel.scr), which Windows starts with /s, /p HWND or /c.

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "demo/flow.h"
#include "demo/guard/guarded_run.h"
#include "demo/options.h"
#include "demo/saver_answers.h"
#include "platform/command_line/command_line.h"
#include "platform/quoted_word.h"
#include "platform/win32/handle_write.h"
#include "platform/win32/saver/saver_command.h"
#include "platform/win32/saver/saver_settings.h"
#include "platform/win32/saver/settings_dialog.h"
#include "platform/win32/win32_platform.h"

namespace {

std::string utf8_of(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

bool named_scr(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == ".scr";
}

// A program of the windowing subsystem started from a console writes to
// that console, when it has no other standard output.
void attach_parent_console() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) AttachConsole(ATTACH_PARENT_PROCESS);
}

void write_to(DWORD which, std::string_view text) {
  quombel::write_all(GetStdHandle(which), text);
}

// The run as on the desktop; a recording that cannot be made is refused
// before anything opens.
int run(const quombel::WindowPlacement& place, const quombel::OptionsOutcome& options) {
  const auto make_platform = [&place, &options]() -> quombel::MadePlatform {
    std::unique_ptr<quombel::Win32Recorder> recording;
    if (const std::string& path = options.options.record; !path.empty()) {
      recording = std::make_unique<quombel::Win32Recorder>();
      std::string reason;
      if (!quombel::start_recorder(*recording, path, reason)) {
        write_to(STD_ERROR_HANDLE, "quombel: --record: cannot write " + quombel::quoted_word(path) +
                                       ": " + reason + "\n");
        return {nullptr, 2};
      }
    }
    return {quombel::make_win32_platform(place, std::move(recording))};
  };
  return quombel::run_guarded(
      make_platform, [](std::string_view line) { write_to(STD_OUTPUT_HANDLE, line); }, options);
}

int run_settings(HWND owner) {
  // A window gone since Windows named it: the dialog as with none.
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  std::array<std::string, 4> labels;
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = quombel::saver_answer_label(i);
  const auto taken = quombel::run_settings_dialog(
      owner, labels, quombel::saver_answers(quombel::read_saver_answers()),
      quombel::saver_answer_fault);
  if (taken && !quombel::write_saver_answers(*taken)) {
    MessageBoxW(owner, L"The settings cannot be stored.", L"quombel", MB_OK | MB_ICONERROR);
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
  // The picture's pixels are the screen's, at a whole scale: Windows is not
  // to stretch the window for a display's scaling setting.
  SetProcessDPIAware();
  attach_parent_console();
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(utf8_of(wargv[i]));
  const std::string program = argc > 0 ? utf8_of(wargv[0]) : std::string("quombel");

  const quombel::SaverCommand saver = quombel::read_saver_command(words, named_scr(program));
  if (!saver.complaint.empty()) {
    write_to(STD_ERROR_HANDLE, "quombel: " + saver.complaint + "\n");
    return 2;
  }
  switch (saver.action) {
    case quombel::SaverAction::settings:
      return run_settings(reinterpret_cast<HWND>(saver.window));
    case quombel::SaverAction::run:
    case quombel::SaverAction::preview: {
      const quombel::SaverAnswers answers = quombel::saver_answers(quombel::read_saver_answers());
      quombel::OptionsOutcome options;
      options.options.answers.assign(answers.begin(), answers.end());
      const quombel::WindowPlacement place{saver.action == quombel::SaverAction::run
                                               ? quombel::WindowKind::saver
                                               : quombel::WindowKind::preview,
                                           saver.window};
      return run(place, options);
    }
    case quombel::SaverAction::none:
      break;
  }

  std::vector<char*> argv;
  std::vector<std::string> all = {program};
  all.insert(all.end(), words.begin(), words.end());
  for (std::string& word : all) argv.push_back(word.data());
  argv.push_back(nullptr);
  quombel::CommandLine line = quombel::read_command_line(static_cast<int>(all.size()), argv.data());
  // X's screen saver hands its window down in the environment: no window of
  // Windows', and a program started from such a session is no screen saver.
  line.saver_window.reset();
  quombel::OptionsOutcome options = quombel::decide_options(line);
  if (options.help) options.out = quombel::windows_usage_text();
  if (!options.run) {
    write_to(STD_OUTPUT_HANDLE, options.out);
    write_to(STD_ERROR_HANDLE, options.err);
    return options.status;
  }
  // The options' own window and full screen are the Windows program's too;
  // a saver's window comes from /s and /p, not from the options.
  if (quombel::is_screen_saver(options.options.placement)) {
    write_to(STD_ERROR_HANDLE,
             "quombel: --root and --window-id are for X; on Windows the screen saver runs "
             "with /s\n");
    return 2;
  }
  return run(options.options.placement, options);
}
