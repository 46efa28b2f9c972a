/*
 * Builds command lines as main would receive them and checks what the option code decides: run or
 * end, exit status, the text for both streams, and the options handed to the program. Most tests
 * walk a table of cases through outcome_of, which fixes the screen saver variable in the
 * environment, passes the words through read_command_line and decide_options, and returns the
 * outcome for comparison. The variable belongs to the whole process, so it is settled before a
 * parse and removed after it. The last test skips parsing and hands an Options value straight to
 * entries_to_type.
 */
#include "platform/command_line/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "demo/options.h"

namespace quombel {
namespace {

#ifdef _WIN32
// The Windows C library sets and removes a variable through one call.
void setenv(const char* name, const char* value, int) {
  // The third parameter, the overwrite flag, is dropped because _putenv_s replaces an existing
  // value anyway, which is what the callers' 1 asks for.
  _putenv_s(name, value);
}
void unsetenv(const char* name) {
  _putenv_s(name, "");
}
#endif

// The outcome of a command line, with XSCREENSAVER_WINDOW set as given.
OptionsOutcome outcome_of(std::vector<std::string> words,
                          std::optional<std::string> saver_window = std::nullopt) {
  // The variable is either set or removed before parsing, so a value inherited from the shell that
  // runs the tests cannot turn a plain case into a screen saver's.
  if (saver_window) {
    setenv("XSCREENSAVER_WINDOW", saver_window->c_str(), 1);
  } else {
    unsetenv("XSCREENSAVER_WINDOW");
  }
  // The program name takes the place of argv[0]. Since words is a copy, the insertion leaves the
  // caller's table as it was.
  words.insert(words.begin(), "quombel");
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so they are taken only after the insertion,
  // which moves the strings, and words must not change until the parse is over.
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null matches what main receives. It is not counted in the argc passed below, which
  // is words.size().
  argv.push_back(nullptr);
  const OptionsOutcome outcome =
      decide_options(read_command_line(static_cast<int>(words.size()), argv.data()));
  // Removed again so that later code in this process does not see a screen saver's window.
  unsetenv("XSCREENSAVER_WINDOW");
  return outcome;
}

// Without a newline find gives npos and substr then returns the whole text, so an empty output
// compares equal to an empty expectation.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Negative, so it cannot be mistaken for 0 or 2, the exit statuses the table expects.
constexpr int kRuns = -1;

TEST(CommandLine, StatusAndFirstLineOfOutput) {
  struct Case {
    std::vector<std::string> words;
    int status;  // kRuns when the program is to run
    // Only the first line of each stream is compared with out and err, so the help text may grow
    // without touching the table.
    std::string out;
    std::string err;
  };
  const std::string usage = "Usage: quombel [OPTION]...";
  const std::string hint = "Try 'quombel --help' for more information.";
  // Some rows depend on their neighbours. A wrong word after --version still gives status 2, so
  // the whole line is judged before anything is printed. The value 4294967296 is 2^32, one more
  // than 32 bits hold. Five numbers are one answer too many, yet "x,1,2,3,4" runs because x is
  // rejected and leaves four; 255 characters pass where 256 do not.
  const std::vector<Case> cases = {
      {{}, kRuns, "", ""},
      {{"-h"}, 0, usage, ""},
      {{"--help"}, 0, usage, ""},
      {{"--he"}, 0, usage, ""},  // a long option may be shortened
      {{"-V"}, 0, "quombel 1.0.0", ""},
      {{"--version"}, 0, "quombel 1.0.0", ""},
      {{"-f", "-h"}, 0, usage, ""},
      {{"--version", "--bogus"}, 2, "", "quombel: unknown option '--bogus'"},
      {{"-x"}, 2, "", "quombel: unknown option '-x'"},
      {{"-fx"}, 2, "", "quombel: unknown option '-x'"},
      {{"--fullscreen", "-fq"}, 2, "", "quombel: unknown option '-q'"},
      {{"-a"}, 2, "", "quombel: option '-a' needs a value"},
      {{"--answers"}, 2, "", "quombel: option '--answers' needs a value"},
      {{"--window-id"}, 2, "", "quombel: option '--window-id' needs a value"},
      {{"--help=yes"}, 2, "", "quombel: option '--help' takes no value"},
      {{"--root=1"}, 2, "", "quombel: option '--root' takes no value"},
      {{"--fullscreen=yes"}, 2, "", "quombel: option '--fullscreen' takes no value"},
      {{"--full=yes"}, 2, "", "quombel: option '--full' takes no value"},
      {{"--answers="}, kRuns, "", ""},
      {{"now"}, 2, "", "quombel: unexpected argument 'now'"},
      {{"-f", "now", "-h"}, 2, "", "quombel: unexpected argument 'now'"},
      {{"--", "-h"}, 2, "", "quombel: unexpected argument '-h'"},
      {{"--window-id=0"}, 2, "", "quombel: --window-id: '0' is not a window id"},
      {{"--window-id=12x"}, 2, "", "quombel: --window-id: '12x' is not a window id"},
      {{"--window-id=0x"}, 2, "", "quombel: --window-id: '0x' is not a window id"},
      {{"--window-id=-5"}, 2, "", "quombel: --window-id: '-5' is not a window id"},
      {{"--window-id=4294967296"}, 2, "", "quombel: --window-id: '4294967296' is not a window id"},
      {{"--root", "--window-id=5"}, 2, "", "quombel: --root and --window-id name two windows"},
      {{"-f", "--root"}, 2, "", "quombel: --fullscreen is for a window of its own, not --root"},
      {{"--window-id", "7", "-f"},
       2,
       "",
       "quombel: --fullscreen is for a window of its own, not --window-id"},
      {{"-a", "1,2,3,4,5"}, 2, "", "quombel: --answers: more than four answers"},
      {{"-a", "x,1,2,3,4,y"}, 2, "", "quombel: --answers: more than four answers"},
      {{"-a", "1\t2"}, 2, "", "quombel: --answers: an answer holds a control character"},
      {{"-a", std::string(256, '1')},
       2,
       "",
       "quombel: --answers: an answer is longer than 255 characters"},
      {{"--time=24:00:00"},
       2,
       "",
       "quombel: --time: '24:00:00' is not a time of day (HH:MM:SS.CC)"},
      {{"--time"}, 2, "", "quombel: option '--time' needs a value"},
      {{"--time", "9:05:00"}, kRuns, "", ""},
      {{"--time=10:25:34.69", "-a7,0,0,0"}, kRuns, "", ""},
      {{"-a", "x,1,2,3,4"}, kRuns, "", ""},  // a rejected answer does not count
      {{"-a", std::string(255, '1')}, kRuns, "", ""},
      {{"-a1,2", "-f"}, kRuns, "", ""},
      {{"--answers", "1"}, kRuns, "", ""},
      {{"--root"}, kRuns, "", ""},
      {{"--window-id=0x1C00005"}, kRuns, "", ""},
      {{"--record"}, 2, "", "quombel: option '--record' needs a value"},
      {{"--record="}, 2, "", "quombel: --record: no file named"},
      {{"--record=a.gif", "--root"}, kRuns, "", ""},
  };
  for (const Case& c : cases) {
    // The words joined by spaces serve only to name the failing case in the messages.
    std::string line;
    for (const std::string& word : c.words) line += " " + word;
    const OptionsOutcome outcome = outcome_of(c.words);
    // A line that runs must leave both streams empty. Its status is not compared, as kRuns is only
    // a mark of this table.
    if (c.status == kRuns) {
      EXPECT_TRUE(outcome.run) << line;
      EXPECT_EQ(outcome.out + outcome.err, "") << line;
      continue;
    }
    EXPECT_FALSE(outcome.run) << line;
    EXPECT_EQ(outcome.status, c.status) << line;
    EXPECT_EQ(first_line(outcome.out), c.out) << line;
    EXPECT_EQ(first_line(outcome.err), c.err) << line;
    // For a refused line the whole error text is compared, so a second complaint or a missing hint
    // fails here although the first line matched.
    if (c.status == 2) {
      EXPECT_EQ(outcome.err, c.err + "\n" + hint + "\n") << line << ": one line and the hint";
    }
  }
}

TEST(CommandLine, WhereThePictureGoes) {
  struct Case {
    std::vector<std::string> words;
    std::optional<std::string> saver_window;
    WindowKind kind;
    // The window id expected, or 0 where no particular window is named.
    std::uintptr_t host;
  };
  // Ids are accepted in decimal and in hexadecimal with either case of the x: 0x1c00005 and
  // 29360133 are the same number. An option that names a place wins over the environment, while
  // --root takes the environment's window as its own.
  const std::vector<Case> cases = {
      {{}, std::nullopt, WindowKind::own, 0},
      {{"-a", "1"}, std::nullopt, WindowKind::own, 0},
      {{"-f"}, std::nullopt, WindowKind::full_screen, 0},
      {{"--fullscreen", "--fullscreen"}, std::nullopt, WindowKind::full_screen, 0},
      {{"--root"}, std::nullopt, WindowKind::saver, 0},
      {{"--window-id=0x1c00005"}, std::nullopt, WindowKind::preview, 0x1C00005},
      {{"--window-id", "29360133"}, std::nullopt, WindowKind::preview, 29360133},
      {{"--window-id=0XFFFFFFFF"}, std::nullopt, WindowKind::preview, 0xFFFFFFFF},
      // The screen saver's window from the environment, unless an option says otherwise.
      {{}, "0x400007", WindowKind::saver, 0x400007},
      {{"--root"}, "0x400007", WindowKind::saver, 0x400007},
      {{"--window-id=9"}, "0x400007", WindowKind::preview, 9},
      {{"-f"}, "0x400007", WindowKind::full_screen, 0},
      // An empty one names no window.
      {{}, "", WindowKind::own, 0},
      {{"--root"}, "", WindowKind::saver, 0},
      // One that is no window id, given no --root: warned of, and left aside.
      {{}, "none", WindowKind::own, 0},
      {{"-a", "1"}, "0x", WindowKind::own, 0},
      {{"--window-id=9"}, "none", WindowKind::preview, 9},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += " " + word;
    const OptionsOutcome outcome = outcome_of(c.words, c.saver_window);
    // Stops at the first refused line, since the placement compared below has meaning only for a
    // line that runs.
    ASSERT_TRUE(outcome.run) << line << outcome.err;
    EXPECT_EQ(outcome.options.placement.kind, c.kind) << line;
    EXPECT_EQ(outcome.options.placement.host, c.host) << line;
    // A usable id in the environment would have given saver, so a non-empty value together with
    // own means that the value was bad. In the row with --window-id=9 the value "none" was not
    // needed, and no note is expected.
    const bool warned = c.saver_window && !c.saver_window->empty() && c.kind == WindowKind::own;
    EXPECT_EQ(outcome.notes, warned ? "quombel: XSCREENSAVER_WINDOW: '" + *c.saver_window +
                                          "' is not a window id; it was left aside\n"
                                    : "")
        << line;
    EXPECT_EQ(outcome.err, "") << line;
  }
  // With --root the program is a screen saver's, whose window cannot be named.
  const OptionsOutcome bad = outcome_of({"--root"}, "\x1B[2Jnone");
  // The same kind of value that earned a note above is fatal here, and its escape byte must appear
  // as the four characters \x1B.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "quombel: XSCREENSAVER_WINDOW: '\\x1B[2Jnone' is not a window id\n"
            "Try 'quombel --help' for more information.\n");
}

// Whatever a bad value holds, its complaint is one short line that writes
// nothing but text to the terminal: the value quoted, its control characters
// and stray bytes escaped, a long one cut after 60 characters.
TEST(CommandLine, ABadValueIsShownQuotedEscapedAndCut) {
  struct Case {
    std::vector<std::string> words;
    std::string line;
  };
  // The cut counts characters, not bytes: after 59 sevens the first é is the 60th and stays whole
  // with its two bytes, the second is dropped, and the dots follow the closing quote. The literal
  // before "31m" is split because a hexadecimal escape would otherwise swallow the digits after
  // it.
  const std::vector<Case> cases = {
      {{"--window-id=\x1B[31mRED\x1B[0m"},
       "quombel: --window-id: '\\x1B[31mRED\\x1B[0m' is not a window id"},
      {{"--window-id=1\n2\r3\t4\x7F"},
       "quombel: --window-id: '1\\n2\\r3\\t4\\x7F' is not a window id"},
      {{"--window-id=" + std::string(131'000, '7')},
       "quombel: --window-id: '" + std::string(60, '7') + "'... is not a window id"},
      {{"--window-id=" + std::string(59, '7') + "\xC3\xA9\xC3\xA9"},
       "quombel: --window-id: '" + std::string(59, '7') + "\xC3\xA9'... is not a window id"},
      {{"--window-id=caf\xC3\xA9 \xE2\x82\xAC"},
       "quombel: --window-id: 'caf\xC3\xA9 \xE2\x82\xAC' is not a window id"},
      // C1 controls in UTF-8, and bytes that are no UTF-8, byte by byte.
      {{"--window-id=\xC2\x9B"
        "31m\xFF\xC3"},
       "quombel: --window-id: '\\xC2\\x9B31m\\xFF\\xC3' is not a window id"},
      {{"--window-id=it's a\\b"}, "quombel: --window-id: 'it\\'s a\\\\b' is not a window id"},
      {{"--time=\n"}, "quombel: --time: '\\n' is not a time of day (HH:MM:SS.CC)"},
      {{"--bo\x1Bgus"}, "quombel: unknown option '--bo\\x1Bgus'"},
      {{"-\x1B"}, "quombel: unknown option '-\\x1B'"},
      {{"--answers\n"}, "quombel: unknown option '--answers\\n'"},
      {{"now\nthen"}, "quombel: unexpected argument 'now\\nthen'"},
  };
  for (const Case& c : cases) {
    const OptionsOutcome outcome = outcome_of(c.words);
    EXPECT_EQ(outcome.status, 2) << c.line;
    // Comparing the entire text also proves that no raw newline from the value has split the
    // complaint.
    EXPECT_EQ(outcome.err, c.line + "\nTry 'quombel --help' for more information.\n");
  }
}

TEST(CommandLine, TheRecordingGoesToTheLastFileNamedAsWritten) {
  // The name keeps its UTF-8 bytes and its spaces, unlike the answers, which are converted to code
  // page 437. The last row mixes both spellings of the option, and the later one wins.
  EXPECT_EQ(outcome_of({}).options.record, "");
  EXPECT_EQ(outcome_of({"--record=caf\xC3\xA9.gif"}).options.record, "caf\xC3\xA9.gif");
  EXPECT_EQ(outcome_of({"--record=a.gif", "-f", "--record", "b b.gif"}).options.record, "b b.gif");
}

TEST(CommandLine, AnswersAreSplitAtCommasAndTypedInCodePage437) {
  struct Case {
    std::string list;
    std::vector<std::string> answers;
  };
  // Each comma separates two answers, so ",1" gives an empty one and "1", and a comma at the end
  // adds an empty one. Spaces are kept. The euro literal is split so that its last escape does not
  // take in the 5.
  const std::vector<Case> cases = {
      {"", {}},
      {"3", {"3"}},
      {"3,0,1E3,&H1F", {"3", "0", "1E3", "&H1F"}},
      {",1", {"", "1"}},  // an empty answer is Enter alone
      {"abc, 2 ,", {"abc", " 2 ", ""}},
      {"\xC3\xA9,1", {"\x82", "1"}},  // é is 130 in code page 437
      {"\xE2\x82\xAC"
       "5,1",
       {"5", "1"}},  // the euro sign has no code: left out, as typed
  };
  for (const Case& c : cases) {
    const OptionsOutcome outcome = outcome_of({"--answers=" + c.list});
    ASSERT_TRUE(outcome.run) << c.list << outcome.err;
    EXPECT_EQ(outcome.options.answers, c.answers) << c.list;
  }
}

// One question answered alone, as the screen saver's settings panel writes
// them: the questions before it take the screen saver's answers.
TEST(CommandLine, AnswersToOneQuestionEachComposeTheAnswers) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> answers;
  };
  // The list reaches only as far as the last question named: --speed alone gives three entries,
  // the first two filled with 0.02 and 0. The order of the options does not matter, and of two
  // values for one question the later counts.
  const std::vector<Case> cases = {
      {{"--random-number=3"}, {"3"}},
      {{"--speed", "500"}, {"0.02", "0", "500"}},
      {{"--drug=7", "--colorblind=15"}, {"0.02", "15", "2000", "7"}},
      {{"--drug=7", "--drug=&H1F"}, {"0.02", "0", "2000", "&H1F"}},
      {{"--random-number=1.5", "--colorblind=2", "--speed=0", "--drug=50"},
       {"1.5", "2", "0", "50"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += " " + word;
    const OptionsOutcome outcome = outcome_of(c.words);
    ASSERT_TRUE(outcome.run) << line << outcome.err;
    EXPECT_EQ(outcome.options.answers, c.answers) << line;
  }
  // Matched by index with lines below, so a new case needs an entry at the same place in both. A
  // comma does not separate answers here: "1,2" is refused as a single value.
  const std::vector<std::vector<std::string>> refused = {
      {"--speed=fast"}, {"--drug=1E+99"}, {"--colorblind=1\t"}, {"--random-number=1,2"}};
  const std::vector<std::string> lines = {
      "quombel: --speed: 'fast' is not a number",
      "quombel: --drug: '1E+99' is too large",
      "quombel: --colorblind: an answer holds a control character",
      "quombel: --random-number: '1,2' is not a number",
  };
  for (std::size_t k = 0; k < refused.size(); ++k) {
    const OptionsOutcome outcome = outcome_of(refused[k]);
    EXPECT_EQ(outcome.status, 2) << lines[k];
    EXPECT_EQ(first_line(outcome.err), lines[k]);
  }
  // The two ways of answering cannot be mixed, even where they would not name the same question.
  const OptionsOutcome both = outcome_of({"--speed=5", "-a", "1,2"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(first_line(both.err), "quombel: --answers and --speed both give answers");
}

TEST(EntriesToType, ScreenSaverFillsTheQuestionsLeftFromItsDefaults) {
  Options options;
  options.answers = {"x", "7"};
  EXPECT_EQ(entries_to_type(options), (std::vector<std::string>{"x", "7"}))
      << "with a user the questions left are asked";
  // The root window, a screen saver's, and another program's.
  for (const WindowPlacement saver :
       {WindowPlacement{WindowKind::saver, 0}, WindowPlacement{WindowKind::saver, 0x400007},
        WindowPlacement{WindowKind::preview, 0x1C00005}}) {
    options.placement = saver;
    // "x" is no number, so it is typed but answers nothing. The 7 then answers the first question
    // and the defaults with index 1 to 3 fill the other three: five entries in all.
    EXPECT_EQ(
        entries_to_type(options),
        (std::vector<std::string>{"x", "7", std::string(kSaverAnswers[1]),
                                  std::string(kSaverAnswers[2]), std::string(kSaverAnswers[3])}));
  }
  // The placement is still the preview left by the loop, so with no answers given the four entries
  // are the defaults.
  options.answers = {};
  EXPECT_EQ(entries_to_type(options).size(), 4u);
  // Four accepted answers leave no question open, and nothing is added.
  options.answers = {"1", "2", "3", "4"};
  EXPECT_EQ(entries_to_type(options), options.answers);
}

}  // namespace
}  // namespace quombel
