// Feeds arbitrary serial input to the answer buffer and to the collector
// that waits for a line's echo, in pieces, and reads it as an
// identification answer. The first two bytes choose the buffer's capacity
// and where the input is cut; the rest is the line's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "comm/answer_collector.h"
#include "comm/device_answer.h"
#include "fuzz_support.h"

using namespace tarnwick;
using comm::AnswerBuffer;

namespace {

// The answer's result read from all of it at once: the first line (after the
// first byte) beginning with "OK" or "ER".
comm::AnswerResult WholeAnswerResult(std::string_view answer) {
  for (size_t i = 1; i + 1 < answer.size(); ++i) {
    if (answer[i - 1] != '\n') continue;
    if (answer[i] == 'O' && answer[i + 1] == 'K') return comm::AnswerResult::kOk;
    if (answer[i] == 'E' && answer[i + 1] == 'R') return comm::AnswerResult::kError;
  }
  return comm::AnswerResult::kNone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Small capacities reach the overflow path with short inputs; the real
  // ones are 256 and 4096.
  const size_t capacity = data[0] == 0xFF ? 256 : data[0] == 0xFE ? 4096 : data[0] % 64;
  const unsigned cutSeed = data[1];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  // Cut points from a small generator seeded by the input, so any piece
  // sizes from one byte up occur.
  std::vector<std::string_view> pieces;
  unsigned state = cutSeed * 2654435761u + 1;
  for (size_t pos = 0; pos < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const size_t len = 1 + (state >> 16) % (1 + cutSeed % 17);
    pieces.push_back(bytes.substr(pos, len));
    pos += len;
  }

  // The collector waiting for the echo of a line that shares its start
  // with many others, so near misses abound.
  constexpr std::string_view kLine = "AT&T1\r";
  comm::AnswerCollector echoed(capacity, kLine, true);
  comm::AnswerCollector unechoed(capacity, kLine, false);
  AnswerBuffer buffer(capacity);
  comm::AnswerResult earlier = comm::AnswerResult::kNone;
  size_t fed = 0;
  for (std::string_view piece : pieces) {
    buffer.Append(piece);
    echoed.Append(piece);
    unechoed.Append(piece);
    fed += piece.size();
    fuzz::Require(buffer.Text().size() <= capacity, "the answer outgrew its buffer");
    fuzz::Require(buffer.Text() == bytes.substr(0, std::min(fed, capacity)),
                  "the buffer does not hold the first bytes that fit");
    // The first final line decides: once decided, an answer stays so.
    fuzz::Require(earlier == comm::AnswerResult::kNone || buffer.Result() == earlier,
                  "a decided answer changed its result");
    earlier = buffer.Result();
  }
  // However the bytes arrived, and whether or not they were kept, the result
  // is that of the whole answer at once.
  fuzz::Require(buffer.Result() == WholeAnswerResult(bytes),
                "the collected result differs from the whole answer's");

  // Waiting for the echo, the answer is the line and what follows its first
  // exact occurrence at the start of a line; nothing before it counts.
  size_t echo = bytes.find(kLine);
  while (echo != std::string_view::npos && echo > 0 && bytes[echo - 1] != '\r' &&
         bytes[echo - 1] != '\n') {
    echo = bytes.find(kLine, echo + 1);
  }
  if (echo == std::string_view::npos) {
    fuzz::Require(echoed.Result() == comm::AnswerResult::kNone && echoed.Text().empty(),
                  "an answer without the line's echo");
  } else {
    std::string answer(kLine);
    answer += bytes.substr(echo + kLine.size());
    fuzz::Require(echoed.Result() == WholeAnswerResult(answer),
                  "the answer after the echo decides otherwise");
    fuzz::Require(answer.compare(0, echoed.Text().size(), echoed.Text()) == 0 &&
                      echoed.Text().size() <= capacity,
                  "the collected answer is not the start of the one after the echo");
  }
  // Not waiting for it, everything counts, and the echo is noticed only
  // before the final line.
  fuzz::Require(unechoed.Result() == WholeAnswerResult(bytes),
                "without an echo the collected result differs from the whole answer's");
  if (unechoed.EchoSeen()) {
    fuzz::Require(echo != std::string_view::npos, "an echo seen that never came");
  }

  const auto id = comm::ReadIdentification(bytes);
  if (id) {
    fuzz::Require(bytes.find("DA128", 1) != std::string_view::npos,
                  "an identification without DA128 in it");
    fuzz::Require(id->versionLine.empty() || bytes.find(id->versionLine) != std::string_view::npos,
                  "a version line that is not in the answer");
    fuzz::Require(id->firmwareVersion >= 0 && id->firmwareVersion <= 999,
                  "a firmware version outside 0..999");
    fuzz::Require(id->firmwareVersion == comm::FirmwareFromVersionLine(id->versionLine),
                  "a firmware version that is not its line's");
  }
  return 0;
}
