#include "platform/command_line/command_line.h"

#include <getopt.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/font/utf8_cp437.h"
#include "platform/quoted_word.h"

namespace quombel {

namespace {

// Long options that have no short form get codes above any character: this
// plus the option's name.
constexpr int kLongCode = 256;

constexpr int long_code(OptionName name) {
  return kLongCode + static_cast<int>(name);
}

constexpr char kShortOptions[] = "+:hVfa:";

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"fullscreen", no_argument, nullptr, 'f'},
    {"answers", required_argument, nullptr, 'a'},
    {"root", no_argument, nullptr, long_code(OptionName::root)},
    {"window-id", required_argument, nullptr, long_code(OptionName::window_id)},
    {"time", required_argument, nullptr, long_code(OptionName::time)},
    {"record", required_argument, nullptr, long_code(OptionName::record)},
    {"random-number", required_argument, nullptr, long_code(OptionName::random_number)},
    {"colorblind", required_argument, nullptr, long_code(OptionName::colorblind)},
    {"speed", required_argument, nullptr, long_code(OptionName::speed)},
    {"drug", required_argument, nullptr, long_code(OptionName::drug)},
    {nullptr, 0, nullptr, 0},
};

// How an option the reader stopped at was written: "-x" for a short one, the
// long one as the user wrote it, without a value given after '='.
std::string option_word(const char* word, int short_option) {
  std::string text = word;
  if (!text.starts_with("--")) return std::string("-") + static_cast<char>(short_option);
  if (const std::size_t equals = text.find('='); equals != std::string::npos) text.resize(equals);
  return text;
}

}  // namespace

CommandLine read_command_line(int argc, char* const argv[]) {
  CommandLine line;
  if (const char* saver_window = std::getenv("XSCREENSAVER_WINDOW")) {
    line.saver_window = saver_window;
  }
  // getopt keeps its place in globals: start afresh, and say nothing of its own.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The options end at the first operand ('+'), so the word getopt reads
    // next is the one at optind; a group of short options stays there.
    const int index = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 'h':
        line.options.push_back({OptionName::help, ""});
        break;
      case 'V':
        line.options.push_back({OptionName::version, ""});
        break;
      case 'f':
        line.options.push_back({OptionName::fullscreen, ""});
        break;
      case 'a':
        line.options.push_back({OptionName::answers, cp437_text(optarg)});
        break;
      case ':': {
        // A long option given a value after '=' has one: getopt complains of
        // a value where the option takes none (MinGW's says ':' for it,
        // glibc's '?').
        const bool given_one = std::string_view(argv[index]).starts_with("--") &&
                               std::string_view(argv[index]).find('=') != std::string_view::npos;
        line.complaint = "option " + quoted_word(option_word(argv[index], optopt)) +
                         (given_one ? " takes no value" : " needs a value");
        return line;
      }
      default: {
        if (code >= kLongCode) {
          line.options.push_back(
              {static_cast<OptionName>(code - kLongCode), optarg != nullptr ? optarg : ""});
          break;
        }
        const std::string word = option_word(argv[index], optopt);
        // A long option that getopt knows but that was given a value: optopt names it.
        const bool knows_it = word.starts_with("--") && optopt != 0;
        line.complaint = knows_it ? "option " + quoted_word(word) + " takes no value"
                                  : "unknown option " + quoted_word(word);
        return line;
      }
    }
  }
  if (optind < argc) line.complaint = "unexpected argument " + quoted_word(argv[optind]);
  return line;
}

}  // namespace quombel
