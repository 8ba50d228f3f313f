// The listing file and the dependency list.
#include "listing.h"

#include <bit>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

#include "ruvo.h"
#include "outfile.h"
#include "source.h"

listing *current_listing;
listing *listing_tail;

char **listing_titles;
int *listing_title_lines;
int listing_title_count;

dependency *dependency_list;
dependency *dependency_tail;

// Records are cut from large blocks of their own, in reading order, and
// freed all at once when the listing is written: taken from the pools they
// would share pages with the symbols and atoms made from the same lines, and
// every later walk over those would touch twice the memory.
struct record_block {
  record_block *next;
  char *end;  // behind its last record; the block being filled ends at record_next
};

namespace {

int listing_title_room;

constexpr size_t record_block_size = size_t(1) << 18;
constexpr size_t block_head = (sizeof(record_block) + 7) & ~size_t(7);
record_block *first_record_block, *last_record_block;
char *record_next, *record_end;

// A record's parts, without its text, which a copy follows.
constexpr size_t listing_line_part = offsetof(listing, atom_);
constexpr size_t listing_piece_parts = offsetof(listing, sec);
constexpr size_t listing_whole = (sizeof(listing) + 7) & ~size_t(7);
// The three parts are of one size, a multiple of the records' alignment.
constexpr size_t listing_part = listing_line_part;
static_assert(listing_part % 8 == 0 && listing_piece_parts == 2 * listing_part &&
                  listing_whole == 3 * listing_part,
              "the parts of a record are of one size");

size_t parts_size(const listing *rec) {
  return rec->no_piece ? listing_line_part : rec->no_place ? listing_piece_parts : listing_whole;
}
size_t text_size(const listing *rec) {
  return rec->text_copied ? (size_t(rec->txt_len) + 7) & ~size_t(7) : 0;
}

// A record and the copy of its text behind it, if it has one.
size_t record_size(const listing *rec) { return parts_size(rec) + text_size(rec); }

// Gives rec the parts up to and with the second (and the third, with
// place). A whole record has them; a record still missing some is the last
// one made, which its block has room to grow. Most lines that make an atom
// grow once: the common case stays short.
[[gnu::noinline]] void grow_copied_record(listing *rec, size_t have, size_t want) {
  char *at = reinterpret_cast<char *>(rec);
  size_t text = text_size(rec);
  if (at + have + text != record_next) internal_error(__LINE__, "listing");
  memmove(at + want, at + have, text);
  memset(at + have, 0, want - have);
  record_next += want - have;
}

inline void grow_record(listing *rec, bool place) {
  size_t have = parts_size(rec);
  size_t want = place ? listing_whole : listing_piece_parts;
  if (have >= want) return;
  char *at = reinterpret_cast<char *>(rec);
  if (rec->text_copied) {
    grow_copied_record(rec, have, want);
  } else {
    if (at + have != record_next) internal_error(__LINE__, "listing");
    // Cleared a part at a time: stores of a size known here.
    for (size_t k = have; k < want; k += listing_part) memset(at + k, 0, listing_part);
    record_next = at + want;
  }
  rec->no_piece = 0;
  if (place) rec->no_place = 0;
}

// The listed sources by id, each the first one given a record: records name
// their source by its id, the list of sources names each id once.
source **listed_sources;
uint32_t listed_source_room;
const source *last_listed_source;

void list_source(source *src) {
  uint32_t id = src->id;
  if (id >= listed_source_room) {
    uint32_t room = listed_source_room ? listed_source_room : 16;
    while (room <= id) room *= 2;
    listed_sources = static_cast<source **>(realloc_mem(listed_sources, sizeof(source *) * room));
    memset(listed_sources + listed_source_room, 0, sizeof(source *) * (room - listed_source_room));
    listed_source_room = room;
  }
  if (!listed_sources[id]) listed_sources[id] = src;
  last_listed_source = src;
}

// A block's pages are asked for a stretch at a time ahead of its records
// (which have one fault each otherwise): up to here.
constexpr size_t record_pages_ahead = size_t(64) << 10;
char *records_populated;
[[gnu::noinline]] void populate_records() {
  if (records_populated >= record_end) return;
  char *to = size_t(record_end - records_populated) > record_pages_ahead
                 ? records_populated + record_pages_ahead
                 : record_end;
  populate_pages(records_populated, to);
  records_populated = to;
}

// A record of size bytes, in a block with room for it to grow whole.
listing *new_listing_record(size_t size) {
  if (size_t(record_end - record_next) < size + listing_whole - listing_line_part) {
    auto *b = static_cast<record_block *>(alloc_mem(record_block_size));
    b->next = nullptr;
    if (last_record_block) {
      last_record_block->end = record_next;
      last_record_block->next = b;
    } else {
      first_record_block = b;
    }
    last_record_block = b;
    record_next = reinterpret_cast<char *>(b) + block_head;
    record_end = reinterpret_cast<char *>(b) + record_block_size;
    records_populated = reinterpret_cast<char *>(b);
  }
  auto *rec = reinterpret_cast<listing *>(record_next);
  record_next += size;
  // Room for the record to grow whole is in the pages asked for.
  if (reinterpret_cast<uintptr_t>(record_next) + listing_whole >
      reinterpret_cast<uintptr_t>(records_populated))
    populate_records();
  return rec;
}

// The record at w->at, or the first of the next block with one.
listing *record_at(listing_walk *w) {
  while (w->block) {
    char *end = w->block == last_record_block ? record_next : w->block->end;
    if (w->at < end) return reinterpret_cast<listing *>(w->at);
    w->block = w->block->next;
    if (w->block) w->at = reinterpret_cast<char *>(w->block) + block_head;
  }
  return nullptr;
}

}  // namespace

