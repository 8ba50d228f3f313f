// The input side of the parse module: files read once into memory, include
// directories, incbin, the stack of sources and the line reader that
// substitutes macro parameters and collects macro and repeat bodies.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define RUVO_MAP_SOURCES 1
#else
#define RUVO_MAP_SOURCES 0
#endif

#include "ruvo.h"
#include "outfile.h"
#include "condstack.h"
#include "parse_internal.h"

source *current_source;
source_text *source_text_list;
int source_text_count;
include_dir *include_dir_list;
unsigned source_count;

const keyword_list *block_end_keywords;
int block_end_min_len;
const keyword_list *block_nest_keywords;
source *block_source;
char *block_body_start;
source *block_origin_source;
int block_origin_line;

namespace {

source_text *source_text_tail;

constexpr size_t read_chunk = 65536;
constexpr size_t max_joined_name = 1023;
constexpr int ctrl_z = 26;

// What a text holds of the bytes the reader must know about: the first
// Ctrl-Z, and whether a CR or a NUL comes before it. Each block is searched
// for all three while it is in the cache; three searches of a whole long
// file would each read it from memory again.
struct text_marks {
  const char *ctrl_z;  // null when there is none
  bool plain;          // no CR and no NUL before the Ctrl-Z or the end
};

text_marks scan_text_marks(const char *text, size_t size) {
  constexpr size_t block = size_t(1) << 15;
  text_marks m{nullptr, true};
  bool cr = false, nul = false;
  for (size_t at = 0; at < size; at += block) {
    size_t n = size - at < block ? size - at : block;
    const char *p = text + at;
    if (const void *z = memchr(p, ctrl_z, n)) {
      m.ctrl_z = static_cast<const char *>(z);
      n = size_t(m.ctrl_z - p);
    }
    if (!cr) cr = memchr(p, '\r', n) != nullptr;
    if (!nul) nul = memchr(p, '\0', n) != nullptr;
    if (m.ctrl_z) break;
  }
  m.plain = !cr && !nul;
  return m;
}
// Files open at once through include; deeper nesting is a runaway or
// recursive include.
constexpr int max_include_depth = 100;

// The empty text every unbound parameter slot starts with.
char empty_text[1];

// Where the end keyword of the repeat body found on this line stands; the
// expansion starts once the line has been returned.
char *pending_repeat_end;

int include_depth() {
  int depth = 0;
  for (source *s = current_source; s; s = s->parent)
    if (s->srcfile) depth++;
  return depth;
}

#if RUVO_MAP_SOURCES
// A regular file's text is mapped, not copied: its pages can be given back
// once read and come back from the file when a macro body or a message needs
// them again, so a large source does not stay in memory as a whole. The
// file's whole pages are mapped read-only (nothing may write into a text);
// its last part page, the line feed and the NUL sit in writable memory
// behind them.
struct mapped_text {
  char *text;
  size_t clean;  // bytes from the start that are the file's read-only pages
};
mapped_text *mapped_texts;
size_t mapped_text_count;

char *map_source_file(FILE *f, size_t *size_out, bool *plain_out) {
  int fd = fileno(f);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return nullptr;
  if (uint64_t(st.st_size) > uint64_t(INT_MAX) - 2) return nullptr;
  size_t size = size_t(st.st_size);
  size_t page = size_t(sysconf(_SC_PAGESIZE));
  size_t whole = size / page * page;
  size_t total = (size + 2 + page - 1) / page * page;
  void *base = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  char *text = static_cast<char *>(base);
  if (whole && mmap(text, whole, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
    munmap(base, total);
    return nullptr;
  }
  // The part page is read, so that the reader may end the text behind it.
  for (size_t done = whole; done < size;) {
    ssize_t got = pread(fd, text + done, size - done, off_t(done));
    if (got <= 0) {
      munmap(base, total);
      return nullptr;
    }
    done += size_t(got);
  }
  // A Ctrl-Z inside the read-only pages would need a line feed written
  // there: such a file is read into memory instead.
  text_marks marks = scan_text_marks(text, size);
  if (marks.ctrl_z) {
    munmap(base, total);
    return nullptr;
  }
  *plain_out = marks.plain;
  auto *grown = static_cast<mapped_text *>(
      realloc_mem(mapped_texts, (mapped_text_count + 1) * sizeof(mapped_text)));
  mapped_texts = grown;
  mapped_texts[mapped_text_count++] = mapped_text{text, whole};
  // The scan for Ctrl-Z brought every page in; none is needed yet.
  if (whole) madvise(text, whole, MADV_DONTNEED);
  *size_out = size;
  return text;
}
#endif

}  // namespace

void release_source_pages() {
#if RUVO_MAP_SOURCES
  for (size_t i = 0; i < mapped_text_count; i++)
    if (mapped_texts[i].clean) madvise(mapped_texts[i].text, mapped_texts[i].clean, MADV_DONTNEED);
#endif
}

void release_source_range([[maybe_unused]] const char *from, [[maybe_unused]] const char *to) {
#if RUVO_MAP_SOURCES
  size_t page = size_t(sysconf(_SC_PAGESIZE));
  for (size_t i = 0; i < mapped_text_count; i++) {
    const mapped_text &t = mapped_texts[i];
    if (from < t.text || from >= t.text + t.clean || to < from) continue;
    size_t start = (size_t(from - t.text) + page - 1) / page * page;
    size_t end = size_t(to - t.text);
    if (end > t.clean) end = t.clean;
    end = end / page * page;
    if (end > start) madvise(t.text + start, end - start, MADV_DONTNEED);
    return;
  }
#endif
}

namespace {

source_text *add_source_text(const char *name, char *text, size_t size, bool plain);

// Reads the whole file, appends a line feed and a NUL, and cuts the text at
// its first Ctrl-Z, so that every source over it ends there.
source_text *read_source_text(FILE *f, const char *name) {
  size_t size = 0;
#if RUVO_MAP_SOURCES
  bool plain = true;
  if (char *mapped = map_source_file(f, &size, &plain)) {
    fclose(f);
    mapped[size++] = '\n';
    mapped[size] = '\0';
    return add_source_text(name, mapped, size, plain);
  }
#endif
  size_t room = read_chunk;
  char *text = static_cast<char *>(alloc_mem(room + 2));
  for (;;) {
    if (room - size < read_chunk) {
      room *= 2;
      text = static_cast<char *>(realloc_mem(text, room + 2));
    }
    size_t got = fread(text + size, 1, read_chunk, f);
    size += got;
    if (got < read_chunk) break;
    if (size > size_t(INT_MAX) - 2) break;
  }
  if (ferror(f) || !feof(f)) {
    fclose(f);
    free_mem(text);
    report_general(GMSG_READ_ERROR, name);
    return nullptr;
  }
  fclose(f);
  text_marks marks = scan_text_marks(text, size);
  if (marks.ctrl_z) size = size_t(marks.ctrl_z - text);
  text[size++] = '\n';
  text[size] = '\0';
  return add_source_text(name, text, size, marks.plain);
}

source_text *add_source_text(const char *name, char *text, size_t size, bool plain) {
  source_text *st = static_cast<source_text *>(alloc_zeroed(sizeof(source_text)));
  st->plain_text = plain;
  st->index = ++source_text_count;
  st->name = copy_string(name);
  st->text = text;
  st->size = size;
  if (source_text_tail)
    source_text_tail->next = st;
  else
    source_text_list = st;
  source_text_tail = st;
  return st;
}

source *enter_text(source_text *st) {
  source *src = create_source(st->name, st, st->text, int(st->size));
  current_source = src;
  return src;
}

void grow_line_buffer(source *src, char *&d, size_t &room) {
  size_t used = size_t(d - src->linebuf);
  unsigned old = src->bufsize;
  src->bufsize = old * 2;
  src->linebuf = static_cast<char *>(realloc_mem(src->linebuf, src->bufsize));
  d = src->linebuf + used;
  room += old;
  if (debug_mode) printf("Doubled line buffer size to %lu bytes.\n", (unsigned long)src->bufsize);
}

[[noreturn]] void missing_end_directive() {
  if (defining_macro)
    report_general(GMSG_MISSING_ENDM, defining_macro->name);
  else
    report_general(GMSG_MISSING_ENDR);
  internal_error(__LINE__, "parse");  // only when the fatal message was disabled
}

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

// Characters of a word that the body scan passes over one by one anyway.
bool is_plain_word_char(char c) {
  return is_id_char(c) && c != '"' && c != '\'' && c != line_comment_char && !is_line_break(c);
}

// Scans a macro or repeat body from the read position for its end keyword,
// outside quotes and comments; returns the keyword's position and entry.
char *scan_block_body(source *src, const keyword_list **found) {
  char *text = src->text;
  char *end = text + src->size;
  char *limit = end - block_end_min_len;
  bool is_macro = defining_macro != nullptr;
  int depth = 1;
  char *p = src->srcptr;
  ptrdiff_t max_len = 0;
  for (const keyword_list *k = block_end_keywords; k && k->len; k++) max_len = std::max<ptrdiff_t>(max_len, k->len);
  for (const keyword_list *k = block_nest_keywords; k && k->len; k++) max_len = std::max<ptrdiff_t>(max_len, k->len);
  while (p <= limit) {
    if (const keyword_list *k = keyword_list_match(p, end, block_end_keywords)) {
      if (is_macro || --depth == 0) {
        *found = k;
        return p;
      }
      p += k->len;
      continue;
    }
    if (!is_macro && block_nest_keywords) {
      if (const keyword_list *k = keyword_list_match(p, end, block_nest_keywords)) {
        depth++;
        p += k->len;
        continue;
      }
    }
    char c = *p;
    // A keyword runs to the end of its word, so only the last positions of a
    // long word can start one: the others are passed over at once instead of
    // scanning the word again from each of them.
    if (is_plain_word_char(c)) {
      char *w = p;
      while (w < end && is_plain_word_char(*w)) w++;
      if (w - p > max_len) {
        p = w - max_len;
        continue;
      }
    }
    if (c == '"' || c == '\'') {
      p++;
      while (p < end && *p != c && !is_line_break(*p)) {
        if (*p == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\''))
          p = read_escape(p, nullptr);
        else
          p++;
      }
      if (p < end && *p == c) p++;
      continue;
    }
    if (c == line_comment_char && c) {
      while (p < end && !is_line_break(*p) && *p) p++;
      continue;
    }
    if (c == '\n' || (c == '\r' && !(p > text && p[-1] == '\n') &&
                      (p + 1 >= end || p[1] != '\n'))) {
      p++;
      src->srcptr = p;
      src->line++;
      continue;
    }
    p++;
  }
  missing_end_directive();
}

void finish_block(source *src, char *kw, const keyword_list *k) {
  if (macro *m = defining_macro) {
    if (m->text) {
      m->size = int(src->srcptr - m->text);
      m->next = macro_list;
      macro_list = m;
      hash_data d;
      d.ptr = m;
      hash_insert(macro_hash, m->name, d);
      note_macro_name(m->name);
    }
    defining_macro = nullptr;
  } else {
    pending_repeat_end = kw;
  }
  block_end_keywords = nullptr;
  block_source = nullptr;
  char *end = src->text + src->size;
  char *p = kw + k->len;
  while (p < end && !is_line_break(*p) && *p) p++;
  src->srcptr = p;
}

// Every file read is noted, so that no output can be written over it.
FILE *open_input(const char *path, const char *mode) {
  FILE *f = fopen(path, mode);
  if (f) note_input_file(f, path);
  return f;
}

}  // namespace

