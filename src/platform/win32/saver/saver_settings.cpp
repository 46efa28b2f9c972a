/*
 * Keeps the four answers in the user's registry, each under the value name at the same index.
 * Reading leaves out what is missing or not text; writing creates the key if need be.
 */
#include "platform/win32/saver/saver_settings.h"

#include <windows.h>

namespace quombel {

std::array<std::optional<std::string>, 4> read_saver_answers() {
  std::array<std::optional<std::string>, 4> answers;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey.data(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return answers;
  }
  for (std::size_t i = 0; i < answers.size(); ++i) {
    wchar_t text[256] = {};
    // One character is held back, so the text ends in a zero even if the stored value does not. A
    // value over 510 bytes fails the query and counts as not stored.
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, kSettingsValues[i].data(), nullptr, &type,
                         reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      continue;
    }
    // The answers are numbers: their characters are all in the first 128.
    std::string answer;
    for (const wchar_t* c = text; *c != 0; ++c) {
      if (*c < 128) answer.push_back(static_cast<char>(*c));
    }
    answers[i] = answer;
  }
  RegCloseKey(key);
  return answers;
}

bool write_saver_answers(const SaverAnswers& answers) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey.data(), 0, nullptr, 0, KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = true;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::wstring text(answers[i].begin(), answers[i].end());
    // After the first failure the rest are not tried, and values already written stay. The size
    // counts the closing zero: "12" takes 6 bytes.
    written = written && RegSetValueExW(key, kSettingsValues[i].data(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) ==
                             ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return written;
}

}  // namespace quombel