listing *append_listing_record(source *src, int line, const char *text, size_t len, bool stays) {
  if (len > listing_text_max) len = listing_text_max;
  // A text that stays is part of its source's text, and found again there.
  if (!src) stays = false;
  listing *l = new_listing_record(listing_line_part + (stays ? 0 : (len + 7) & ~size_t(7)));
  memset(static_cast<void *>(l), 0, listing_line_part);
  l->no_piece = l->no_place = 1;
  l->source_id = src ? src->id : listing_sourceless;
  if (src && src != last_listed_source) list_source(src);
  l->line = line;
  l->txt_len = uint8_t(len);
  if (stays) {
    l->text_at = uint32_t(text - src->text);
  } else {
    memcpy(reinterpret_cast<char *>(l) + listing_line_part, text, len);
    l->text_copied = 1;
  }
  listing_tail = current_listing = l;
  return l;
}

source *listing_source(const listing *rec) {
  return rec->source_id < listed_source_room ? listed_sources[rec->source_id] : nullptr;
}

const char *listing_text(const listing *rec) {
  if (rec->text_copied) return reinterpret_cast<const char *>(rec) + parts_size(rec);
  return listed_sources[rec->source_id]->text + rec->text_at;
}

void set_listing_atom(listing *rec, atom *a) {
  if (rec->via_head) {
    // A piece that now needs its own place: its atom is the run's.
    rec->via_head = 0;
    rec->atom_ = rec->run_head->atom_;
  }
  grow_record(rec, true);
  rec->atom_ = a;
}

void set_listing_head(listing *rec, listing *head) {
  if (head->via_head) head = head->run_head;
  grow_record(rec, false);
  rec->via_head = 1;
  rec->run_head = head;
}

void set_listing_place(listing *rec, section *sec, taddr pc) {
  if (rec->no_place) internal_error(__LINE__, "listing");
  rec->sec = sec;
  rec->pc = pc;
}

listing *first_listing_record(listing_walk *w) {
  w->block = first_record_block;
  w->at = first_record_block ? reinterpret_cast<char *>(first_record_block) + block_head : nullptr;
  return record_at(w);
}

listing *next_listing_record(listing_walk *w) {
  w->at += record_size(reinterpret_cast<listing *>(w->at));
  return record_at(w);
}

void free_listing_records() {
  while (first_record_block) {
    record_block *next = first_record_block->next;
    free_mem(first_record_block);
    first_record_block = next;
  }
  last_record_block = nullptr;
  record_next = record_end = records_populated = nullptr;
  listing_tail = current_listing = nullptr;
  free_mem(listed_sources);
  listed_sources = nullptr;
  listed_source_room = 0;
  last_listed_source = nullptr;
}

namespace {

// The two upper-case hex digits of every byte; and a byte as a listing
// shows it in a row, a blank and its digits, padded to four bytes so that
// one store writes it (the pad is overwritten by what follows).
struct hex_pair_table {
  char text[512];
  char spaced[1024];
  constexpr hex_pair_table() : text(), spaced() {
    for (int b = 0; b < 256; b++) {
      text[2 * b] = "0123456789ABCDEF"[b >> 4];
      text[2 * b + 1] = "0123456789ABCDEF"[b & 0xf];
      spaced[4 * b] = ' ';
      spaced[4 * b + 1] = text[2 * b];
      spaced[4 * b + 2] = text[2 * b + 1];
      spaced[4 * b + 3] = ' ';
    }
  }
};
constexpr hex_pair_table hex_pairs{};

// Every byte of the listing goes out through this, in writes that start and
// end on multiples of `block` (but for the last): the page cache then takes
// them in large pages, where writes of other lengths cost the kernel about
// twice as much, and as much again to free the file when a later run
// replaces it. Only bytes that miss those bounds are copied.
class block_out {
 public:
  static constexpr size_t block = size_t(1) << 16;
  explicit block_out(FILE *to) : f(to) {}
  // A failed write leaves its mark on the stream, which closing it reports.
  void put(const char *p, size_t len, bool last) {
    if (held) {
      size_t k = block - held < len ? block - held : len;
      memcpy(carry + held, p, k);
      held += k;
      p += k;
      len -= k;
      if (held < block) {
        if (last) end();
        return;
      }
      fwrite(carry, 1, block, f);
      held = 0;
    }
    size_t whole = last ? len : len & ~(block - 1);
    if (whole) fwrite(p, 1, whole, f);
    if (len > whole) memcpy(carry, p + whole, len - whole);
    held = len - whole;
  }

