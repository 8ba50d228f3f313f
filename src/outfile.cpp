// Output files written aside and put in place at the end of the run, and the
// record of the files read, which no output may replace.
#include "outfile.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ruvo.h"

namespace {

struct input_file {
  dev_t dev;
  ino_t ino;
  char *name;
};
input_file *input_files;
size_t input_file_count;

// A run writes at most a listing, a dependency file and an object.
constexpr int max_outputs = 4;

struct output_slot {
  FILE *f;
  const char *name;  // as given, for messages
  char *target;      // the file renamed over: the name, or what its link names
  char *temp;
  char *buffer;      // the stream's buffer, freed once the stream is closed
  bool kept_after_errors;
  bool complete;
  // Read by the signal handler: the temporary file exists and is ours.
  volatile sig_atomic_t temp_live;
};
output_slot slots[max_outputs];
volatile sig_atomic_t slot_count;

// Objects run to megabytes: with the C library's buffer of a block (4 KiB)
// each block took a system call.
constexpr size_t output_buffer_size = size_t(64) << 10;

void close_slot_stream(output_slot *s, FILE *f, bool *bad) {
  if (fclose(f) != 0 && bad) *bad = true;
  free_mem(s->buffer);
  s->buffer = nullptr;
}

// Signals that end the run with a temporary file about to be left behind.
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM};
bool handlers_set;

extern "C" void drop_temp_files(int sig) {
  for (int i = 0; i < slot_count; i++)
    if (slots[i].temp_live) unlink(slots[i].temp);
  // The handler was reset on entry: the signal ends the process as it would have.
  raise(sig);
}

void set_signal_handlers() {
  if (handlers_set) return;
  handlers_set = true;
  for (int sig : fatal_signals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = drop_temp_files;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
  // A file-size limit makes the write fail (a write error) instead of
  // killing the run with the temporary file in place.
  signal(SIGXFSZ, SIG_IGN);
}

void block_fatal_signals(bool block, sigset_t *saved) {
  if (block) {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : fatal_signals) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, saved);
  } else {
    sigprocmask(SIG_SETMASK, saved, nullptr);
  }
}

output_slot *slot_of(FILE *f) {
  for (int i = 0; i < slot_count; i++)
    if (slots[i].f == f) return &slots[i];
  return nullptr;
}

void drop_temp(output_slot *s) {
  unlink(s->temp);
  s->temp_live = 0;
}

// Freeing a removed file's pages takes the run tens of milliseconds for a
// listing of tens of megabytes (which a run that is repeated replaces every
// time). A large file is held open while its name goes, and a thread of its
// own closes it, which frees the pages, while the run goes on.
bool remove_replaced(const char *name) {
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < (off_t(4) << 20))) {
    close(fd);
    fd = -1;
  }
  if (unlink(name) != 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  if (fd < 0) return true;
  try {
    signals_held held;
    std::thread([fd] { close(fd); }).detach();
  } catch (const std::exception &) {
    // No thread: closed here.
    close(fd);
  }
  return true;
}

// Over an existing file, the two names swap and the old file is then
// removed: the target is complete at every moment, as with a rename, but
// ext4 does not make the run wait for the new file's blocks, as it does when
// a rename replaces a file (about a millisecond a file, more for big ones).
// Whatever the swap brought out that cannot be removed as a file (the target
// turned into a directory meanwhile) is swapped back, and the rename decides.
bool swap_into_place(output_slot *s) {
#ifdef RENAME_EXCHANGE
  if (renameat2(AT_FDCWD, s->temp, AT_FDCWD, s->target, RENAME_EXCHANGE) != 0) return false;
  if (remove_replaced(s->temp)) return true;
  (void)renameat2(AT_FDCWD, s->temp, AT_FDCWD, s->target, RENAME_EXCHANGE);
#else
  (void)s;
#endif
  return false;
}

// A failed rename is reported as the target that could not be written.
void put_in_place(output_slot *s) {
  if (swap_into_place(s) || rename(s->temp, s->target) == 0) {
    s->temp_live = 0;
    return;
  }
  drop_temp(s);
  report_general(GMSG_CANNOT_OPEN_OUTPUT, s->name);
}

