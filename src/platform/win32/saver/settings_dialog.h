#pragma once
// The screen saver's settings: a small dialog with the four questions and
// their answers, OK and Cancel, over the window that asked for it.

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/saver/saver_settings.h"

namespace quombel {

// Why the answers cannot be kept, empty when they can.
using AnswersFault = std::function<std::string(const SaverAnswers&)>;

// Shows the dialog with these answers filled in; the answers taken with OK
// (once fault has nothing against them), nothing on Cancel.
std::optional<SaverAnswers> run_settings_dialog(HWND owner,
                                                const std::array<std::string_view, 4>& questions,
                                                const SaverAnswers& answers,
                                                const AnswersFault& fault);

}  // namespace quombel