 private:
  void end() {
    fwrite(carry, 1, held, f);
    held = 0;
  }
  FILE *f;
  size_t held = 0;  // bytes in carry
  static char carry[block];
};
char block_out::carry[block_out::block];

// Where a list_writer's full buffers go. A buffer holds `slack` bytes behind
// its capacity: the parts of a line are written unchecked behind one room()
// for them all, so a full buffer may run past its capacity.
class list_sink {
 public:
  static constexpr size_t slack = 256;
  // Takes the len bytes at buf; gives the buffer to fill next (after the
  // last one, none is needed), which starts with the carry bytes that
  // followed them.
  virtual char *submit(char *buf, size_t len, size_t carry, bool last) = 0;
  size_t capacity() const { return cap; }

 protected:
  explicit list_sink(size_t room) : cap(room) {}
  ~list_sink() = default;

 private:
  size_t cap;
};

// Straight to the file, from one small buffer: most listings are short,
// and each page of a buffer is a fresh one.
class file_sink final : public list_sink {
 public:
  explicit file_sink(block_out &to) : list_sink(size), out(to) {}
  char *first() { return data; }
  char *submit(char *buf, size_t len, size_t carry, bool last) override {
    out.put(buf, len, last);
    memmove(data, buf + len, carry);
    return data;
  }

 private:
  static constexpr size_t size = block_out::block;
  block_out &out;
  static char data[size + slack];
};
char file_sink::data[file_sink::size + file_sink::slack];

// The listing's lines, formatted by hand into buffers that go out in large
// writes: the printf family would cost more than the assembly itself, and a
// listing of a large source is many megabytes. Every buffer but the last
// goes out exactly its capacity long.
struct list_writer {
  list_sink &sink;
  char *buf;
  size_t n = 0;
  size_t cap;

  list_writer(list_sink &to, char *first) : sink(to), buf(first), cap(to.capacity()) {}
  // A full buffer goes out; the bytes past its capacity start the next.
  void flush() {
    size_t over = n - cap;
    buf = sink.submit(buf, cap, over, false);
    n = over;
  }
  // Hands over what is left; nothing may be written after it.
  void finish() {
    if (n > cap) flush();
    sink.submit(buf, n, 0, true);
    n = 0;
  }
  // Room for K more characters, written unchecked.
  template <size_t K>
  void room() {
    static_assert(K <= list_sink::slack, "a buffer's slack holds what one room() asks");
    if (n >= cap) flush();
  }
  void put(char c) {
    room<1>();
    buf[n++] = c;
  }
  void put(const char *text, size_t len) {
    while (len) {
      if (n >= cap) flush();
      size_t part = cap + list_sink::slack - n;
      if (part > len) part = len;
      memcpy(buf + n, text, part);
      n += part;
      text += part;
      len -= part;
    }
  }
  // Decimal, zero-padded to width digits (at most 10), as "%0<width>u".
  void dec(uint32_t v, int width) {
    room<10>();
    n = size_t(put_dec(buf + n, v, width) - buf);
  }

  // A line's text (at most listing_text_max bytes) at out, with room for it:
  // in overlapping words, which cost far less than a string move's start-up
  // on texts this short, and never read past the text's end.
  static char *put_text(char *out, const char *text, size_t len) {
    if (len >= 16) {
      size_t at = 0;
      for (; at + 16 <= len; at += 16) memcpy(out + at, text + at, 16);
      if (at < len) memcpy(out + len - 16, text + len - 16, 16);
    } else if (len >= 8) {
      memcpy(out, text, 8);
      memcpy(out + len - 8, text + len - 8, 8);
    } else if (len >= 4) {
      memcpy(out, text, 4);
      memcpy(out + len - 4, text + len - 4, 4);
    } else {
      for (size_t i = 0; i < len; i++) out[i] = text[i];
    }
    return out + len;
  }

