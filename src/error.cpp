// Numbered messages: tables, the printer with its include/macro chain and
// source echo, the repeat filter, the error limit and fatal ends.
#include <cstdarg>
#include <cstring>

#include "ruvo.h"

int error_count;
int warning_count;

source *last_message_source;
int last_message_line;
int last_message_number;
char *echo_buffer;
size_t echo_buffer_size;

namespace {

// Set while the internal error about a missing echo line is printed, so that
// it does not look for the same line again.
bool echo_failed_before;

constexpr int general_base = 1;
constexpr int syntax_base = 1001;
constexpr int cpu_base = 2001;
constexpr int output_base = 3001;

}  // namespace

message_entry general_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "general_messages.def"
#undef MESSAGE
};
const int general_message_count = sizeof(general_messages) / sizeof(general_messages[0]);
static_assert(general_message_count == general_message_rows && general_message_rows == 79);

message_entry output_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "output_messages.def"
#undef MESSAGE
};
const int output_message_count = sizeof(output_messages) / sizeof(output_messages[0]);
static_assert(output_message_count == output_message_rows && output_message_rows == 14);

// Each row's number is its place in the table.
#define MESSAGE(shown, name, kind, text) static_assert(name + general_base == shown);
#include "general_messages.def"
#undef MESSAGE
#define MESSAGE(shown, name, kind, text) static_assert(name + output_base == shown);
#include "output_messages.def"
#undef MESSAGE

namespace {

// Copies the line starting at `at` into the echo buffer, up to its line end,
// a NUL or `limit`, cut to `room` - 1 characters.
void copy_echo_line(const char *text, size_t at, size_t limit, size_t room) {
  size_t n = 0;
  while (at < limit && n + 1 < room && text[at] != '\n' && text[at] != '\r' && text[at] != '\0')
    echo_buffer[n++] = text[at++];
  echo_buffer[n] = '\0';
}

// The file text that holds the source's text: its own for a file, the one the
// body was defined in for a macro expansion or repeat body.
source_text *text_holding(const source *src) {
  static source_text *last_found;
  auto holds = [src](const source_text *st) {
    uintptr_t from = uintptr_t(st->text), to = from + st->size;
    uintptr_t at = uintptr_t(src->text);
    return at >= from && at <= to && size_t(src->size) <= to - at;
  };
  if (src->srcfile && holds(src->srcfile)) return src->srcfile;
  if (last_found && holds(last_found)) return last_found;
  for (source_text *st = source_text_list; st; st = st->next)
    if (holds(st)) return last_found = st;
  return nullptr;
}

// Copies line `line` (from 1) of the source's text into the echo buffer, cut
// to `room` - 1 characters. LF, CR and CR LF each end one line, as the line
// reader counts them, so that the echo is the line the message names. The
// line is found through the index of the file text holding it; a body that
// does not start at one of that text's line starts is counted from its start.
// Returns false when the text ends before that line.
bool find_echo_line(source *src, int line, size_t room) {
  const char *text = src->text;
  size_t size = size_t(src->size);
  if (source_text *st = text_holding(src)) {
    indexed_text t{st->text, st->size, st->plain_text};
    size_t base = size_t(text - st->text);
    uint32_t first = base == 0 ? 1 : line_starting_at(&st->lines, t, base);
    if (first != 0) {
      uint64_t wanted = uint64_t(first) + uint64_t(line) - 1;
      size_t at = wanted > UINT32_MAX ? no_line : line_start(&st->lines, t, uint32_t(wanted));
      if (at == no_line || at >= base + size) return false;
      copy_echo_line(st->text, at, base + size, room);
      return true;
    }
  }
  size_t at = 0;
  for (int n = 1; n < line && at != no_line; n++) at = next_line_start(text, size, at, false);
  if (at == no_line || at >= size) return false;
  copy_echo_line(text, at, size, room);
  return true;
}

bool echo_source_line(FILE *f, source *src) {
  // A finished source has given its line buffer back; the passes after
  // parsing still report at its lines, so fall back to the starting size.
  size_t room = src->bufsize ? src->bufsize : 256;
  if (echo_buffer_size < room) {
    echo_buffer = static_cast<char *>(realloc_mem(echo_buffer, room));
    echo_buffer_size = room;
  }
  // Nothing has been read yet: there is no line to show.
  if (src->line < 1) return true;
  if (!src->text || src->size < 0) return false;
  if (!find_echo_line(src, src->line, room)) return false;
  fprintf(f, ">%s\n", echo_buffer);
  return true;
}

// One line per enclosing source; repeated expansions from one line fold into
// " %d times".
void print_source_chain(FILE *f, source *child) {
  while (child->parent) {
    source *parent = child->parent;
    fputs(child->num_params < 0 ? "\tincluded" : "\tcalled", f);
    fprintf(f, " from line %d of ", child->parent_line);
    print_source_name(f, parent);
    int line = child->parent_line;
    source *next = parent;
    if (parent->parent && parent->parent_line == line) {
      int count = 1;
      source *last = parent;
      for (source *anc = parent->parent; anc && strcmp(anc->name, last->name) == 0;
           anc = anc->parent) {
        count++;
        last = anc;
        if (!anc->parent || anc->parent_line != line) break;
      }
      if (count > 1) {
        fprintf(f, " %d times", count);
        next = last;
      }
    }
    fputs("\n", f);
    child = next;
  }
}

void set_table_flags(message_entry *table, int count, uint32_t flags, va_list args) {
  for (int n = va_arg(args, int); n != 0; n = va_arg(args, int)) {
    if (n < 0 || n >= count) internal_error(__LINE__, "error");
    table[n].flags = flags;
  }
}

// The message's text, position, source chain and echoed line.
void write_message(FILE *f, uint32_t flags, int shown, const char *text, va_list args,
                   source *src) {
  fputs("\n", f);
  if (flags & MSG_FATAL) fputs("fatal ", f);
  if (flags & MSG_ERROR) {
    fputs("error", f);
  } else if (flags & MSG_WARNING) {
    fputs("warning", f);
  } else if (flags & MSG_INFO) {
    fputs("message", f);
  }
  fprintf(f, " %d", shown);

  bool echo_failed = false;
  if (flags & MSG_NO_POSITION) {
    fputs(": ", f);
    vfprintf(f, text, args);
    fputs("\n", f);
  } else {
    if (src) {
      fprintf(f, " in line %d of ", src->line);
      print_source_name(f, src);
    }
    fputs(": ", f);
    vfprintf(f, text, args);
    fputs("\n", f);
    if (src) {
      print_source_chain(f, src);
      if (!echo_failed_before) echo_failed = !echo_source_line(f, src);
    }
  }
  fflush(f);
  if (echo_failed) {
    echo_failed_before = true;
    internal_error(__LINE__, "error");
  }
}

}  // namespace