char *source_empty_text() { return empty_text; }

include_dir *add_include_dir(const char *path) {
  char *host = to_host_path(path);
  char *p = add_path_separator(host);
  free_mem(host);
  include_dir **tail = &include_dir_list;
  for (; *tail; tail = &(*tail)->next) {
    if (compare_file_names((*tail)->path, p) == 0) {
      free_mem(p);
      return *tail;
    }
  }
  include_dir *dir = static_cast<include_dir *>(alloc_zeroed(sizeof(include_dir)));
  dir->path = p;
  *tail = dir;
  return dir;
}

FILE *open_in_dir(const char *prefix, const char *dir, const char *name, const char *mode) {
  size_t lp = strlen(prefix), ld = strlen(dir), ln = strlen(name);
  if (lp + ld + ln > max_joined_name) return nullptr;
  char joined[max_joined_name + 1];
  memcpy(joined, prefix, lp);
  memcpy(joined + lp, dir, ld);
  memcpy(joined + lp + ld, name, ln + 1);
  FILE *f = open_input(joined, mode);
  if (f && (dependencies_all || !is_abs_path(joined))) record_dependency(joined);
  return f;
}

FILE *search_include_dirs(const char *name, const char *mode, include_dir **found,
                          int *below_input_dir) {
  *found = nullptr;
  if (below_input_dir) *below_input_dir = 0;
  if (is_abs_path(name)) {
    FILE *f = open_input(name, mode);
    if (f) {
      if (dependencies_all) record_dependency(name);
      return f;
    }
  } else {
    for (include_dir *dir = include_dir_list; dir; dir = dir->next) {
      FILE *f = open_in_dir("", dir->path, name, mode);
      if (!f && input_dir && !is_abs_path(dir->path)) {
        f = open_in_dir(input_dir, dir->path, name, mode);
        if (f) {
          dir->compdir = 1;
          if (below_input_dir) *below_input_dir = 1;
        }
      }
      if (f) {
        *found = dir;
        return f;
      }
    }
  }
  report_general(GMSG_CANNOT_OPEN_INPUT, name);
  return nullptr;
}

