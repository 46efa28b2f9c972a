#pragma once
// The screen saver's four answers, kept under HKEY_CURRENT_USER\Software\quombel
// as text, one value a question.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quombel {

inline constexpr std::wstring_view kSettingsKey = L"Software\\quombel";
inline constexpr std::array<std::wstring_view, 4> kSettingsValues = {
    L"Random number", L"Colorblind", L"Speed", L"Drug"};

using SaverAnswers = std::array<std::string, 4>;

// The answers stored, each one nothing when it is not there.
std::array<std::optional<std::string>, 4> read_saver_answers();

// False when the key cannot be written.
bool write_saver_answers(const SaverAnswers& answers);

}  // namespace quombel
