// Program entry of every assembler build; the driver lives in ruvo.cpp so
// that unit tests can link the whole core without a second main.
#include "ruvo.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define RUVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_ASAN 1
#endif
#endif

// Linux lets malloc promise more memory than there is, so a runaway repeat or
// macro expansion would be killed without a word: a data-size cap at three
// quarters of the machine's memory turns it into the "out of memory" message.
// A lower limit set from outside is kept; AddressSanitizer needs its shadow.
static void cap_memory() {
#if defined(__linux__) && !defined(RUVO_ASAN)
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return;
  rlim_t cap = rlim_t(pages) / 4 * 3 * rlim_t(page);
  struct rlimit limit;
  if (getrlimit(RLIMIT_DATA, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= cap) return;
  if (limit.rlim_max != RLIM_INFINITY && cap > limit.rlim_max) cap = limit.rlim_max;
  limit.rlim_cur = cap;
  setrlimit(RLIMIT_DATA, &limit);
#endif
}

int main(int argc, char **argv) {
  cap_memory();
  return ruvo_main(argc, argv);
}