  // Unchecked writes at a cursor, each behind one room() for the whole piece:
  // a line of the listing is written through a local cursor, which the
  // compiler keeps in a register (a store through the buffer could change
  // n or buf as far as it knows, so writes through them reload both).
  static char *put_dec(char *out, uint32_t v, int width) {
    // Most line numbers: four digits, two pairs.
    if (width == 4 && v < 10000) return put_four(out, v);
    int digits = v < 100000 ? (v < 100 ? (v < 10 ? 1 : 2) : v < 1000 ? 3 : v < 10000 ? 4 : 5)
                 : v < 10000000 ? (v < 1000000 ? 6 : 7)
                 : v < 100000000 ? 8
                 : v < 1000000000 ? 9
                                  : 10;
    int len = digits > width ? digits : width;
    char *p = out + len;
    while (v >= 100) {
      uint32_t q = v / 100;
      p -= 2;
      memcpy(p, decimal_pairs + 2 * (v - 100 * q), 2);
      v = q;
    }
    if (v >= 10) {
      p -= 2;
      memcpy(p, decimal_pairs + 2 * v, 2);
    } else {
      *--p = char('0' + v);
    }
    while (p > out) *--p = '0';
    return out + len;
  }
  static char *put_pair(char *out, uint32_t v) {  // v below 100, as two digits
    memcpy(out, decimal_pairs + 2 * v, 2);
    return out + 2;
  }
  static char *put_four(char *out, uint32_t v) {  // v below 10000, as four digits
    uint32_t q = v / 100;
    memcpy(out, decimal_pairs + 2 * q, 2);
    memcpy(out + 2, decimal_pairs + 2 * (v - 100 * q), 2);
    return out + 4;
  }
  // A line number as put_dec(v, 4) writes it: its last four digits in two
  // pairs, and the digits before them (a long source's) without leading
  // zeros.
  [[gnu::always_inline]] static char *put_line_number(char *out, uint32_t v) {
    if (v >= 100000000) return put_dec(out, v, 4);
    uint32_t hi = v / 10000, lo = v - 10000 * hi;
    if (hi >= 1000) {
      out = put_four(out, hi);
    } else if (hi >= 100) {
      *out++ = char('0' + hi / 100);
      out = put_pair(out, hi % 100);
    } else if (hi >= 10) {
      out = put_pair(out, hi);
    } else if (hi) {
      *out++ = char('0' + hi);
    }
    return put_four(out, lo);
  }
  // v as eight upper-case hex digits: its nibbles spread one to a byte,
  // most significant first in memory, and turned into digits all at once.
  static char *put_hex8(char *out, uint32_t v) {
    uint64_t x = v;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    x = (x | x << 8) & 0x00FF00FF00FF00FFull;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Full;
    uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    x += 0x3030303030303030ull + letters * 7;
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    memcpy(out, &x, 8);
    return out + 8;
  }
  static constexpr char decimal_pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
};

// The room a row of bytes takes, with the pad byte of its last one.
constexpr size_t list_row_room = 17 + 10 + 1 + 8 + 2 + 3 * 16 + 1;

// One row of at most 16 bytes at out, headed by its section and address.
[[gnu::always_inline]] inline char *put_row(char *out, unsigned sec_idx, taddr at,
                                            const uint8_t *data, size_t n) {
  memcpy(out, "\n               S", 17);
  out += 17;
  out = sec_idx < 100 ? list_writer::put_pair(out, sec_idx) : list_writer::put_dec(out, sec_idx, 2);
  *out++ = ':';
  out = list_writer::put_hex8(out, uint32_t(uint64_t(taddr_unsigned(at))));
  memcpy(out, ": ", 2);
  out += 2;
  // Each byte's store writes a pad byte, which the next one overwrites, or
  // what follows the row.
  for (size_t i = 0; i < n; i++, out += 3) memcpy(out, hex_pairs.spaced + 4 * data[i], 4);
  return out;
}

// The room the common head of a line takes, and the head: "F%02u:%04d" and
// no message (id below 100, line not negative).
constexpr size_t list_head_room = 4 + 10 + 7;
[[gnu::always_inline]] inline char *put_common_head(char *out, unsigned id, int line) {
  *out++ = 'F';
  out = list_writer::put_pair(out, id);
  *out++ = ':';
  out = list_writer::put_line_number(out, uint32_t(line));
  memcpy(out, "       ", 7);
  return out + 7;
}

// Up to 32 bytes of one atom's (or one instruction's) bytes, 16 to a row,
// each row headed by its section and address.
void list_bytes(list_writer &w, unsigned sec_idx, taddr addr, const uint8_t *data, size_t size) {
  size_t shown = size < 32 ? size : 32;
  for (size_t row = 0; row < shown; row += 16) {
    w.room<list_row_room>();
    size_t n = shown - row < 16 ? shown - row : 16;
    char *out = put_row(w.buf + w.n, sec_idx, taddr(taddr_unsigned(taddr_unsigned(addr) + row)),
                        data + row, n);
    w.n = size_t(out - w.buf);
  }
}

// The instructions and data values of the line in a run of settled code,
// each as its own atom would have been listed; addr is the run's start.
void list_run(list_writer &w, const listing *rec, unsigned sec_idx, taddr addr,
              const data_block *db) {
  const run_marks *rm = db->marks;
  // Marks are in offset order: the line's first piece is found by its
  // offset (or known by its index), and its pieces follow one another.
  uint32_t lo = 0, hi = rm->count;
  const atom *own = listing_atom(rec);
  bool own_run = own && db == own->content.data;
  uint32_t first = own_run ? rec->run_offset : 0;
  if (own_run && rec->run_mark && rec->run_mark < rm->count) lo = hi = rec->run_mark;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (rm->entry[mid].offset < first)
      lo = mid + 1;
    else
      hi = mid;
  }
  bool seen = false;
  for (uint32_t i = lo; i < rm->count; i++) {
    const run_mark &m = rm->entry[i];
    if (m.kind != MARK_LISTING) continue;
    if (m.what != rec) {
      if (seen) break;
      continue;
    }
    seen = true;
    // The piece's bytes end where the next one begins (whose listing mark
    // follows its source mark, where pieces have both).
    size_t end = db->size;
    bool relocated = false;
    for (uint32_t j = i + 1; j < rm->count; j++) {
      const run_mark &n = rm->entry[j];
      if (starts_piece(n.kind) || n.kind == MARK_LISTING) {
        end = n.offset;
        break;
      }
      if (n.offset == m.offset && n.relocs()) relocated = true;
    }
    list_bytes(w, sec_idx, taddr(taddr_unsigned(taddr_unsigned(addr) + m.offset)),
               db->data + m.offset, end - m.offset);
    if (relocated) w.put(" [R]", 4);
  }
}

