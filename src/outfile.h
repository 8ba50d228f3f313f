// Output files (object, listing, dependency file) are written under a fresh
// name beside their target and renamed over it only when the run keeps them,
// so that a failed run leaves every existing file as it was. A target that
// exists and is no plain file (a device, a pipe) is written directly.
#pragma once
#include <csignal>
#include <cstdio>

// Every file opened for reading (the input, includes, incbin files), so that
// no output can replace one.
void note_input_file(FILE *f, const char *name);
// Fatal general message 76 when the named output is a plain file that was
// opened for reading (same device and inode, whatever the names).
void refuse_output_over_input(const char *name);

// Opens an output; failure is general message 14 (fatal). A file kept after
// errors (the listing) is put in place as soon as it is complete, whatever
// the run counted; every other one at the end, when no error was counted.
// A writer that formats into a large buffer of its own and writes it whole
// asks for an unbuffered stream (its bytes are then not copied twice).
FILE *open_output_file(const char *name, const char *mode, bool kept_after_errors,
                       bool own_buffer = false);
// Closes a file from open_output_file: any failed write or a failed close is
// the fatal write error; otherwise the file is complete.
void close_output_file(FILE *f);
// For the one exit path: files still open were cut short and are dropped;
// complete ones are renamed into place as their rule says, the rest removed.
void settle_output_files();

// While one lives, every signal is blocked in the thread that made it: a
// thread started meanwhile leaves the run's signals (whose handlers remove
// unfinished outputs) to the main thread.
class signals_held {
 public:
  signals_held() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
  }
  ~signals_held() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
  signals_held(const signals_held &) = delete;
  signals_held &operator=(const signals_held &) = delete;

 private:
  sigset_t old;
};
