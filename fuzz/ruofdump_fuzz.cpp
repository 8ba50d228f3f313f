// libFuzzer target over the RUOF reader: any input must end in a report or a
// stop message, never a crash, a hang or a read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ruofdump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The report is formatted in full, so bad strings or formats still show.
  static FILE *sink = std::fopen("/dev/null", "w");
  if (sink == nullptr)
    std::abort();
  int status = dump_ruof_buffer(data, size, sink, sink);
  if (status != 0 && status != 1)
    std::abort();
  return 0;
}