// Where a line made several atoms, each one's address follows from the size
// of the one before. Other than data's, an atom's size is worked out again,
// which may report a message: one thread at a time.
std::mutex sizes_worked_out;
size_t listed_size(atom *a, section *sec, taddr pc) {
  if (a->type == ATOM_DATA) return a->content.data->size;
  std::lock_guard<std::mutex> lock(sizes_worked_out);
  return size_of_atom(a, sec, pc);
}

// Bytes of one line's atoms, the first of them at pc in sec (null: not
// known): at most 32 per data atom.
void list_atoms(list_writer &w, const listing *rec, atom *line_atom, section *sec, taddr pc) {
  unsigned sec_idx = sec ? unsigned(sec->idx) : 0;
  taddr addr = taddr(taddr_unsigned(taddr_unsigned(pc) - rec->run_offset));
  bool first = true;
  atom *prev = nullptr;
  for (atom *a = line_atom; a && (a == line_atom || a->listing == rec); a = a->next) {
    if (!first) {
      size_t size = sec ? listed_size(prev, sec, addr) : prev->last_size;
      addr = atom_aligned_pc(a, taddr(taddr_unsigned(taddr_unsigned(addr) + size)));
    }
    first = false;
    prev = a;
    if (a->type != ATOM_DATA) continue;
    const data_block *db = a->content.data;
    if (a == line_atom && rec->piece_unmarked) {
      size_t end = rec->run_len == listing_open_piece ? db->size : rec->run_offset + rec->run_len;
      list_bytes(w, sec_idx, taddr(taddr_unsigned(taddr_unsigned(addr) + rec->run_offset)),
                 db->data + rec->run_offset, end - rec->run_offset);
      continue;
    }
    if (db->marks && mark_run_lines) {
      list_run(w, rec, sec_idx, addr, db);
      continue;
    }
    list_bytes(w, sec_idx, addr, db->data, db->size);
    if (db->relocs) w.put(" [R]", 4);
  }
}

// The line of rec, a later piece of a run, written in one piece where it
// is the common case (a short piece of one row, the run's section and the
// line's source numbered below 100, the line owning no later atom); false
// where it is not, and nothing is written.
bool list_piece(list_writer &w, const listing *rec, unsigned id, const atom *run, const section *sec,
                taddr pc) {
  const data_block *db = run->content.data;
  size_t end = rec->run_len == listing_open_piece ? db->size : rec->run_offset + rec->run_len;
  size_t size = end - rec->run_offset;
  if (run->type != ATOM_DATA || size > 16 || sec->idx >= 100 || (run->next && run->next->listing == rec))
    return false;
  w.room<list_head_room + listing_text_max + list_row_room + 1>();
  char *out = put_common_head(w.buf + w.n, id, rec->line);
  out = list_writer::put_text(out, listing_text(rec), rec->txt_len);
  if (size) out = put_row(out, sec->idx, pc, db->data + rec->run_offset, size);
  *out++ = '\n';
  w.n = size_t(out - w.buf);
  return true;
}