// The temporary file beside the target, with the permissions the target
// keeps (an existing one) or a new file gets (umask).
FILE *open_temp(output_slot *s, const char *mode, const struct stat *existing) {
  const char *file_part = path_file_part(s->target);
  size_t dir_len = size_t(file_part - s->target);
  static const char pattern[] = ".ruvo-XXXXXX";
  s->temp = static_cast<char *>(alloc_mem(dir_len + sizeof pattern));
  memcpy(s->temp, s->target, dir_len);
  memcpy(s->temp + dir_len, pattern, sizeof pattern);

  sigset_t saved;
  block_fatal_signals(true, &saved);
  int fd = mkstemp(s->temp);
  if (fd >= 0) s->temp_live = 1;
  block_fatal_signals(false, &saved);
  if (fd < 0) return nullptr;

  mode_t perms;
  if (existing) {
    perms = existing->st_mode & 0777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    perms = 0666 & ~mask;
  }
  // Failing that, the file stays readable by its owner only: safe.
  (void)fchmod(fd, perms);
  FILE *f = fdopen(fd, mode);
  if (!f) {
    close(fd);
    drop_temp(s);
  }
  return f;
}

}  // namespace

void note_input_file(FILE *f, const char *name) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return;
  input_files = static_cast<input_file *>(
      realloc_mem(input_files, (input_file_count + 1) * sizeof(input_file)));
  input_files[input_file_count++] = input_file{st.st_dev, st.st_ino, copy_string(name)};
}

void refuse_output_over_input(const char *name) {
  struct stat st;
  // Writing a device or a pipe replaces no file.
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return;
  for (size_t i = 0; i < input_file_count; i++)
    if (input_files[i].dev == st.st_dev && input_files[i].ino == st.st_ino)
      report_general(GMSG_OUTPUT_OVERWRITES_INPUT, name, input_files[i].name);
}

FILE *open_output_file(const char *name, const char *mode, bool kept_after_errors,
                       bool own_buffer) {
  set_signal_handlers();
  // A slot is free again once its file is closed and in place or dropped.
  output_slot *s = nullptr;
  for (int i = 0; i < slot_count && !s; i++)
    if (!slots[i].f && !slots[i].temp_live) s = &slots[i];
  if (!s) {
    if (slot_count == max_outputs) internal_error(__LINE__, "outfile");
    s = &slots[slot_count];
    slot_count = slot_count + 1;
  }
  free_mem(s->target);
  free_mem(s->temp);
  s->f = nullptr;
  s->target = s->temp = nullptr;
  s->name = name;
  s->kept_after_errors = kept_after_errors;
  s->complete = false;

  struct stat st;
  bool exists = stat(name, &st) == 0;
  FILE *f;
  if (exists && !S_ISREG(st.st_mode)) {
    f = fopen(name, mode);
  } else if (exists && access(name, W_OK) != 0) {
    // A file the user may not write stays protected, as if it were opened.
    f = nullptr;
  } else {
    // Through a symbolic link the file it names is replaced, not the link.
    struct stat lst;
    char *resolved = nullptr;
    if (exists && lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode)) resolved = realpath(name, nullptr);
    s->target = copy_string(resolved ? resolved : name);
    free(resolved);
    f = open_temp(s, mode, exists ? &st : nullptr);
  }
  if (!f) {
    report_general(GMSG_CANNOT_OPEN_OUTPUT, name);
  } else if (own_buffer) {
    setvbuf(f, nullptr, _IONBF, 0);
  } else {
    s->buffer = static_cast<char *>(alloc_mem(output_buffer_size));
    setvbuf(f, s->buffer, _IOFBF, output_buffer_size);
  }
  s->f = f;
  return f;
}

void close_output_file(FILE *f) {
  output_slot *s = slot_of(f);
  if (!s) internal_error(__LINE__, "outfile");
  s->f = nullptr;
  bool bad = ferror(f) != 0;
  close_slot_stream(s, f, &bad);
  if (bad) {
    report_output(OMSG_WRITE_ERROR);
    // Reached only when the repeat filter swallowed the fatal message.
    error_count++;
    return;
  }
  s->complete = true;
  // Nothing that comes later in the run can make such a file wrong.
  if (s->kept_after_errors && s->temp_live) put_in_place(s);
}

void settle_output_files() {
  // A fatal message below comes back here; every slot is settled before it.
  for (int i = 0; i < slot_count; i++) {
    output_slot *s = &slots[i];
    if (FILE *f = s->f) {
      s->f = nullptr;
      close_slot_stream(s, f, nullptr);
    }
    if (!s->temp_live) continue;
    if (!s->complete || (error_count && !s->kept_after_errors)) {
      drop_temp(s);
      continue;
    }
    put_in_place(s);
  }
}
