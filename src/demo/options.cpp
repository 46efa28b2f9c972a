/*
 * Turns the parsed command line into one outcome: a run with its options, a text to print, or a
 * refusal. decide_options walks the given options in order and checks each value as it comes; only
 * afterwards does it look for options that contradict each other and pick the window. The parsers
 * return nullopt for text they cannot use, and decide_options words the complaint. entries_to_type
 * works on the settled options and fills in the missing answers for a screen saver. The help and
 * version texts are built here too.
 */
#include "demo/options.h"

#include "demo/answers_check.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/quoted_word.h"
#include "services/input/line_input.h"
#include "services/input/number_parse.h"
#include "services/stop/error_numbers.h"

namespace quombel {

namespace {

constexpr std::string_view kName = "quombel";
constexpr std::string_view kVersion = QUOMBEL_VERSION;
constexpr std::size_t kQuestions = kDialogueQuestions;

// Callers pass the complaint without the program's name or a final newline; both are added here,
// with the hint about --help.
OptionsOutcome refuse(std::string complaint) {
  OptionsOutcome outcome;
  outcome.status = 2;
  outcome.err = std::string(kName) + ": " + complaint + "\nTry '" + std::string(kName) +
                " --help' for more information.\n";
  return outcome;
}

OptionsOutcome finish(std::string text) {
  OptionsOutcome outcome;
  outcome.out = std::move(text);
  return outcome;
}

// The options that answer one question each, in the dialogue's order.
constexpr std::string_view kQuestionOptions[kQuestions] = {"--random-number", "--colorblind",
                                                           "--speed", "--drug"};

// Works by subtraction, so the enumerators from random_number on must stand together in the
// dialogue's order, which is also that of kQuestionOptions. A name outside those four gives
// nullopt.
std::optional<std::size_t> question_of(OptionName name) {
  const auto index = static_cast<int>(name) - static_cast<int>(OptionName::random_number);
  if (index < 0 || index >= static_cast<int>(kQuestions)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// Why the answer to one question cannot be typed; empty when it can. Given
// for its question alone, it must be a number the dialogue accepts.
std::string answer_fault(const std::string& answer) {
  // Comes before the number is parsed, so that a control character or too great a length is named
  // as such and not as a bad number.
  if (std::string fault = answers_fault({answer}); !fault.empty()) return fault;
  const ParseResult parsed = parse_number(answer);
  if (parsed.accepted) return "";
  return quoted_word(answer) +
         (parsed.error_number == kOverflow ? " is too large" : " is not a number");
}

// The entries that answer the questions up to the last one given: each the
// answer given for it, or the screen saver's.
std::vector<std::string> compose_answers(
    const std::array<std::optional<std::string>, kQuestions>& by_question) {
  std::vector<std::string> answers;
  std::size_t given = 0;
  // Each question gets an entry at first, and given ends as the number of entries to keep. With
  // only --speed=5 the list holds the saver's first two answers, 5 and the saver's fourth, and
  // given is 3.
  for (std::size_t question = 0; question < kQuestions; ++question) {
    answers.emplace_back(by_question[question].value_or(std::string(kSaverAnswers[question])));
    if (by_question[question]) given = question + 1;
  }
  // Drops the saver's answers after the last given one, so that those questions are still asked;
  // with --speed=5 that is the fourth.
  answers.resize(given);
  return answers;
}

// Built from kSaverAnswers, so that both help texts name the same answers that entries_to_type
// adds.
std::string saver_answers_text() {
  std::string text;
  for (const std::string_view answer : kSaverAnswers) {
    if (!text.empty()) text += ',';
    text += answer;
  }
  return text;
}

}  // namespace

std::optional<unsigned long> parse_window_id(std::string_view text) {
  int base = 10;
  // std::from_chars does not take a 0x prefix, so it is removed here and the base set instead:
  // 0x1A is read as 26.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id, base);
  // stop must have reached the end, or 12ab would pass as 12. A bare 0x leaves an empty text,
  // which is refused as well.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  // unsigned long may have 64 bits, so the 32-bit bound needs its own check. Zero is refused
  // because the placements below use 0 where no window is named.
  if (id == 0 || id > 0xFFFFFFFFul) return std::nullopt;
  return id;
}

// Each part is cut off the front of text in turn, so the lambdas that take parts share it by
// reference, and whatever is left at the end is a fault. 7:05:09.5 gives 7, 5, 9 and 50, the last
// in hundredths.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  // The digits at the front of text, at most max of them, taken off it.
  const auto take_digits = [&text](std::size_t max) {
    std::size_t count = 0;
    while (count < max && count < text.size() && text[count] >= '0' && text[count] <= '9') {
      ++count;
    }
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
  };
  const auto take_mark = [&text](char mark) {
    const bool there = text.starts_with(mark);
    if (there) text.remove_prefix(1);
    return there;
  };
  // Gets at most two digits each time, so the number cannot overflow.
  const auto value = [](std::string_view digits) {
    int number = 0;
    for (const char digit : digits) number = number * 10 + (digit - '0');
    return number;
  };
  const std::string_view hours = take_digits(2);
  if (hours.empty() || !take_mark(':')) return std::nullopt;
  const std::string_view minutes = take_digits(2);
  if (minutes.size() != 2 || !take_mark(':')) return std::nullopt;
  const std::string_view seconds = take_digits(2);
  if (seconds.size() != 2) return std::nullopt;
  std::string_view fraction = "0";
  if (take_mark('.')) {
    fraction = take_digits(2);
    if (fraction.empty()) return std::nullopt;
  }
  // A single digit after the point means tenths: .5 becomes 50, while .05 stays 5.
  const TimeOfDay time{value(hours), value(minutes), value(seconds),
                       fraction.size() == 1 ? value(fraction) * 10 : value(fraction)};
  // A third digit of the fraction is still in text here, so 12:00:00.123 is refused.
  if (!text.empty() || time.hours > 23 || time.minutes > 59 || time.seconds > 59) {
    return std::nullopt;
  }
  return time;
}

OptionsOutcome decide_options(const CommandLine& line) {
  if (!line.complaint.empty()) return refuse(line.complaint);
  OptionsOutcome outcome;
  outcome.run = true;
  Options& options = outcome.options;
  bool full_screen = false;
  bool root = false;
  std::optional<unsigned long> window_id;
  bool answers_given = false;
  std::array<std::optional<std::string>, kQuestions> by_question;
  // The first faulty value, --help or --version ends the walk: a bad --time before --help is
  // refused, while one after it is not looked at. A value given again replaces the earlier one.
  for (const GivenOption& given : line.options) {
    switch (given.name) {
      case OptionName::help: {
        // This outcome hides the one being filled, so nothing gathered so far goes out with the
        // help.
        OptionsOutcome outcome = finish(usage_text());
        outcome.help = true;
        return outcome;
      }
      case OptionName::version:
        return finish(version_text());
      case OptionName::fullscreen:
        full_screen = true;
        break;
      case OptionName::root:
        root = true;
        break;
      case OptionName::window_id:
        window_id = parse_window_id(given.value);
        if (!window_id) {
          return refuse("--window-id: " + quoted_word(given.value) + " is not a window id");
        }
        break;
      case OptionName::time:
        options.time = parse_time_of_day(given.value);
        if (!options.time) {
          return refuse("--time: " + quoted_word(given.value) +
                        " is not a time of day (HH:MM:SS.CC)");
        }
        break;
      case OptionName::answers:
        // Entries given one by one are kept as they are, commas included, and may hold some
        // control characters; only a plain value is split.
        options.answers = given.entries ? *given.entries : split_answers(given.value);
        if (const std::string fault = answers_fault(options.answers, given.entries.has_value());
            !fault.empty()) {
          return refuse("--answers: " + fault);
        }
        answers_given = true;
        break;
      case OptionName::random_number:
      case OptionName::colorblind:
      case OptionName::speed:
      case OptionName::drug: {
        // The case labels above are just the names question_of knows, so the optional holds a
        // value here.
        const std::size_t question = *question_of(given.name);
        if (const std::string fault = answer_fault(given.value); !fault.empty()) {
          return refuse(std::string(kQuestionOptions[question]) + ": " + fault);
        }
        by_question[question] = given.value;
        break;
      }
      case OptionName::record:
        if (given.value.empty()) return refuse("--record: no file named");
        options.record = given.value;
        break;
    }
  }
  // Checked after the loop, so that the order on the command line does not matter. first is the
  // earliest question answered, not the first option given, and the message names its option.
  if (const auto first = std::find_if(by_question.begin(), by_question.end(),
                                      [](const auto& answer) { return answer.has_value(); });
      first != by_question.end()) {
    if (answers_given) {
      return refuse("--answers and " + std::string(kQuestionOptions[first - by_question.begin()]) +
                    " both give answers");
    }
    options.answers = compose_answers(by_question);
  }
  if (root && window_id) return refuse("--root and --window-id name two windows");
  if (full_screen && (root || window_id)) {
    return refuse(std::string("--fullscreen is for a window of its own, not ") +
                  (root ? "--root" : "--window-id"));
  }
  // The order of the branches is the precedence: --fullscreen and --window-id come before the
  // environment's window, and --root decides alone only when the environment names none.
  if (full_screen) {
    options.placement = {WindowKind::full_screen, 0};
  } else if (window_id) {
    options.placement = {WindowKind::preview, *window_id};
  } else if (line.saver_window && !line.saver_window->empty()) {
    // A screen saver names its window in the environment, and may add --root
    // all the same, as it does for every program it starts. Without --root
    // the variable is only inherited, and an unusable one does not stop a run
    // in a window of its own; with it, the saver's window is wanted.
    window_id = parse_window_id(*line.saver_window);
    const std::string fault =
        "XSCREENSAVER_WINDOW: " + quoted_word(*line.saver_window) + " is not a window id";
    if (window_id) {
      options.placement = {WindowKind::saver, *window_id};
    } else if (root) {
      return refuse(fault);
    } else {
      outcome.notes = std::string(kName) + ": " + fault + "; it was left aside\n";
    }
  } else if (root) {
    options.placement = {WindowKind::saver, 0};
  }
  return outcome;
}

std::vector<std::string> entries_to_type(const Options& options) {
  std::vector<std::string> entries = options.answers;
  if (!is_screen_saver(options.placement)) return entries;
  // Rejected answers stay in the list but settle no question, so the filling starts from the
  // accepted count. If only the second of two answers is accepted, it settles the first question,
  // and the saver's answers to the second, third and fourth follow.
  for (std::size_t question = taken_answers(entries).accepted; question < kQuestions; ++question) {
    entries.emplace_back(kSaverAnswers[question]);
  }
  return entries;
}

namespace {

// The help's parts that the Linux and the Windows programs share.
constexpr std::string_view kUsageStart =
    "Usage: quombel [OPTION]...\n"
    "A screen saver with a mind of its own: it asks four numbers, then draws\n"
    "until a key is pressed.\n"
    "\n"
    "  -a, --answers=LIST   type these answers into the dialogue, separated by\n"
    "                       commas; the questions left are asked as usual\n"
    "      --random-number=N, --colorblind=N, --speed=N, --drug=N\n"
    "                       answer one question of the dialogue; the questions\n"
    "                       before it that are not answered take the screen\n"
    "                       saver's answers; not together with --answers\n"
    "  -f, --fullscreen     show the picture on the whole screen (Alt+Enter\n"
    "                       switches between the screen and a window)\n";
// Kept apart from the record line because usage_text puts --root between the two.
constexpr std::string_view kUsageTime =
    "      --time=TIME      seed the drawing from the time of day TIME, given as\n"
    "                       HH:MM:SS or HH:MM:SS.CC, instead of the clock\n";
constexpr std::string_view kUsageRecord =
    "      --record=FILE    record what the window shows into FILE, an animated GIF\n";
constexpr std::string_view kUsageEnd =
    "  -h, --help           show this help and end\n"
    "  -V, --version        show the name and version and end\n"
    "\n";

}  // namespace

std::string usage_text() {
  return std::string(kUsageStart) + std::string(kUsageRecord) +
         "      --root           draw on the screen's root window, as a screen saver\n" +
         std::string(kUsageTime) +
         "      --window-id=ID   draw into the window with this X id, as a screen saver\n" +
         std::string(kUsageEnd) +
         "When XSCREENSAVER_WINDOW names a window, the program draws into that\n"
         "window, with or without --root, unless -f or --window-id is given.\n"
         "As a screen saver it reads nothing from the terminal, takes the answers\n"
         "it is not given from " +
         saver_answers_text() + " and draws until it is ended by a signal.\n";
}

// Shares its option lines with usage_text, so a change to one of those constants shows in both
// helps.
std::string windows_usage_text() {
  return std::string(kUsageStart) + std::string(kUsageRecord) + std::string(kUsageTime) +
         std::string(kUsageEnd) +
         "As a screen saver (quombel.scr, or quombel.exe given one of these first):\n"
         "  /s                   draw on every monitor until a key, a click or a\n"
         "                       move of the mouse\n"
         "  /p HWND              draw into the preview window HWND\n"
         "  /c, /c:HWND          the settings dialog (over the window HWND): the\n"
         "                       answers /s and /p take, " +
         saver_answers_text() +
         " when unset\n"
         "\n"
         "--root and --window-id are the Linux program's: they are refused here.\n"
         "XSCREENSAVER_WINDOW is ignored.\n";
}

std::string version_text() {
  return std::string(kName) + " " + std::string(kVersion) + "\n";
}

}  // namespace quombel