// Writes the line of rec; 0, or (where its records do not fit together)
// the line of this file that found it.
int list_record(list_writer &w, const listing *rec) {
  unsigned id = rec->source_id == listing_sourceless ? 0 : rec->source_id;
  atom *line_atom = listing_atom(rec);
  section *sec = nullptr;
  taddr pc = 0;
  if (line_atom) {
    // A run's later lines take their addresses from the run's, known from
    // its first line: the one they name, or for an unmarked piece of a new
    // run, the one that made the run's atom.
    const listing *head = nullptr;
    if (rec->via_head) {
      head = rec->run_head;
      if (head->no_place || !head->sec) return __LINE__;
    } else if (rec->piece_unmarked && line_atom->listing != rec) {
      head = line_atom->listing;
      if (rec->no_place || !head || head->no_place || head->via_head || !head->sec ||
          head->sec != rec->sec || listing_atom(head) != line_atom)
        return __LINE__;
    }
    if (head) {
      sec = head->sec;
      pc = taddr(taddr_unsigned(taddr_unsigned(head->pc) - head->run_offset + rec->run_offset));
    } else if (rec->no_place) {
      return __LINE__;
    } else {
      sec = rec->sec;
      pc = rec->pc;
    }
  }
  bool common_head = id < 100 && rec->line >= 0 && !rec->error;
  // Most lines: a later piece of a run, one row of bytes, and the common
  // head. Written in one piece.
  if (rec->via_head && common_head && list_piece(w, rec, id, line_atom, sec, pc)) return 0;
  if (common_head) {
    w.room<list_head_room>();
    w.n = size_t(put_common_head(w.buf + w.n, id, rec->line) - w.buf);
  } else {
    w.put('F');
    w.dec(id, 2);
    w.put(':');
    // "%04d": a negative number keeps its sign.
    if (rec->line < 0) w.put('-');
    w.dec(rec->line < 0 ? 0u - uint32_t(rec->line) : uint32_t(rec->line), rec->line < 0 ? 3 : 4);
    w.put(' ');
    if (rec->error) {
      w.put('E');
      if (rec->error < 0) w.put('-');
      w.dec(rec->error < 0 ? 0u - uint32_t(rec->error) : uint32_t(rec->error),
            rec->error < 0 ? 3 : 4);
    } else {
      w.put("     ", 5);
    }
    w.put(' ');
  }
  w.room<listing_text_max>();
  w.n = size_t(list_writer::put_text(w.buf + w.n, listing_text(rec), rec->txt_len) - w.buf);
  list_atoms(w, rec, line_atom, sec, pc);
  w.put('\n');
  return 0;
}

char *block_records(record_block *b) { return reinterpret_cast<char *>(b) + block_head; }
char *block_end(record_block *b) { return b == last_record_block ? record_next : b->end; }

// The lines of a large listing, formatted on several processors: the
// formatting waits on memory more than it computes, and at a million lines
// it alone takes about a sixth of the time of a run without a listing.
// Each worker lists one block of records at a time (a chunk) into pieces of
// its own; the main thread writes the pieces out in the records' order,
// those of the oldest chunk as they come.
class list_farm {
 public:
  static constexpr size_t piece_size = size_t(1) << 18;

  list_farm(block_out &to, record_block *const *records, size_t count, unsigned workers)
      : out(to), blocks(records), block_count(count), window(workers + 1), chunks(window) {}
  ~list_farm() {
    for (char *p : free_pieces) std::free(p);
  }

  // Lists every block with the workers; false where none could be started
  // (nothing is written then).
  bool run(unsigned workers);

  int fault_line = 0;      // a record that could not be listed: list_record's
  bool no_memory = false;  // a piece could not be had

 private:
  struct piece {
    char *data;
    size_t len;
  };
  struct chunk {
    std::vector<piece> pieces;  // handed over, in order
    bool done = false;
  };
  class chunk_sink final : public list_sink {
   public:
    chunk_sink(list_farm &to, chunk &c) : list_sink(piece_size), farm(to), into(c) {}
    char *submit(char *buf, size_t len, size_t carry, bool last) override {
      return farm.hand_over(into, buf, len, carry, last);
    }

   private:
    list_farm &farm;
    chunk &into;
  };

  // Under the lock.
  char *take_piece() {
    if (!free_pieces.empty()) {
      char *p = free_pieces.back();
      free_pieces.pop_back();
      return p;
    }
    char *p = static_cast<char *>(std::malloc(piece_size + list_sink::slack));
    if (!p) {
      no_memory = stop = true;
      piece_ready.notify_one();
      work_ready.notify_all();
    }
    return p;
  }

  char *hand_over(chunk &c, char *buf, size_t len, size_t carry, bool last) {
    std::lock_guard<std::mutex> lock(m);
    char *next_piece = last ? nullptr : take_piece();
    // Without a new piece, the run is over: the worker goes on in its old
    // one, whose text goes nowhere.
    if (!last && !next_piece) return buf;
    // Before the piece is handed over: once written, it may be another
    // worker's.
    if (carry) memcpy(next_piece, buf + len, carry);
    c.pieces.push_back(piece{buf, len});
    if (last) c.done = true;
    piece_ready.notify_one();
    return next_piece;
  }