source *include_file(const char *name) {
  char *host = to_host_path(name);
  if (include_depth() >= max_include_depth) {
    report_general(GMSG_CANNOT_OPEN_INPUT, host);
    free_mem(host);
    return nullptr;
  }
  for (source_text *st = source_text_list; st; st = st->next) {
    if (compare_file_names(st->name, host) == 0) {
      free_mem(host);
      return ignore_mult_inc ? nullptr : enter_text(st);
    }
  }
  include_dir *dir;
  int below;
  FILE *f = search_include_dirs(host, "r", &dir, &below);
  source_text *st = f ? read_source_text(f, host) : nullptr;
  free_mem(host);
  if (!st) return nullptr;
  st->incpath = dir;
  st->compdir = below;
  return enter_text(st);
}

source *include_input_file(const char *path) {
  char *host = to_host_path(path);
  FILE *f = open_input(host, "r");
  if (!f) {
    report_general(GMSG_CANNOT_OPEN_INPUT, host);
    free_mem(host);
    return nullptr;
  }
  if (dependencies_all || !is_abs_path(host)) record_dependency(host);
  source_text *st = read_source_text(f, host);
  free_mem(host);
  return st ? enter_text(st) : nullptr;
}

void directive_include(char *s) {
  char *name = read_name(&s);
  if (!name) return;
  check_eol(s);
  include_file(name);
  free_mem(name);
}

