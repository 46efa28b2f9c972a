// The terminal key decoder on arbitrary byte streams, cut into arbitrary
// chunks with pauses between some of them, with and without the keys of a
// terminfo description. What it holds pending stays bounded; a pause (the
// flush) leaves nothing pending; it never yields Ctrl+Break, which no
// terminal sends; it makes no more presses than it was given bytes; and how
// the bytes were cut between two pauses changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/posix/terminal/terminal_keys.h"
#include "platform/posix/terminal/terminfo_keys.h"

namespace {

using quombel::KeyPress;
using quombel::TerminalKeyMap;
using quombel::TerminalKeyParser;
using quombel::fuzz::fail;

// Longer than any sequence a key sends: what the decoder may hold on its own.
constexpr std::size_t kLongestKeySequence = 32;

struct KnownMap {
  TerminalKeyMap map;
  std::size_t longest = kLongestKeySequence;  // the most the decoder may hold
};

// Beside a sequence of its own length, the decoder may hold one of the
// map's after the ESC that makes it Alt with that key.
KnownMap known(TerminalKeyMap map) {
  KnownMap known{std::move(map)};
  for (const quombel::KeySequence& sequence : known.map.sequences) {
    known.longest = std::max(known.longest, 1 + sequence.bytes.size());
  }
  return known;
}

// What the terminal's keys are taken as: nothing known, the fallback keys
// alone (a terminal without a terminfo entry), and the terminfo entries of
// the usual terminals with the fallback keys, as the desktop platform has them.
std::vector<KnownMap> key_maps() {
  std::vector<KnownMap> maps;
  maps.push_back(known(TerminalKeyMap{}));
  maps.push_back(known(TerminalKeyMap{quombel::fallback_key_sequences(), 127}));
  const int fd = open("/dev/null", O_RDONLY);
  for (const char* term : {"xterm-256color", "linux", "rxvt-unicode", "screen", "tmux-256color",
                           "vt220", "Eterm", "cons25", "dumb"}) {
    setenv("TERM", term, 1);
    TerminalKeyMap map = quombel::terminfo_key_map(fd);
    if (map.sequences.empty()) continue;  // not installed here
    for (quombel::KeySequence& sequence : quombel::fallback_key_sequences()) {
      map.sequences.push_back(std::move(sequence));
    }
    maps.push_back(known(std::move(map)));
  }
  close(fd);
  return maps;
}

const std::vector<KnownMap>& all_maps() {
  static const std::vector<KnownMap> maps = key_maps();
  return maps;
}

void check_held(const TerminalKeyParser& parser, const KnownMap& known) {
  if (parser.pending.size() > known.longest) {
    fail("the decoder holds %zu bytes of a sequence", parser.pending.size());
  }
  if (parser.utf8.needed < 0 || parser.utf8.needed > 3) fail("UTF-8 state out of range");
  if (parser.report_left < 0 || parser.report_left > 3) fail("mouse report state out of range");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  all_maps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::vector<KnownMap>& maps = all_maps();
  const KnownMap& known = maps[provider.ConsumeIntegralInRange<std::size_t>(0, maps.size() - 1)];

  TerminalKeyParser parser;
  TerminalKeyParser one_by_one;
  std::vector<KeyPress> presses;
  std::vector<KeyPress> reference;
  std::size_t bytes_fed = 0;
  const auto pause = [&] {
    quombel::flush_terminal_keys(parser, known.map, presses);
    quombel::flush_terminal_keys(one_by_one, known.map, reference);
    if (quombel::terminal_keys_pending(parser)) fail("a flush leaves something pending");
    if (!parser.pending.empty()) fail("a flush leaves a sequence begun");
  };
  while (provider.remaining_bytes() > 0) {
    const int step = provider.ConsumeIntegralInRange(0, 16);
    if (step == 0) {
      pause();
      continue;
    }
    const std::string chunk = provider.ConsumeBytesAsString(static_cast<std::size_t>(step));
    quombel::feed_terminal_bytes(parser, known.map, chunk, presses);
    for (const char byte : chunk) {
      quombel::feed_terminal_bytes(one_by_one, known.map, std::string(1, byte), reference);
    }
    bytes_fed += chunk.size();
    check_held(parser, known);
  }
  pause();

  for (const KeyPress& press : presses) {
    if (press == quombel::KeyPress{0, 0}) fail("the decoder yields Ctrl+Break");
  }
  if (presses.size() > bytes_fed) {
    fail("%zu presses from %zu bytes", presses.size(), bytes_fed);
  }
  if (presses != reference) fail("the presses depend on how the bytes were cut");
  return 0;
}