  void work() {
    for (;;) {
      chunk *c;
      char *first;
      size_t k;
      {
        std::unique_lock<std::mutex> lock(m);
        work_ready.wait(lock, [this] {
          return stop || next_block >= block_count || next_block < oldest + window;
        });
        if (stop || next_block >= block_count) return;
        k = next_block++;
        c = &chunks[k % window];
        first = take_piece();
        if (!first) return;
      }
      record_block *b = blocks[k];
      chunk_sink sink(*this, *c);
      list_writer w(sink, first);
      int fault = 0;
      char *end = block_end(b);
      const listing *first_rec = nullptr, *last_rec = nullptr;
      for (char *at = block_records(b); at < end && !fault;) {
        const auto *rec = reinterpret_cast<const listing *>(at);
        fault = list_record(w, rec);
        if (!first_rec) first_rec = rec;
        last_rec = rec;
        at += record_size(rec);
      }
      if (fault) {
        std::lock_guard<std::mutex> lock(m);
        if (!fault_line) fault_line = fault;
        stop = true;
        work_ready.notify_all();
      }
      w.finish();
      // As while reading, only the pages of the lines in hand are kept in:
      // the chunk's lines of its first source are done with.
      if (first_rec && !first_rec->text_copied && !last_rec->text_copied &&
          first_rec->source_id == last_rec->source_id)
        release_source_range(listing_text(first_rec), listing_text(last_rec));
    }
  }

  block_out &out;
  record_block *const *blocks;
  size_t block_count;
  size_t window;  // chunks listed ahead of the one being written, and it
  std::vector<chunk> chunks;
  std::vector<char *> free_pieces;
  std::mutex m;
  std::condition_variable work_ready, piece_ready;
  size_t next_block = 0;  // the next chunk a worker takes
  size_t oldest = 0;      // the chunk being written
  bool stop = false;
};

bool list_farm::run(unsigned workers) {
  std::vector<std::thread> threads;
  try {
    signals_held held;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; i++) threads.emplace_back([this] { work(); });
  } catch (const std::exception &) {
    // Fewer workers, or none: then the records are listed where they are
    // read.
  }
  if (threads.empty()) return false;

  std::unique_lock<std::mutex> lock(m);
  for (size_t k = 0; k < block_count && !stop; k++) {
    chunk &c = chunks[k % window];
    size_t taken = 0;
    for (;;) {
      piece_ready.wait(lock, [&] {
        return stop || (next_block > k && (taken < c.pieces.size() || c.done));
      });
      if (stop) break;
      if (taken == c.pieces.size()) break;
      piece p = c.pieces[taken++];
      lock.unlock();
      out.put(p.data, p.len, false);
      lock.lock();
      free_pieces.push_back(p.data);
    }
    c.pieces.clear();
    c.done = false;
    oldest = k + 1;
    work_ready.notify_all();
  }
  stop = true;
  work_ready.notify_all();
  lock.unlock();
  for (std::thread &t : threads) t.join();
  return true;
}

// Workers for a listing of count blocks of records: none for a short one,
// which is written before threads would pay for their start (a millisecond
// here, with what a second thread adds to every later change of the run's
// mappings), nor where the run has one processor.
unsigned list_workers(size_t count) {
  if (count < 16) return 0;
  unsigned cpus = 0;
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = unsigned(CPU_COUNT(&set));
#endif
  if (!cpus) cpus = std::thread::hardware_concurrency();
  if (cpus < 2) return 0;
  // Beyond three, the writes and the memory are the limit.
  return cpus - 1 < 3 ? cpus - 1 : 3;
}

// Lists every record on several processors where that pays; false where
// none of it was done.
bool list_in_parallel(block_out &out) {
  size_t count = 0;
  for (record_block *b = first_record_block; b; b = b->next) count++;
  unsigned workers = list_workers(count);
  if (!workers) return false;
  std::vector<record_block *> blocks;
  blocks.reserve(count);
  for (record_block *b = first_record_block; b; b = b->next) blocks.push_back(b);
  list_farm farm(out, blocks.data(), count, workers);
  if (!farm.run(workers)) return false;
  if (farm.no_memory) report_general(GMSG_OUT_OF_MEMORY);
  if (farm.fault_line) internal_error(farm.fault_line, "listing");
  return true;
}

}  // namespace

void listing_switch(int on) { listing_on = on && listing_wanted ? 1 : 0; }
void directive_list(char *) { listing_switch(1); }
void directive_nolist(char *) { listing_switch(0); }