void directive_incdir(char *s) {
  if (char *name = read_name(&s)) {
    add_include_dir(name);
    free_mem(name);
  }
  check_eol(s);
}

void include_raw_file(const char *name, taddr offset, taddr length) {
  char *host = to_host_path(name);
  include_dir *dir;
  FILE *f = search_include_dirs(host, "rb", &dir);
  if (!f) {
    free_mem(host);
    return;
  }
  int64_t size = file_size(f);
  // A directory opens but cannot be read, and the size it reports is no size.
  if (size > 0 && (getc(f) == EOF || fseek(f, 0, SEEK_SET) != 0)) {
    fclose(f);
    report_general(GMSG_READ_ERROR, host);
    free_mem(host);
    return;
  }
  int64_t off = int64_t(offset), len = int64_t(length);
  if (size > 0) {
    // A length that reaches past the end is refused like an offset past it:
    // the user asked for bytes the file does not have.
    if (off < 0 || off > size || len < 0 || len > size - off) {
      report_general(GMSG_BAD_FILE_OFFSET);
    } else {
      int64_t n = len != 0 ? len : size - off;
      data_block *db = new_data_block();
      db->size = size_t(n);
      db->data = static_cast<uint8_t *>(alloc_mem(size_t(n) ? size_t(n) : 1));
      bool ok = off == 0 || fseek(f, long(off), SEEK_SET) == 0;
      if (!ok || fread(db->data, 1, size_t(n), f) != size_t(n)) {
        fclose(f);
        report_general(GMSG_READ_ERROR, host);
        free_mem(host);
        return;
      }
      append_atom(get_default_section(), make_data_atom(db, 1));
    }
  }
  fclose(f);
  free_mem(host);
}