void print_message(int n, va_list args, message_entry *table, int base) {
  uint32_t flags = table[n].flags;
  int shown = n + base;
  if ((flags & MSG_DISABLED) || ((flags & MSG_WARNING) && hide_warnings)) return;

  source *src = current_source;
  FILE *f;
  if ((flags & 0x33) == MSG_INFO) {
    if (dependencies_only) return;
    f = stdout;
    if (src) {
      last_message_source = src;
      last_message_line = src->line;
      last_message_number = shown;
    }
  } else {
    f = stderr;
    if (src && last_message_source == src && last_message_line == src->line &&
        last_message_number == shown)
      return;
    if (src) {
      last_message_source = src;
      last_message_line = src->line;
      last_message_number = shown;
    }
  }

  // Shown numbers stay below 4000: a listing record keeps 16 bits of one.
  if (current_listing) current_listing->error = int16_t(shown);
  if (flags & MSG_ERROR)
    error_count++;
  else if (flags & MSG_WARNING)
    warning_count++;
  // A stream that can no longer be written (a full disk, a size limit) is
  // given nothing more: a run that goes on with thousands of messages must not
  // spend its time formatting chains and echoes no one receives. The counts,
  // and so the exit status, stay.
  if (!ferror(f)) write_message(f, flags, shown, table[n].text, args, src);

  if (flags & MSG_FATAL) {
    fputs("aborting...\n", f);
    exit_program();
  }
  if ((flags & MSG_ERROR) && error_limit != 0 && error_count >= error_limit) {
    fputs("***maximum number of errors reached!***\n", f);
    exit_program();
  }
}

void report_general(int n, ...) {
  va_list args;
  va_start(args, n);
  print_message(n, args, general_messages, general_base);
  va_end(args);
}

void report_syntax(int n, ...) {
  va_list args;
  va_start(args, n);
  print_message(n, args, syntax_messages, syntax_base);
  va_end(args);
}

void report_cpu(int n, ...) {
  va_list args;
  va_start(args, n);
  print_message(n, args, cpu_messages, cpu_base);
  va_end(args);
}

void report_output(int n, ...) {
  va_list args;
  va_start(args, n);
  print_message(n, args, output_messages, output_base);
  va_end(args);
}

void report_output_at_atom(int n, atom *a, ...) {
  source *saved = current_source;
  current_source = a->source;
  if (a->source) a->source->line = a->line;
  va_list args;
  va_start(args, a);
  print_message(n, args, output_messages, output_base);
  va_end(args);
  current_source = saved;
}

void suppress_table_warning(message_entry *table, int shown, int base, int count) {
  int n = shown - base;
  if (n >= 0 && n < count && (table[n].flags & MSG_WARNING))
    table[n].flags |= MSG_DISABLED;
  else
    report_general(GMSG_INVALID_WARNING, shown);
}

void suppress_warning(int shown) {
  if (shown > output_base - 1)
    suppress_table_warning(output_messages, shown, output_base, output_message_count);
  else if (shown > cpu_base - 1)
    suppress_table_warning(cpu_messages, shown, cpu_base, cpu_message_count);
  else if (shown > syntax_base - 1)
    suppress_table_warning(syntax_messages, shown, syntax_base, syntax_message_count);
  else if (shown > 0)
    suppress_table_warning(general_messages, shown, general_base, general_message_count);
}

void set_general_message_flags(uint32_t flags, ...) {
  va_list args;
  va_start(args, flags);
  set_table_flags(general_messages, general_message_count, flags, args);
  va_end(args);
}

void set_syntax_message_flags(uint32_t flags, ...) {
  va_list args;
  va_start(args, flags);
  set_table_flags(syntax_messages, syntax_message_count, flags, args);
  va_end(args);
}

void set_cpu_message_flags(uint32_t flags, ...) {
  va_list args;
  va_start(args, flags);
  set_table_flags(cpu_messages, cpu_message_count, flags, args);
  va_end(args);
}

void print_source_name(FILE *f, source *src) {
  fputc('"', f);
  if (source_text *st = src->srcfile) {
    if (include_dir *dir = st->incpath) {
      if (st->compdir && input_dir) fputs(input_dir, f);
      fputs(dir->path, f);
    }
    fputs(st->name, f);
  } else if (src->name) {
    fputs(src->name, f);
  }
  fputc('"', f);
}

void internal_error(int where, const char *module) {
  report_general(GMSG_INTERNAL_ERROR, 0, where, module);
  // Only reached when the repeat filter swallowed the message.
  exit_program();
}