void listing_set_title(const char *text, int len) {
  if (len < 0) len = 0;
  if (listing_title_count == listing_title_room) {
    listing_title_room = listing_title_room ? 2 * listing_title_room : 16;
    listing_titles = static_cast<char **>(
        realloc_mem(listing_titles, sizeof(char *) * size_t(listing_title_room)));
    listing_title_lines = static_cast<int *>(
        realloc_mem(listing_title_lines, sizeof(int) * size_t(listing_title_room)));
  }
  listing_titles[listing_title_count] = copy_string_n(text, size_t(len));
  listing_title_lines[listing_title_count] = current_source ? current_source->line : 0;
  listing_title_count++;
}

void emit_listing(const char *name) {
  // A listing shows the errors of a failed run: it is kept after them.
  FILE *f = open_output_file(name, "w", true, true);
  if (!f) return;
  unsigned n = 0;
  for (section *s = section_list; s; s = s->next) s->idx = ++n;

  // The stream is unbuffered: the tables and the symbols go out through the
  // writer too (a program may have thousands of sections, and a listing of
  // a large one as many symbols as lines).
  block_out out(f);
  file_sink sink(out);
  list_writer w(sink, sink.first());
  if (!list_in_parallel(out)) {
    listing_walk walk;
    unsigned since_release = 0;
    for (listing *rec = first_listing_record(&walk); rec; rec = next_listing_record(&walk)) {
      // The texts of most records are read back from the mapped sources: as
      // while reading them, only the pages of the last lines are kept in.
      if (++since_release == 16384) {
        since_release = 0;
        release_source_pages();
      }
      if (int line = list_record(w, rec)) internal_error(line, "listing");
    }
  }

  auto put_entry = [&w](char tag, unsigned idx, const char *entry_name) {
    w.put(tag);
    w.dec(idx, 2);
    w.put("  ", 2);
    w.put(entry_name, strlen(entry_name));
    w.put('\n');
  };
  static const char sections_head[] = "\n\nSections:\n";
  w.put(sections_head, sizeof sections_head - 1);
  for (section *s = section_list; s; s = s->next) put_entry('S', unsigned(s->idx), s->name);

  static const char sources_head[] = "\n\nSources:\n";
  w.put(sources_head, sizeof sources_head - 1);
  for (uint32_t id = 0; id < listed_source_room; id++)
    if (listed_sources[id]) put_entry('F', unsigned(id), listed_sources[id]->name);

  static const char symbols_head[] = "\n\nSymbols:\n";
  w.put(symbols_head, sizeof symbols_head - 1);
  dump_symbols(text_out{[](void *to, const char *text, size_t len) {
                          static_cast<list_writer *>(to)->put(text, len);
                        },
                        &w},
               symbol_list);

  if (error_count) {
    static const char errors_head[] = "\nThere have been ";
    w.put(errors_head, sizeof errors_head - 1);
    char count[16];
    w.put(count, size_t(snprintf(count, sizeof count, "%d", error_count)));
    w.put(" errors!\n", 9);
  } else {
    static const char no_errors[] = "\nThere have been no errors.\n";
    w.put(no_errors, sizeof no_errors - 1);
  }
  w.finish();
  close_output_file(f);
  // The records are freed: no atom may keep pointing at one.
  for (section *s = section_list; s; s = s->next)
    for (atom *a = s->first; a; a = a->next) a->listing = nullptr;
  free_listing_records();
}

void record_dependency(const char *name) {
  if (!dependency_mode) return;
  if (name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name += 2;
  for (dependency *d = dependency_list; d; d = d->next)
    if (compare_file_names(d->name, name) == 0) return;
  dependency *d = static_cast<dependency *>(alloc_zeroed(sizeof(dependency)));
  d->name = copy_string(name);
  if (dependency_tail)
    dependency_tail->next = d;
  else
    dependency_list = d;
  dependency_tail = d;
}

// GNU make's reading of a rule: a blank, "#" or ":" is escaped with a
// backslash (the backslashes in front of it doubled), "$" is "$$"; in the
// target a "%" would make a pattern rule and is escaped too.
void write_make_name(FILE *f, const char *name, bool target) {
  size_t backslashes = 0;
  for (const char *p = name; *p; p++) {
    char c = *p;
    if (c == ' ' || c == '\t' || c == '#' || c == ':' || (target && c == '%')) {
      for (size_t i = 0; i <= backslashes; i++) fputc('\\', f);
    } else if (c == '$') {
      fputc('$', f);
    }
    fputc(c, f);
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
}

void write_dependencies(FILE *f) {
  switch (dependency_mode) {
    case DEPS_LIST:
      for (dependency *d = dependency_list; d; d = d->next) fprintf(f, "%s\n", d->name);
      return;
    case DEPS_MAKE:
      if (dependency_list) {
        // The driver's default output name is the target when -o is absent.
        write_make_name(f, output_name ? output_name : "a.out", true);
        fputc(':', f);
        for (dependency *d = dependency_list; d; d = d->next) {
          fputc(' ', f);
          write_make_name(f, d->name, false);
        }
      }
      fputc('\n', f);
      return;
  }
  internal_error(__LINE__, "listing");
}