source *create_source(const char *name, source_text *st, char *text, int size) {
  // A file's text was cut at its Ctrl-Z and searched when it was read; a
  // body's text points into some file's text, but is looked at anyway (it
  // is short).
  text_marks marks{nullptr, st ? st->plain_text : true};
  if (!st) marks = scan_text_marks(text, size_t(size));
  if (marks.ctrl_z) {
    text[marks.ctrl_z - text] = '\n';
    size = int(marks.ctrl_z - text) + 1;
  }
  source *src = static_cast<source *>(alloc_zeroed(sizeof(source)));
  src->parent = current_source;
  src->parent_line = current_source ? current_source->line : 0;
  src->srcfile = st;
  src->name = copy_string(name);
  src->text = text;
  src->size = size;
  src->repeat = 1;
  src->cond_level = condstack_level;
  src->num_params = -1;
  constexpr size_t slots = size_t(max_macro_args) + 1;
  src->param = static_cast<char **>(alloc_mem(slots * (sizeof(char *) + sizeof(int))));
  src->param_len = reinterpret_cast<int *>(src->param + slots);
  for (size_t i = 0; i < slots; i++) {
    src->param[i] = empty_text;
    src->param_len[i] = 0;
  }
  src->id = source_count++;
  src->srcptr = text;
  src->plain_text = marks.plain;
  src->bufsize = 256;
  src->linebuf = static_cast<char *>(alloc_zeroed(256));
#if HAVE_REPEAT_COUNTER
  src->reptcnt = current_source ? current_source->reptcnt : -1;
#endif
  return src;
}

void stop_source(source *src) {
  src->repeat = 1;
  src->srcptr = src->text + src->size;
  condstack_level = src->cond_level;
}

int keyword_list_min_len(const keyword_list *list) {
  int min = 0;
  for (; list && list->len; list++)
    if (min == 0 || list->len < min) min = list->len;
  return min;
}

const keyword_list *keyword_list_match(const char *text, const char *end, const keyword_list *list) {
  if (!list || text >= end || !is_id_start(*text)) return nullptr;
  const char *p = text + 1;
  while (p < end && is_id_char(*p)) p++;
  int len = int(p - text);
  for (; list->len; list++)
    if (list->len == len && compare_nocase_n(list->name, text, size_t(len)) == 0) return list;
  return nullptr;
}

int file_line_number() {
  source *src = current_source;
  if (!src) return 0;
  int line = src->line;
  while (src->num_params >= 0 && src->parent) {
    line = src->parent_line;
    src = src->parent;
  }
  return line;
}

