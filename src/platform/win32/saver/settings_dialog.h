#pragma once
// The screen saver's settings: a small dialog with the four questions and
// their answers, OK and Cancel, over the window that asked for it.

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/saver/saver_settings.h"

namespace quombel {

// Why the answer to a question (0 to 3) cannot be kept, empty when it can.
using AnswerFault = std::function<std::string(std::size_t, const std::string&)>;

// Shows the dialog with each question's label and answer filled in; the
// answers taken with OK once fault has nothing against any (else its reason
// in a box over the dialog, and the refused answer's field to type in
// again), nothing on Cancel.
std::optional<SaverAnswers> run_settings_dialog(HWND owner,
                                                const std::array<std::string, 4>& labels,
                                                const SaverAnswers& answers,
                                                const AnswerFault& fault);

}  // namespace quombel