namespace {

// Every case of next_line: passes that end, block bodies, substitution,
// buffer growth, listings and pending repeats.
[[gnu::noinline]] char *next_line_general(source *src) {
  // Finished passes: another pass, or back to the parent.
  while (src->srcptr >= src->text + src->size || *src->srcptr == '\0') {
    if (src->repeat <= 0) return nullptr;  // the input is at its end
    // A body must end in the text it started in.
    if (block_end_keywords && src == block_source) missing_end_directive();
    if (--src->repeat > 0) {
      src->srcptr = src->text;
      src->line = 0;
      if (macro_arg *v = src->irpvals) {
        src->irpvals = v->next;
        free_mem(v);
      }
#if HAVE_REPEAT_COUNTER
      src->reptcnt++;
      set_internal_symbol("__RPTCNT", taddr(src->reptcnt));
#endif
      continue;
    }
    if (src->macro && --src->macro->recursions < 0) internal_error(__LINE__, "parse");
    free_mem(src->linebuf);
    src->linebuf = nullptr;
    src->bufsize = 0;
    free_mem(src->param);
    src->param = nullptr;
    src->param_len = nullptr;
    if (!src->parent) return nullptr;
    src = src->parent;
    current_source = src;
#if HAVE_REPEAT_COUNTER
    set_internal_symbol("__RPTCNT", taddr(src->reptcnt));
#endif
  }

  src->line++;
  char *end = src->text + src->size;
  if (block_end_keywords && end - src->srcptr > block_end_min_len) {
    if (src != block_source) missing_end_directive();
    if (defining_macro && src->num_params >= 0) report_general(GMSG_MACRO_IN_MACRO, src->name);
    const keyword_list *k;
    char *kw = scan_block_body(src, &k);
    finish_block(src, kw, k);
  }

  src->linebuf[0] = '\0';
  char *d = src->linebuf + 1;
  size_t room = src->bufsize - 2;
  bool subst = src->num_params >= 0 || src->irpname;
  char *r = src->srcptr;
  if (!subst && src->plain_text) {
    // Nothing to substitute and only LF can end a line: one search and one
    // copy. The buffer grows in the same steps as the byte loop's.
    char *nl = static_cast<char *>(memchr(r, '\n', size_t(end - r)));
    size_t n = size_t((nl ? nl : end) - r);
    while (n > room) grow_line_buffer(src, d, room);
    memcpy(d, r, n);
    d += n;
    r = nl ? nl + 1 : end;
  } else {
    while (r < end && *r) {
      if (subst) {
        char *at = r;
        int n = expand_macro_escape(src, &r, d, room);
        if (n == -1) {
          grow_line_buffer(src, d, room);
          continue;
        }
        if (n > 0) {
          if (size_t(n) > room) internal_error(__LINE__, "parse");
          d += n;
          room -= size_t(n);
          continue;
        }
        // A backslash that named nothing stays as written (a "\n" in a string
        // reaches the string reader); only "\\" drops its first backslash.
        if (r == at + 1 && *at == '\\' && *r != '\\') r = at;
        if (r >= end || !*r) break;
      }
      char c = *r;
      if (c == '\n') {
        r++;
        break;
      }
      if (c == '\r') {
        r++;
        if (r < end && *r == '\n') r++;
        break;
      }
      if (room == 0) grow_line_buffer(src, d, room);
      *d++ = c;
      room--;
      r++;
    }
  }
  *d = '\0';
  src->srcptr = r;
  char *line = src->linebuf + 1;
  if (listing_on) append_listing_record(src, src->line, line, strlen(line), false);
  if (char *rep_end = pending_repeat_end) {
    pending_repeat_end = nullptr;
    run_repeat(rep_end);
  }
  return line;
}

}  // namespace

char *next_line() {
  source *src = current_source;
  if (!src) return nullptr;
  // Mapped texts keep at most about this many lines' worth of pages in.
  constexpr unsigned release_interval = 16384;
  static unsigned lines_since_release;
  if (++lines_since_release >= release_interval) {
    lines_since_release = 0;
    release_source_pages();
  }
  // The common line: one of a plain text that is not at its end, outside
  // block bodies and pending repeats, that fits the buffer. It is
  // found and copied here, with no frame for the general case.
  char *r = src->srcptr, *end = src->text + src->size;
  if (r < end && *r && src->plain_text && src->num_params < 0 && !src->irpname &&
      !block_end_keywords && !pending_repeat_end) {
    char *line = src->linebuf + 1;
#if defined(__SSE2__)
    // A line is a few dozen bytes: it is searched for its line feed and
    // copied in the same 16-byte steps, which costs less than a call of
    // memchr and one of memcpy. The steps stay inside the text and the
    // buffer; bytes copied past the line feed are overwritten by its NUL
    // and the next line.
    size_t left = size_t(end - r), room = src->bufsize > 2 ? src->bufsize - 2 : 0;
    const __m128i lf = _mm_set1_epi8('\n');
    for (size_t at = 0; at + 16 <= left && at + 16 <= room; at += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r + at));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(line + at), v);
      if (unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) {
        size_t n = at + size_t(__builtin_ctz(hits));
        src->line++;
        src->linebuf[0] = '\0';
        line[n] = '\0';
        src->srcptr = r + n + 1;
        // The line as it stands in the text, which stays until the end.
        if (listing_on) append_listing_record(src, src->line, r, n, true);
        return line;
      }
    }
#endif
    char *nl = static_cast<char *>(memchr(r, '\n', size_t(end - r)));
    size_t n = size_t((nl ? nl : end) - r);
    if (n + 2 <= src->bufsize) {
      src->line++;
      src->linebuf[0] = '\0';
      memcpy(line, r, n);
      line[n] = '\0';
      src->srcptr = nl ? nl + 1 : end;
      if (listing_on) append_listing_record(src, src->line, r, n, true);
      return line;
    }
  }
  return next_line_general(src);
}
