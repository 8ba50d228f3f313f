// Sections and atoms: the section list, org/offset/rorg blocks, atom makers,
// sizing, the appenders, make_instruction and the debug dumps.
#include "atom.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "expr.h"
#include "pending.h"
#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"

section *section_list;
section *section_list_tail;
section *active_section;
unsigned long offset_section_count;

static inline taddr add_taddr(taddr a, uint64_t b) {
  return taddr(taddr_unsigned(taddr_unsigned(a) + taddr_unsigned(b)));
}

static inline unsigned long long masked(taddr v) {
  return static_cast<unsigned long long>(uint64_t(taddr_unsigned(v)) & addr_mask);
}

// Sections

section *lookup_section(const char *name, const char *) {
  for (section *s = section_list; s; s = s->next)
    if (!strcmp(s->name, name)) return s;
  return nullptr;
}

section *create_section(const char *name, const char *attr, int align) {
  if (unnamed_sections) name = "";
  if (section *s = lookup_section(name, attr)) return s;
  section *s = static_cast<section *>(alloc_zeroed(sizeof(section)));
  s->name = copy_string(name);
  s->attr = copy_string(attr);
  s->uninitialised = strchr(s->attr, 'u') != nullptr;
  s->align = taddr(align);
  s->padbytes = 1;
  if (section_list_tail)
    section_list_tail->next = s;
  else
    section_list = s;
  section_list_tail = s;
  return s;
}

void make_current_section(section *sec) { active_section = sec; }

void select_section(const char *name, const char *attr) {
  if (unnamed_sections) name = "";
  if (section *s = lookup_section(name, attr))
    active_section = s;
  else
    report_general(GMSG_UNKNOWN_SECTION, name);
}

section *open_org_section(taddr address) {
  char name[32];
  snprintf(name, sizeof name, "seg%llx", masked(address));
  section *s = create_section(name, "acrwx", 1);
  s->org = address;
  s->pc = address;
  s->flags |= SEC_ABSOLUTE;
  return s;
}

section *select_offset_section(const char *name, taddr offset) {
  char generated[32];
  if (!name) {
    if (offset != -1) offset_section_count++;
    snprintf(generated, sizeof generated, "OFFSET%06lu", offset_section_count);
    name = generated;
  }
  section *s = create_section(name, "u", 1);
  s->flags |= SEC_UNALLOCATED;
  if (offset != -1) {
    s->org = offset;
    s->pc = offset;
  }
  active_section = s;
  return s;
}

section *get_default_section() {
  if (active_section) return active_section;
  if (!default_section_name || !default_section_attrs) return nullptr;
  active_section = create_section(default_section_name, default_section_attrs, 1);
  return active_section;
}

void begin_rorg(taddr address) {
  section *s = get_default_section();
  if (!s) {
    report_general(GMSG_NO_SECTION);
    return;
  }
  if (s->flags & SEC_IN_RORG) finish_rorg();
  append_atom(s, make_rorg_atom(address));
  s->flags |= SEC_IN_RORG;
  s->rorg_shift = taddr(taddr_unsigned(taddr_unsigned(address) - taddr_unsigned(s->pc)));
  if (s->flags & SEC_ABSOLUTE) {
    s->flags |= SEC_WAS_ABSOLUTE;
  } else {
    s->flags &= ~SEC_WAS_ABSOLUTE;
    s->flags |= SEC_ABSOLUTE;
  }
}

int finish_rorg() {
  section *s = get_default_section();
  if (!s) {
    report_general(GMSG_NO_SECTION);
    return 0;
  }
  if (!(s->flags & SEC_IN_RORG)) {
    report_general(GMSG_RORG_NOT_SET);
    return 0;
  }
  append_atom(s, make_rorg_end_atom());
  if (s->flags & SEC_WAS_ABSOLUTE)
    s->flags |= SEC_ABSOLUTE;
  else
    s->flags &= ~SEC_ABSOLUTE;
  s->flags &= ~SEC_IN_RORG;
  return 1;
}

int finish_open_rorg() {
  if (active_section && (active_section->flags & SEC_IN_RORG)) return finish_rorg();
  return 0;
}

// A run of settled code, shown as the label and data atoms it stands for.
static void dump_run(FILE *f, const data_block *db, taddr start) {
  const run_marks *rm = db->marks;
  for (uint32_t i = 0; i < rm->count; i++) {
    const run_mark &m = rm->entry[i];
    if (m.kind == MARK_LISTING || m.kind == MARK_PENDING || m.kind == MARK_ENCODED) continue;
    fprintf(f, "%8llx: ", masked(add_taddr(start, m.offset)));
    if (m.kind == MARK_LABEL) {
      fputs("symbol: ", f);
      dump_symbol(f, m.label());
    } else {
      size_t end = db->size;
      const reloc_node *relocs = nullptr;
      for (uint32_t j = i + 1; j < rm->count; j++) {
        const run_mark &n = rm->entry[j];
        if (starts_piece(n.kind)) {
          end = n.offset;
          break;
        }
        if (n.offset == m.offset && n.relocs()) relocs = n.relocs();
      }
      fprintf(f, "data(%lu): ", static_cast<unsigned long>(end - m.offset));
      for (size_t k = m.offset; k < end; k++) fprintf(f, "%02x ", db->data[k]);
      // Its relocations, at offsets from the piece's first byte.
      for (; relocs && relocs->reloc->byte_offset < end; relocs = relocs->next) {
        reloc r = *relocs->reloc;
        r.byte_offset -= m.offset;
        dump_reloc(f, relocs->type, &r);
      }
    }
    fprintf(f, "\n");
  }
}

void dump_section(FILE *f, section *sec) {
  fprintf(f, "section %s (attr=<%s> align=%llu):\n", sec->name, sec->attr, masked(sec->align));
  taddr pos = sec->org;
  for (atom *a = sec->first; a; a = a->next) {
    pos = atom_aligned_pc(a, pos);
    if (a->type == ATOM_DATA && a->content.data->marks && mark_run_sources) {
      dump_run(f, a->content.data, pos);
      pos = add_taddr(pos, a->content.data->size);
      continue;
    }
    fprintf(f, "%8llx: ", masked(pos));
    dump_atom(f, a);
    fprintf(f, "\n");
    pos = add_taddr(pos, size_of_atom(a, sec, pos));
  }
}

// Atom makers

void set_atom_align(atom *a, taddr align) {
  uint64_t v = uint64_t(taddr_unsigned(align));
  // Every alignment is a power of two (or 0) by the time it reaches an atom.
  if (v & (v - 1)) internal_error(279, "atom");
  a->align_bits = v ? uint8_t(std::countr_zero(v) + 1) : 0;
}

static atom *new_atom(atom_type type, taddr align) {
  atom *a = static_cast<atom *>(alloc_zeroed(sizeof(atom)));
  a->type = type;
  set_atom_align(a, align);
  return a;
}

atom *make_label_atom(symbol *sym) {
  atom *a = new_atom(ATOM_LABEL, 1);
  a->content.label = sym;
  return a;
}

atom *make_data_atom(data_block *db, taddr align) {
  atom *a = new_atom(ATOM_DATA, align);
  a->content.data = db;
  return a;
}

atom *make_inst_atom(instruction *ip) {
  atom *a = new_atom(ATOM_INST, instruction_alignment);
  a->content.inst = ip;
  return a;
}

atom *make_space_atom(expr *count, size_t element_size, expr *fill) {
  if (element_size == 0) internal_error(553, "atom");
  atom *a = new_atom(ATOM_SPACE, 1);
  a->content.space = new_space_block(count, element_size, fill);
  return a;
}

atom *make_datadef_atom(size_t bits, operand *op) {
  datadef_block *d = static_cast<datadef_block *>(alloc_zeroed(sizeof(datadef_block)));
  d->bits = bits;
  d->operand = op;
  atom *a = new_atom(ATOM_DATADEF, 1);
  a->content.datadef = d;
  return a;
}

atom *make_line_atom(int line) {
  atom *a = new_atom(ATOM_LINE, 1);
  a->content.line_number = line;
  return a;
}

atom *make_reserved_atom(int value) {
  atom *a = new_atom(ATOM_RESERVED, 1);
  a->content.reserved = value;
  return a;
}

atom *make_text_atom(const char *text) {
  atom *a = new_atom(ATOM_TEXT, 1);
  a->content.text = copy_string(text ? text : "\n");
  return a;
}

atom *make_expr_atom(expr *tree, int format, int bits) {
  if (!tree || bits < 1 || bits > 64 || format < PRINT_HEX || format > PRINT_ASCII)
    internal_error(604, "atom");
  expr_block *eb = static_cast<expr_block *>(alloc_zeroed(sizeof(expr_block)));
  eb->expr = tree;
  eb->format = print_format(format);
  eb->bits = uint16_t(bits);
  atom *a = new_atom(ATOM_EXPR, 1);
  a->content.exprb = eb;
  return a;
}

atom *make_roffs_atom(expr *offset) {
  atom *a = new_atom(ATOM_ROFFS, 1);
  a->content.roffs = offset;
  return a;
}

atom *make_rorg_atom(taddr address) {
  taddr *p = static_cast<taddr *>(alloc_mem(sizeof(taddr)));
  *p = address;
  atom *a = new_atom(ATOM_RORG, 1);
  a->content.rorg = p;
  return a;
}

atom *make_rorg_end_atom() { return new_atom(ATOM_RORG_END, 1); }

atom *make_assert_atom(expr *tree, const char *expr_text, const char *message) {
  assert_block *ab = static_cast<assert_block *>(alloc_zeroed(sizeof(assert_block)));
  ab->expr = tree;
  // Copies: the texts usually point into a line buffer that is reused.
  ab->expr_text = copy_string(expr_text ? expr_text : "");
  ab->message = message ? copy_string(message) : nullptr;
  atom *a = new_atom(ATOM_ASSERT, 1);
  a->content.assertion = ab;
  return a;
}

atom *make_nlist_atom(const char *name, int type, int other, int desc, expr *value) {
  nlist_block *nb = static_cast<nlist_block *>(alloc_zeroed(sizeof(nlist_block)));
  nb->name = name ? copy_string(name) : nullptr;
  nb->type = type;
  nb->other = other;
  nb->desc = desc;
  nb->value = value;
  atom *a = new_atom(ATOM_NLIST, 1);
  a->content.nlist = nb;
  return a;
}

data_block *new_data_block() {
  return static_cast<data_block *>(alloc_zeroed(sizeof(data_block)));
}

data_block *new_inline_data_block(size_t n) {
  data_block *db = static_cast<data_block *>(alloc_zeroed(sizeof(data_block) + (n ? n : 1)));
  db->size = n;
  db->data = reinterpret_cast<uint8_t *>(db + 1);
  return db;
}

void free_data_block(data_block *db) {
  if (db->data != reinterpret_cast<uint8_t *>(db + 1)) free_mem(db->data);
  free_mem(db);
}

space_block *new_space_block(expr *count, size_t element_size, expr *fill) {
  // Zeroed whole, so that the pattern of a fill expression reads as zeros
  // until the final pass stores it.
  space_block *sb = static_cast<space_block *>(alloc_zeroed(sizeof(space_block)));
  sb->count_expr = count;
  sb->element_size = element_size;
  sb->fill_expr = fill;
  return sb;
}

// List and size

int mark_run_lines;
int mark_run_sources;
int mark_run_rows;

// The instruction of the statement being assembled. Most instructions
// settle at once and keep only their bytes, so make_instruction fills this
// record and its operands, and the heap gets a copy only of an instruction
// that stays one (keep_instruction).
static instruction scratch_instruction;
static operand scratch_operands[MAX_OPERANDS];
#if MAX_QUALIFIERS > 0
// The scratch record's qualifiers: short ones are copied here, longer ones
// to the heap (noted, so that they are freed with the record's trees).
constexpr size_t SCRATCH_QUALIFIER_BYTES = 16;
static char scratch_qualifiers[MAX_QUALIFIERS][SCRATCH_QUALIFIER_BYTES];
static char *long_scratch_qualifiers[MAX_QUALIFIERS];

char *copy_qualifier(instruction *ip, int i, const char *text, size_t len) {
  if (ip != &scratch_instruction) return copy_string_n(text, len);
  if (len < SCRATCH_QUALIFIER_BYTES) {
    // A suffix letter, mostly: a library call would cost more than the copy.
    for (size_t k = 0; k < len; k++) scratch_qualifiers[i][k] = text[k];
    scratch_qualifiers[i][len] = '\0';
    return scratch_qualifiers[i];
  }
  free_mem(long_scratch_qualifiers[i]);
  return long_scratch_qualifiers[i] = copy_string_n(text, len);
}
#endif

instruction *keep_instruction(instruction *ip) {
  if (ip != &scratch_instruction) return ip;
  instruction *kept = static_cast<instruction *>(alloc_mem(sizeof(instruction)));
  *kept = *ip;
  // A doubled register operand points at the record it doubles.
  operand *copies[MAX_OPERANDS] = {};
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    size_t j = size_t(op - scratch_operands);
    if (j >= MAX_OPERANDS) internal_error(278, "atom");
    if (!copies[j]) {
      copies[j] = static_cast<operand *>(alloc_mem(sizeof(operand)));
      *copies[j] = *op;
    }
    kept->operands[k] = copies[j];
  }
#if MAX_QUALIFIERS > 0
  for (int i = 0; i < MAX_QUALIFIERS; i++) {
    for (char *text : scratch_qualifiers)
      if (kept->qualifiers[i] == text) kept->qualifiers[i] = copy_string(text);
    // A long one now belongs to the kept record.
    long_scratch_qualifiers[i] = nullptr;
  }
#endif
  *ip = instruction{};
  return kept;
}

void drop_operand(instruction *ip, int k) {
  operand *op = ip->operands[k];
  ip->operands[k] = nullptr;
  if (!op) return;
  discard_operand(op);
  uintptr_t at = reinterpret_cast<uintptr_t>(op), own = reinterpret_cast<uintptr_t>(scratch_operands);
  if (at < own || at >= own + sizeof scratch_operands) free_mem(op);
}

// Readers of runs line by line find pending instructions by their marks. A
// backend whose instructions cannot be packed keeps them marked too: a
// streamed record of a kept instruction would save little over a mark.
bool pending_marked() { return mark_run_lines || !HAVE_OPERAND_TREES; }

instruction *open_pending(pending_stream *s, const uint8_t *rec, const source **src,
                          uint32_t *size, pending_place *place) {
  scratch_instruction = instruction{};
  return unpack_pending(s, rec, src, size, place, &scratch_instruction, scratch_operands);
}

// Frees what an instruction whose bytes were taken owns.
void release_instruction(instruction *ip) {
  if (ip != &scratch_instruction) {
    discard_instruction(ip);
    return;
  }
  // A doubled operand's trees are freed once: discard_operand clears them.
  for (operand *op : ip->operands)
    if (op) discard_operand(op);
#if MAX_QUALIFIERS > 0
  for (char *&q : long_scratch_qualifiers) {
    free_mem(q);
    q = nullptr;
  }
#endif
  // The record is not cleared: make_instruction and open_pending clear it
  // before they fill it again, and nothing reads it in between.
}

namespace {

// Bytes a run's block can hold before it must grow: small blocks are sized
// by the pools in steps of a word, larger ones double, so that a long run of
// code is copied a logarithmic number of times.
size_t run_capacity(size_t bytes) {
  size_t total = sizeof(data_block) + bytes;
  if (total <= 256) return ((total + 7) & ~size_t(7)) - sizeof(data_block);
  size_t cap = 512;
  while (cap < total) cap *= 2;
  return cap - sizeof(data_block);
}

// Settled code is kept in runs only outside sections whose lines are
// checked one by one in the final pass (uninitialised contents), and not for
// instructions aligned one by one.
bool section_takes_runs(const section *sec) {
  // Asked for every instruction: the attribute letter is looked for once.
  return instruction_alignment <= 1 && !sec->uninitialised;
}

// The run the section is building, when it is still the section's last atom.
atom *open_run(const section *sec) {
  atom *run = sec->run;
  return run && sec->last == run && run->type == ATOM_DATA ? run : nullptr;
}

// The open run, when n more bytes can join it: bytes that would pass the top
// of the addresses (or follow bytes that ended there) stay an atom of their
// own, so that the final pass names their line in its overflow error.
atom *open_run_for(const section *sec, size_t n) {
  atom *run = open_run(sec);
  if (!run || !n) return run;
  taddr pc = sec->pc;
  if (sec->flags & SEC_IN_RORG) pc = add_taddr(pc, sec->rorg_shift);
  uint64_t top = address_width_mask();
  uint64_t start = uint64_t(taddr_unsigned(pc)) & top;
  return start == 0 || n - 1 > top - start ? nullptr : run;
}

// Where the next n bytes of a run go, its block grown to hold them.
inline uint8_t *run_room(atom *run, size_t n) {
  data_block *rb = run->content.data;
  size_t have = rb->size;
  if (run_capacity(have) < have + n) {
    rb = static_cast<data_block *>(realloc_mem(rb, sizeof(data_block) + run_capacity(have + n)));
    rb->data = reinterpret_cast<uint8_t *>(rb + 1);
    run->content.data = rb;
  }
  return rb->data + have;
}

// Offsets of marks are 32 bits.
constexpr size_t MAX_RUN_BYTES = UINT32_MAX;

[[gnu::noinline]] run_marks *grow_marks(data_block *rb) {
  run_marks *rm = rb->marks;
  uint32_t cap = rm ? 2 * rm->capacity : 1;
  rm = static_cast<run_marks *>(realloc_mem(rm, sizeof(run_marks) + (cap - 1) * sizeof(run_mark)));
  if (!rb->marks) {
    rm->count = 0;
    rm->rows = nullptr;
    rm->pending.source = nullptr;
  }
  rm->capacity = cap;
  rb->marks = rm;
  return rm;
}

// Every listed line adds marks: the common case, room in the array, stays
// inline.
inline void add_mark(data_block *rb, run_mark_kind kind, void *what, int line, size_t offset) {
  run_marks *rm = rb->marks;
  if (!rm || rm->count == rm->capacity) rm = grow_marks(rb);
  run_mark &m = rm->entry[rm->count++];
  m.what = what;
  m.offset = uint32_t(offset);
  m.line = line;
  m.kind = kind;
}

// Room for `more` bytes behind the rows held.
[[gnu::noinline]] void grow_rows(run_marks *rm, uint32_t more) {
  run_rows *rows = rm->rows;
  uint32_t need = (rows ? rows->size : 0) + more;
  uint32_t cap = rows ? rows->capacity : 16;
  while (cap < need) cap *= 2;
  rows = static_cast<run_rows *>(realloc_mem(rows, offsetof(run_rows, bytes) + cap));
  if (!rm->rows) {
    rows->size = 0;
    rows->last_offset = 0;
    rows->last_line = 0;
    rows->last_source = nullptr;
  }
  rows->capacity = cap;
  rm->rows = rows;
}

// A line table row for the instruction at offset, in the run's compact rows.
void add_row(data_block *rb, int line, size_t offset) {
  run_marks *rm = rb->marks;
  if (!rm) rm = grow_marks(rb);
  constexpr uint32_t most = 10 + 10 + sizeof(void *);
  if (!rm->rows || rm->rows->capacity - rm->rows->size < most) grow_rows(rm, most);
  run_rows *rows = rm->rows;
  uint8_t *p = rows->bytes + rows->size;
  p += write_uleb128(p, uint32_t(offset) - rows->last_offset);
  bool new_source = current_source != rows->last_source;
  p += write_sleb128(p, (int64_t(line) - rows->last_line) * 2 + (new_source ? 1 : 0));
  if (new_source) {
    memcpy(p, &current_source, sizeof(void *));
    p += sizeof(void *);
    rows->last_source = current_source;
  }
  rows->last_offset = uint32_t(offset);
  rows->last_line = line;
  rows->size = uint32_t(p - rows->bytes);
}

// A listed line's first piece in the run named by its record gets no mark
// when the run's start is known from its first line's record (the usual
// case): the record keeps the piece's offset and, once the next piece
// starts, its length. A line's second piece there, a piece waiting for the
// final pass, and pieces in other runs are marked, as the listing must find
// each of them.
enum class piece_start : uint8_t { later, new_run, pending };

// Marks the first piece of rec, a line with another piece coming, at its
// place among the marks made since (only the marks of the same offset made
// before it precede it).
[[gnu::noinline]] void mark_first_piece(data_block *rb, listing *rec) {
  // A marked line keeps its own atom and place.
  set_listing_atom(rec, listing_atom(rec));
  add_mark(rb, MARK_LISTING, rec, rec->line, rec->run_offset);
  run_marks *rm = rb->marks;
  uint32_t at = rm->count - 1;
  run_mark m = rm->entry[at];
  while (at && rm->entry[at - 1].offset > rec->run_offset) {
    rm->entry[at] = rm->entry[at - 1];
    at--;
  }
  rm->entry[at] = m;
  rec->run_mark = at;
  rec->piece_unmarked = 0;
}

// The listed piece before the one at offset in the run ends there: an
// unmarked one is told its length.
inline void end_open_piece(section *sec, const atom *run, size_t offset) {
  if (listing *open = sec->open_piece; open && listing_atom(open) == run)
    open->run_len = uint32_t(offset) - open->run_offset;
  sec->open_piece = nullptr;
}

// rec, which names its run, is an unmarked piece of it from offset on.
inline void open_unmarked_piece(section *sec, listing *rec, size_t offset) {
  rec->run_offset = uint32_t(offset);
  rec->piece_unmarked = 1;
  rec->run_len = listing_open_piece;
  sec->open_piece = rec;
}

// mark_line for every line but the common one of a listing.
[[gnu::noinline]] void mark_any_line(section *sec, atom *run, int line, size_t offset,
                                     run_mark_kind kind, piece_start how) {
  data_block *rb = run->content.data;
  bool listed = listing_on && current_listing;
  // The piece before this one ends here; a marked one needs this piece's
  // mark.
  bool ends_marked = false;
  if (listing_wanted) {
    end_open_piece(sec, run, offset);
    ends_marked = sec->marked_piece_run == run;
    sec->marked_piece_run = nullptr;
  }
  listing *rec = listed ? current_listing : nullptr;
  atom *rec_atom = rec ? listing_atom(rec) : nullptr;
  if (rec && rec->piece_unmarked && rec_atom == run) mark_first_piece(rb, rec);
  bool unmarked = false;
  listing *head = nullptr;
  if (rec && !rec_atom && how != piece_start::pending) {
    // The run's start is known at the listing from its first line's record:
    // this one, for a new run, or the one the run names.
    if (how == piece_start::new_run) {
      unmarked = true;
    } else if (run->listing && listing_atom(run->listing) == run) {
      unmarked = true;
      head = run->listing;
    }
  }
  if (mark_run_sources || (listing_wanted && !listed) || (ends_marked && unmarked))
    add_mark(rb, kind, current_source, line, offset);
  if (mark_run_rows && kind == MARK_LINE) add_row(rb, line, offset);
  if (!rec) return;
  bool first = !rec_atom;
  if (unmarked) {
    if (head) {
      set_listing_head(rec, head);
    } else {
      set_listing_atom(rec, run);
      rec->sec = sec;
    }
    open_unmarked_piece(sec, rec, offset);
    return;
  }
  if (first) {
    set_listing_atom(rec, run);
    rec->run_offset = uint32_t(offset);
  }
  add_mark(rb, MARK_LISTING, rec, line, offset);
  if (first) rec->run_mark = rb->marks->count - 1;
  sec->marked_piece_run = run;
}

// Where lines are read one by one, the run notes that its bytes from the
// offset on are the current line's instruction.
inline void mark_line(section *sec, atom *run, int line, size_t offset, run_mark_kind kind,
                      piece_start how = piece_start::later) {
  if (!mark_run_lines) return;
  // Most lines of a listing: a line that made nothing else joins a run whose
  // first line's record has the run's place, after an unmarked piece. It is
  // an unmarked piece too, as mark_any_line would make it.
  if (listing_on && how == piece_start::later && !mark_run_sources && !mark_run_rows) {
    listing *rec = current_listing, *head = run->listing;
    if (rec && head && sec->marked_piece_run != run && !listing_atom(rec) &&
        listing_atom(head) == run) {
      end_open_piece(sec, run, offset);
      sec->marked_piece_run = nullptr;
      set_listing_head(rec, head);
      open_unmarked_piece(sec, rec, offset);
      return;
    }
  }
  mark_any_line(sec, run, line, offset, kind, how);
}

// The section's run takes nothing more: the room its blocks kept for growth
// goes back to the heap, where the runs after it grow (a program holds a
// few thousand runs, and a block that doubles is a quarter empty on average).
[[gnu::noinline]] void end_run(section *sec) {
  atom *run = sec->run;
  sec->run = nullptr;
  if (!run) return;
  data_block *rb = run->content.data;
  if (run_capacity(rb->size) > rb->size) {
    rb = static_cast<data_block *>(realloc_mem(rb, sizeof(data_block) + (rb->size ? rb->size : 1)));
    rb->data = reinterpret_cast<uint8_t *>(rb + 1);
    run->content.data = rb;
  }
  if (run_marks *rm = rb->marks; rm && rm->count < rm->capacity) {
    uint32_t cap = rm->count ? rm->count : 1;
    rm = static_cast<run_marks *>(realloc_mem(rm, sizeof(run_marks) + (cap - 1) * sizeof(run_mark)));
    rm->capacity = cap;
    rb->marks = rm;
  }
}

// The n bytes at run_room's place join the run.
inline void grow_run(section *sec, atom *run, size_t n) {
  data_block *rb = run->content.data;
  rb->size += n;
  if (rb->size > MAX_RUN_BYTES) end_run(sec);
  run->last_size += n;
  sec->pc = add_taddr(sec->pc, n);
}

// A data block the backend made for a settled instruction joins the run
// its section is building, where it can: 1 when its bytes were copied there
// and the block freed.
int merge_into_run(section *sec, data_block *db, run_mark_kind kind) {
  size_t n = db->size;
  atom *run = open_run_for(sec, n);
  if (!run || db->relocs || !section_takes_runs(sec)) return 0;
  mark_line(sec, run, current_source ? current_source->line : 0, run->content.data->size, kind);
  memcpy(run_room(run, n), db->data, n);
  grow_run(sec, run, n);
  free_data_block(db);
  return 1;
}

// A settled instruction's or data value's atom (now data) that joined no
// run starts one; its bytes move behind the block's header, where a run
// keeps them.
void start_run(section *sec, atom *a, run_mark_kind kind) {
  data_block *db = a->content.data;
  if (db->relocs || !section_takes_runs(sec)) {
    end_run(sec);
    return;
  }
  if (db->data != reinterpret_cast<uint8_t *>(db + 1)) {
    data_block *inline_db = new_inline_data_block(db->size);
    memcpy(inline_db->data, db->data, db->size);
    free_data_block(db);
    a->content.data = inline_db;
  }
  end_run(sec);
  sec->run = a;
  mark_line(sec, a, a->line, 0, kind, piece_start::new_run);
}

// A label atom right before a run that has just started becomes the run's
// first mark: the run moves into the label's atom (compiler output puts a
// label after most jumps). The atom that now stands for both. Where atoms
// are dumped one by one (-Ftest, -debug) the label stays an atom of its own.
atom *absorb_label(section *sec, atom *prev, atom *run) {
  if (mark_run_sources || !prev || prev->type != ATOM_LABEL || prev->next != run ||
      sec->run != run || taddr_unsigned(atom_align(prev)) > 1 || taddr_unsigned(atom_align(run)) > 1)
    return run;
  symbol *label = prev->content.label;
  int line = prev->line;
  if (listing_wanted) {
    // The run's line now starts in the label's atom. A line that held only
    // the label lists no bytes: its record no longer names an atom (it would
    // name the run, whose pieces are other lines').
    bool run_listed = listing_on && current_listing;
    listing *label_line = prev->listing;
    if (label_line && listing_atom(label_line) == prev && !(run_listed && label_line == current_listing))
      label_line->atom_ = nullptr;
    if (run_listed && listing_atom(current_listing) == run) set_listing_atom(current_listing, prev);
    if (sec->marked_piece_run == run) sec->marked_piece_run = prev;
  }
  *prev = *run;
  sec->last = sec->run = prev;
  free_mem(run);
  add_mark(prev->content.data, MARK_LABEL, label, line, 0);
  return prev;
}

// A label right behind the run its section is building joins the run (an
// atom of its own would end the run). 1 when the atom was taken and freed.
int embed_label(section *sec, atom *a) {
  atom *run = open_run(sec);
  if (!run || atom_align(a) > 1) return 0;
  add_mark(run->content.data, MARK_LABEL, a->content.label, a->line, run->content.data->size);
  free_mem(a);
  return 1;
}

// A label on the line of an aligned item must land on the aligned address:
// the last label of a run, when it stands at the run's end on the line of
// the aligned item that follows, becomes an atom of its own again.
void take_label_out_of_run(section *sec, atom *a) {
  atom *run = open_run(sec);
  if (!run) return;
  run_marks *rm = run->content.data->marks;
  if (!rm || !rm->count) return;
  const run_mark &last = rm->entry[rm->count - 1];
  if (last.kind != MARK_LABEL || last.offset != run->content.data->size || last.line != a->line)
    return;
  atom *label = make_label_atom(last.label());
  rm->count--;
  label->changes = 0;
  label->source = run->source;
  label->line = last.line;
  label->last_size = 0;
  label->listing = nullptr;
  run->next = label;
  sec->last = label;
  end_run(sec);
}

// What every appended atom gets first: where in the source it stands.
void stamp_atom(atom *a) {
  a->changes = 0;
  a->source = current_source;
  a->line = current_source ? current_source->line : 0;
}

// What every appended atom that stays an atom gets last.
void finish_atom(section *sec, atom *a) {
  sec->pc = add_taddr(sec->pc, a->last_size);
  if (atom_align(a) > sec->align) sec->align = atom_align(a);
  if (listing_on && current_listing) {
    a->listing = current_listing;
    if (!listing_atom(current_listing)) set_listing_atom(current_listing, a);
  } else {
    a->listing = nullptr;
  }
}

// Whether the backend reports an instruction settled: nothing later in the
// source can change its bytes, and encoding them reports nothing.
inline bool is_settled(const instruction *ip) { return ip->code >= 0 && instruction_settled(ip); }

// The final bytes of a settled instruction; null where it still waits for
// the final pass: where lines are read one by one, settled code outside runs
// stays an instruction, as the final pass reads those.
data_block *settled_block(instruction *ip, section *sec, taddr pc, size_t size) {
  if (mark_run_lines && !section_takes_runs(sec)) return nullptr;
  data_block *db = eval_instruction(ip, sec, pc);
  if (db->size != size) internal_error(276, "atom");
  release_instruction(ip);
  return db;
}

// The final bytes of a data value the backend reports settled (a constant),
// its operand and datadef freed; null when it waits for the final pass.
data_block *settled_data(datadef_block *dd, section *sec, taddr pc) {
  if (!dd->operand || !datadef_settled(dd->operand, dd->bits)) return nullptr;
  data_block *db = eval_datadef(dd->operand, dd->bits, sec, pc);
  if (db->size != (dd->bits + 7) / 8) internal_error(277, "atom");
  discard_operand(dd->operand);
  free_mem(dd->operand);
  free_mem(dd);
  return db;
}

}  // namespace

namespace {

// Alignment without a fill in code is padded with instructions that do
// nothing, so that running into it is safe; the kind is fixed here, where
// the code mode and processor are those of the directive.
void mark_code_padding(const section *sec, atom *a) {
#if HAVE_CODE_PADDING
  space_block *sb = a->content.space;
  if (sb->fill_expr || taddr_unsigned(atom_align(a)) <= 1 || !sec->attr) return;
  if (!strchr(sec->attr, 'c') && !strchr(sec->attr, 'x')) return;
  for (uint8_t b : sb->fill)
    if (b) return;
  sb->code_padding = code_padding_kind();
#else
  (void)sec;
  (void)a;
#endif
}

// Alignment directives repeat the same few forms (compiler output aligns
// every loop and function): a padding-only space, which nothing changes
// after it is appended, is shared by every atom of the same form.
void share_alignment_space(atom *a) {
  space_block *sb = a->content.space;
  const expr *count = sb->count_expr;
  if (taddr_unsigned(atom_align(a)) <= 1 || sb->relocs || sb->flags || !count ||
      count->type != EXPR_NUM || count->value != 0)
    return;
  // A constant fill is stored now, as the final pass would store it.
  if (expr *fill = sb->fill_expr) {
    if (fill->type != EXPR_NUM || sb->element_size > sizeof(taddr)) return;
    store_taddr(sb->fill, fill->value, sb->element_size);
    discard_expr(fill);
    sb->fill_expr = nullptr;
  }
  constexpr int most_shared = 16;
  static space_block *shared[most_shared];
  static int shared_count;
  for (int i = 0; i < shared_count; i++) {
    const space_block *s = shared[i];
    if (s->element_size == sb->element_size && s->max_padding == sb->max_padding &&
        s->code_padding == sb->code_padding && !memcmp(s->fill, sb->fill, sizeof sb->fill)) {
      discard_expr(sb->count_expr);
      free_mem(sb);
      a->content.space = shared[i];
      return;
    }
  }
  if (shared_count < most_shared) shared[shared_count++] = sb;
}

}  // namespace

bool alignment_fits_addresses(taddr alignment) {
  if (!(uint64_t(taddr_unsigned(alignment)) & ~address_width_mask())) return true;
  report_general(GMSG_ALIGNMENT_TOO_WIDE, static_cast<unsigned long long>(taddr_unsigned(alignment)),
                 bytes_per_taddr * bits_per_byte);
  return false;
}

void append_atom(section *sec, atom *a) {
  if (!sec) sec = get_default_section();
  if (!sec) {
    report_general(GMSG_NO_SECTION);
    return;
  }
  // Padding toward an alignment the addresses cannot hold would run to the
  // end of the address space: the error, and the atom is not aligned.
  if (taddr_unsigned(atom_align(a)) > 1 && !alignment_fits_addresses(atom_align(a))) set_atom_align(a, 1);
  if (a->type == ATOM_SPACE) {
    mark_code_padding(sec, a);
    share_alignment_space(a);
  }
  stamp_atom(a);
  if (a->type == ATOM_LABEL && embed_label(sec, a)) return;
  bool settled = false;
  if (a->type == ATOM_DATADEF && atom_align(a) <= 1) {
    if (data_block *db = settled_data(a->content.datadef, sec, sec->pc)) {
      if (merge_into_run(sec, db, MARK_DATA)) {
        free_mem(a);
        return;
      }
      a->content.data = db;
      a->type = ATOM_DATA;
      settled = true;
    }
  }
  if (atom_align(a) > 1 && (a->type == ATOM_INST || a->type == ATOM_SPACE || a->type == ATOM_DATADEF))
    take_label_out_of_run(sec, a);
  atom *before = sec->last;
  if (atom *prev = sec->last) {
    prev->next = a;
    // A label on the line of an aligned item must land on the aligned address.
    if (prev->type == ATOM_LABEL && prev->line == a->line &&
        (a->type == ATOM_INST || a->type == ATOM_SPACE || a->type == ATOM_DATADEF))
      set_atom_align(prev, atom_align(a));
  } else {
    sec->first = a;
  }
  sec->last = a;
  sec->pc = atom_aligned_pc(a, sec->pc);
  a->last_size = size_of_atom(a, sec, sec->pc);
  // An instruction whose bytes nothing later can change keeps only them; an
  // aligned one keeps its own alignment warning.
  if (a->type == ATOM_INST && atom_align(a) <= 1 && is_settled(a->content.inst)) {
    if (data_block *db = settled_block(a->content.inst, sec, sec->pc, a->last_size)) {
      a->content.data = db;
      a->type = ATOM_DATA;
      start_run(sec, a, MARK_LINE);
      a = absorb_label(sec, before, a);
    }
  }
  if (settled) {
    start_run(sec, a, MARK_DATA);
    a = absorb_label(sec, before, a);
  }
  if (a->type == ATOM_INST) a->content.inst = keep_instruction(a->content.inst);
  finish_atom(sec, a);
}

void directive_even(char *s) {
  atom *a = make_space_atom(num_leaf(0), 1, nullptr);
  set_atom_align(a, 2);
  append_atom(active_section, a);
  check_eol(s);
}

namespace {

// The record of a pending instruction, which takes it: packed, its operands
// released, or else the instruction kept whole and the record pointing at it.
const uint8_t *take_pending(pending_stream *s, instruction *ip, const source *src, uint32_t size,
                            const pending_place *place) {
  if (const uint8_t *rec = pack_pending(s, ip, src, size, place)) {
    release_instruction(ip);
    return rec;
  }
  return pack_kept_pending(s, keep_instruction(ip), src, size, place);
}

}  // namespace

void append_inst_atom(section *sec, instruction *ip) {
  // A settled instruction behind the run its section is building has its
  // bytes copied straight into the run: no atom is made for it.
  if (atom *run = sec ? open_run(sec) : nullptr; run && section_takes_runs(sec)) {
    taddr pc = sec->pc;
    size_t n = ip->code < 0 ? 0 : instruction_size(ip, sec, pc);
    bool joins = open_run_for(sec, n) != nullptr;
    bool settled;
#if HAVE_STORE_SETTLED
    if (joins && ip->code >= 0) {
      size_t at = run->content.data->size;
      if (store_settled_instruction(ip, sec, pc, run_room(run, n))) {
        mark_line(sec, run, current_source ? current_source->line : 0, at, MARK_LINE);
        grow_run(sec, run, n);
        release_instruction(ip);
        return;
      }
      settled = false;
    } else {
      settled = is_settled(ip);
    }
#else
    settled = is_settled(ip);
#endif
    // One whose size is final keeps its place in the run and is encoded
    // there in the final pass.
    if (!settled && joins && ip->code >= 0 && n && !(sec->flags & SEC_UNALLOCATED) &&
        instruction_size_final(ip)) {
      int line = current_source ? current_source->line : 0;
      data_block *rb = run->content.data;
      if (pending_marked()) {
        mark_line(sec, run, line, rb->size, MARK_LINE, piece_start::pending);
        // The record names its source where the run's previous one differs.
        const run_marks *rm = rb->marks;
        const source *src = rm && rm->pending.source == current_source ? nullptr : current_source;
        const uint8_t *rec = take_pending(nullptr, ip, src, uint32_t(n), nullptr);
        add_mark(rb, MARK_PENDING, const_cast<uint8_t *>(rec), line, rb->size);
        rb->marks->pending.source = current_source;
      } else {
        run_marks *rm = rb->marks ? rb->marks : grow_marks(rb);
        uint32_t at = uint32_t(rb->size);
        pending_place place{at - (rm->pending.streamed.count ? rm->pending.streamed.offset : 0), line};
        take_pending(open_pending_stream(&sec->pending), ip, current_source, uint32_t(n), &place);
        rm->pending.streamed.count++;
        rm->pending.streamed.offset = at;
      }
      memset(run_room(run, n), 0, n);
      grow_run(sec, run, n);
      return;
    }
    data_block *db = settled ? settled_block(ip, sec, pc, n) : nullptr;
    if (db && merge_into_run(sec, db, MARK_LINE)) return;
    // Linked and finished as append_atom would have done.
    atom *a = db ? make_data_atom(db, instruction_alignment) : make_inst_atom(keep_instruction(ip));
    stamp_atom(a);
    run->next = a;
    sec->last = a;
    sec->pc = atom_aligned_pc(a, pc);
    a->last_size = n;
    if (db) start_run(sec, a, MARK_LINE);
    finish_atom(sec, a);
    return;
  }
  append_atom(sec, make_inst_atom(ip));
}

// The listing, the writers and the -debug dump size atoms again after the
// final pass, without a current source to filter repeats: a space reports
// its final-pass error once.
constexpr uint32_t SPACE_ERROR_REPORTED = 0x80000000u;

static void space_error(space_block *sb, general_message n) {
  if (sb->flags & SPACE_ERROR_REPORTED) return;
  sb->flags |= SPACE_ERROR_REPORTED;
  report_general(n);
}

// The fill value of a space: stored into the pattern, and relocated once per
// element when it has a base. Final pass only.
static void size_space_fill(space_block *sb, section *sec, taddr pc) {
  if (sb->element_size > sizeof(taddr)) {
    space_error(sb, GMSG_NOT_CONSTANT);
    return;
  }
  taddr fill = 0;
  symbol *base = nullptr;
  if (!compute_expr(sb->fill_expr, &fill, sec, pc)) {
    base_kind kind = locate_base(sb->fill_expr, &base, sec, pc);
    // An absolute relocation per element cannot express a distance from the
    // place of the fill, so a pc-relative fill has no usable base either.
    if (kind == BASE_ILLEGAL || kind == BASE_PCREL) {
      space_error(sb, GMSG_ILLEGAL_RELOC);
      base = nullptr;
    } else if (kind == BASE_ABSOLUTE) {
      base = nullptr;
    }
  }
  store_taddr(sb->fill, fill, sb->element_size);
  if (base && !sb->relocs && sb->count) {
    for (size_t i = 0; i < sb->count; i++)
      add_reloc(&sb->relocs, base, fill, RELOC_ABS, 0, sb->element_size * 8,
                i * sb->element_size);
    if (pic_mode) check_pic_relocs(sb->relocs);
  }
}

static size_t size_of_space(space_block *sb, section *sec, taddr pc) {
  taddr count = 0;
  int constant = compute_expr(sb->count_expr, &count, sec, pc);
  if (constant || !final_pass_flag) {
    // Where taddr is exactly as wide as the address space (16 bits), a count
    // above the signed range cannot be told from a negative one and is read
    // unsigned; the final pass reports one that runs past the top. Elsewhere
    // a negative count is an error, never a request for 2^64 bytes. While
    // labels still move the count may be out of range for a moment.
    bool narrow = sizeof(taddr) == size_t(bytes_per_taddr) && sizeof(taddr) < 8;
    size_t n = size_t(taddr_unsigned(count));
    if ((count < 0 && !narrow) || n > SIZE_MAX / sb->element_size) {
      if (final_pass_flag) space_error(sb, GMSG_ADDRESS_OVERFLOW);
      sb->count = 0;
    } else {
      sb->count = n;
    }
  } else {
    space_error(sb, GMSG_NOT_CONSTANT);
  }
  if (final_pass_flag && sb->fill_expr) size_space_fill(sb, sec, pc);
  return sb->count * sb->element_size;
}

size_t size_of_atom(atom *a, section *sec, taddr pc) {
  switch (a->type) {
    case ATOM_DATA:
      return a->content.data->size;
    case ATOM_INST:
      return a->content.inst->code < 0 ? 0 : instruction_size(a->content.inst, sec, pc);
    case ATOM_SPACE:
      return size_of_space(a->content.space, sec, pc);
    case ATOM_DATADEF:
      return (a->content.datadef->bits + 7) / 8;
    case ATOM_ROFFS: {
      taddr offset = 0;
      compute_expr(a->content.roffs, &offset, sec, pc);
      taddr size = taddr(taddr_unsigned(taddr_unsigned(offset) + taddr_unsigned(sec->org) -
                                        taddr_unsigned(pc)));
      return size < 0 ? 0 : size_t(taddr_unsigned(size));
    }
    case ATOM_LABEL:
    case ATOM_LINE:
    case ATOM_RESERVED:
    case ATOM_TEXT:
    case ATOM_EXPR:
    case ATOM_RORG:
    case ATOM_RORG_END:
    case ATOM_ASSERT:
    case ATOM_NLIST:
      return 0;
  }
  internal_error(275, "atom");
}

atom *copy_atom(atom *a) {
  atom *c = static_cast<atom *>(alloc_mem(sizeof(atom)));
  *c = *a;
  c->next = nullptr;
  c->source = nullptr;
  c->line = 0;
  c->listing = nullptr;
  if (a->type == ATOM_INST) {
    c->content.inst = static_cast<instruction *>(alloc_mem(sizeof(instruction)));
    *c->content.inst = *a->content.inst;
  } else if (a->type == ATOM_DATADEF) {
    c->content.datadef = static_cast<datadef_block *>(alloc_mem(sizeof(datadef_block)));
    *c->content.datadef = *a->content.datadef;
  }
  return c;
}

// Appenders

atom *append_value_atom(section *sec, size_t n, taddr align, taddr value) {
  data_block *db = new_data_block();
  db->size = n;
  db->data = static_cast<uint8_t *>(alloc_mem(n > 1 ? n : 1));
  if (n <= 1)
    db->data[0] = uint8_t(taddr_unsigned(value));
  else
    write_value(RUVO_BIG_ENDIAN, db->data, n, uint64_t(int64_t(value)));
  atom *a = make_data_atom(db, align);
  append_atom(sec, a);
  return a;
}

atom *append_bytes_atom(section *sec, const uint8_t *bytes, size_t n) {
  data_block *db = new_data_block();
  db->size = n;
  db->data = static_cast<uint8_t *>(alloc_mem(n ? n : 1));
  if (n) memcpy(db->data, bytes, n);
  atom *a = make_data_atom(db, 1);
  append_atom(sec, a);
  return a;
}

static atom *append_byte_atoms(section *sec, const uint8_t *bytes, size_t n) {
  atom *last = nullptr;
  for (size_t i = 0; i < n; i++) last = append_value_atom(sec, 1, 1, taddr(bytes[i]));
  return last;
}

atom *append_uleb128_atom(section *sec, uint64_t value) {
  uint8_t bytes[10];
  return append_byte_atoms(sec, bytes, write_uleb128(bytes, value));
}

atom *append_sleb128_atom(section *sec, int64_t value) {
  uint8_t bytes[10];
  return append_byte_atoms(sec, bytes, write_sleb128(bytes, value));
}

// Instructions

#if HAVE_OPERAND_REFIT
#define REUSE_OPERAND_READS 1
#endif

#ifdef REUSE_OPERAND_READS
// One record per operand of the statement. Its text is read once where no
// row can read it differently, and later rows only decide the fit; a read
// that printed a message or created a symbol (which the row's rollback
// removes) is read again for every row, as is one the backend cannot refit.
static operand operand_reads[MAX_OPERANDS];
// Bit i: record i is kept; record i holds trees of a read that is not kept.
static unsigned kept_reads, unkept_trees;
// Operand texts read afresh for a row (not refitted), counted so that a
// search whose rows were all decided by refitting can be told apart.
static unsigned fresh_reads;
static_assert(MAX_OPERANDS <= 32);

// No message of this line has been printed, so none a read reports can be
// swallowed by the repeat filter: a read that leaves the counts alone then
// reported nothing at all.
static bool no_message_on_line() {
  return current_source &&
         (last_message_source != current_source || last_message_line != current_source->line);
}

// Frees the trees of the records that are not kept (all with everything set):
// nothing else refers to them.
static void discard_operand_reads(int n, bool everything) {
  unsigned trees = unkept_trees | (everything ? kept_reads : 0);
  // n is at most MAX_OPERANDS: the second bound keeps that in sight of the
  // optimiser where the loop is unrolled.
  for (int i = 0; trees && i < n && i < MAX_OPERANDS; i++)
    if (trees & (1u << i)) discard_operand(&operand_reads[i]);
  unkept_trees = 0;
}
#else
// Slot counts per row and the records parse_operand fills while a row is
// tried; only a matching row's records are copied out.
static operand working_operands[MAX_OPERANDS];
#endif

// Undoes what trying one row read: the operand trees it did not keep and the
// symbols made since its mark. A row that read nothing new leaves nothing to
// roll back, and the symbols before its mark (labels of the lines before)
// are not its to remove.
static void drop_row_trial([[maybe_unused]] int n) {
#ifdef REUSE_OPERAND_READS
  // Most rows fail on a kept read: there are no trees to free.
  if (unkept_trees) discard_operand_reads(n, false);
#endif
  if (symbol_list != symbol_mark)
    rollback_symbols();
  else
    symbol_mark = nullptr;
}

// The first rows of recently found mnemonics: mnemonic_hash is filled once
// and never changes, but a cache entry is tied to the table it came from.
struct mnemonic_cache_entry {
  uint64_t key;
  const hash_table *table;
  hash_data found;
};
constexpr unsigned mnemonic_cache_bits = 9;
static mnemonic_cache_entry mnemonic_cache[size_t(1) << mnemonic_cache_bits];

// The bytes of a name of 1 to 7 bytes and its length, as written: a name in
// another case takes another entry with the same answer, and no byte needs
// folding or testing. 0 for other lengths.
static uint64_t raw_name_key(const char *name, int len) {
  if (len <= 0 || len > 7) return 0;
  return pack_short_name(name, size_t(len)) << 8 | uint64_t(len);
}

static int lookup_mnemonic(const char *name, int len, hash_data *found) {
  uint64_t key = raw_name_key(name, len);
  mnemonic_cache_entry *e = nullptr;
  if (key) {
    e = &mnemonic_cache[short_name_slot(key, mnemonic_cache_bits)];
    if (e->key == key && e->table == mnemonic_hash) {
      *found = e->found;
      return 1;
    }
  }
  if (!hash_lookup_len_nocase(mnemonic_hash, name, size_t(len), found)) return 0;
  if (e) *e = mnemonic_cache_entry{key, mnemonic_hash, *found};
  return 1;
}

// Operand i of the statement for slot j of a row; parse_operand's result.
static int read_row_operand(int i, int j, operand_type_t required, char **ops, int *op_lens) {
#ifdef REUSE_OPERAND_READS
  (void)j;
  operand *rec = &operand_reads[i];
  unsigned bit = 1u << i;
  if (kept_reads & bit) {
    int r = refit_operand(rec, required);
    if (r != -2) return r;
    discard_operand(rec);
    kept_reads &= ~bit;
  }
  // Asked after the read alone: a message marks the line it was printed on,
  // and the read neither moves to another line nor another source.
  int errors = error_count, warnings = warning_count;
  fresh_reads++;
  int r = parse_operand(ops[i], op_lens[i], rec, required);
  if ((r == 0 || r == 1) && errors == error_count && warnings == warning_count &&
      symbol_list == symbol_mark && no_message_on_line())
    kept_reads |= bit;
  else
    unkept_trees |= bit;
  return r;
#else
  return parse_operand(ops[i], op_lens[i], &working_operands[j], required);
#endif
}

#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
// After the first row of a name failed, the rows after it that the kept first
// operand cannot fit fail at once, read nothing and change nothing: the row
// to go on with, found once per first row and class of that operand.
struct row_skip_entry {
  uint64_t key;
  unsigned row;
};
constexpr unsigned row_skip_bits = 9;
static row_skip_entry row_skips[size_t(1) << row_skip_bits];

// The first row after first that first operand record 0 may fit, or the row
// past the name's last.
static unsigned next_row_to_try(unsigned first, const char *name, int len) {
  uint64_t cls = refit_class(&operand_reads[0]);
  if (!cls) return first + 1;
  uint64_t key = cls | uint64_t{first} << 33;
  row_skip_entry &e = row_skips[short_name_slot(key, row_skip_bits)];
  if (e.key == key) return e.row;
  unsigned idx = first + 1;
  for (; idx < mnemonic_count; idx++) {
    const char *next = mnemonic_table[idx].name;
    if (next != mnemonic_table[idx - 1].name &&
        (compare_nocase_n(next, name, size_t(len)) || next[len] != '\0'))
      break;
    operand_type_t t = mnemonic_table[idx].operand_type[0];
    if (t && refit_operand(&operand_reads[0], t) != 0) break;
  }
  e = row_skip_entry{key, idx};
  return idx;
}
#endif

#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
// The row a statement's kept operand records matched, by the name's first
// row and the records' classes: every row between the first and that one
// was refused by refitting alone, which answers the same for every record
// of a class, so any statement with those classes matches the same row.
struct row_match_entry {
  unsigned first;
  unsigned row;
  int n;
  uint64_t cls[MAX_OPERANDS];
};
constexpr unsigned row_match_bits = 10;
static row_match_entry row_matches[size_t(1) << row_match_bits];

// The classes of all n kept records into cls and a slot for them; null when
// a record is not kept or has no class.
static row_match_entry *row_match_slot(unsigned first, int n, uint64_t *cls) {
  if (n <= 0 || n > MAX_OPERANDS || kept_reads != (1u << n) - 1) return nullptr;
  uint64_t h = uint64_t(first) * 0x9E3779B97F4A7C15ull + uint64_t(n);
  for (int i = 0; i < n; i++) {
    cls[i] = refit_class(&operand_reads[i]);
    if (!cls[i]) return nullptr;
    h = (h ^ cls[i]) * 0x9E3779B97F4A7C15ull;
  }
  return &row_matches[size_t(h >> (64 - row_match_bits))];
}

static bool row_match_is(const row_match_entry &e, unsigned first, int n, const uint64_t *cls) {
  if (e.first != first || e.n != n || !e.row) return false;
  for (int i = 0; i < n; i++)
    if (e.cls[i] != cls[i]) return false;
  return true;
}
#endif

// Matches the operands against one row; 1 matched, 0 failed, -1 dropped.
// A row's slots are its leading non-zero types.
static int match_row(unsigned idx, int n, char **ops, int *op_lens, int *first_slot) {
  const operand_type_t *types = mnemonic_table[idx].operand_type;
  int j = 0;
  for (int i = 0; i < n; i++) {
    if (j >= MAX_OPERANDS || !types[j]) return 0;
    int r = read_row_operand(i, j, types[j], ops, op_lens);
    if (r == -1) return -1;
    if (r == 0) return 0;
    first_slot[i] = j;
    if (r == 2) {
      // Two slots for one operand: the second must exist.
      if (j + 1 >= MAX_OPERANDS || !types[j + 1]) return 0;
      j += 2;
    } else {
      j += 1;
    }
  }
  return j >= MAX_OPERANDS || !types[j] ? 1 : 0;
}

instruction *make_instruction(const char *name, int len, int n, char **ops, int *op_lens) {
  instruction *ip = &scratch_instruction;
  *ip = instruction{};
#if MAX_QUALIFIERS > 0
  for (char *&q : long_scratch_qualifiers) q = nullptr;
#endif
#if HAVE_INSTRUCTION_ENCODING
  prepare_encoding(&ip->encoding);
#endif
#ifdef REUSE_OPERAND_READS
  // parse_operand writes every field of a record before a row can take it,
  // so only the bookkeeping of the statement's operands starts afresh.
  kept_reads = unkept_trees = 0;
#else
  // Cleared in every build, not only x86: a backend then never sees a
  // previous statement's leftovers.
  for (operand &w : working_operands) w = operand{};
#endif

  hash_data found;
  if (!mnemonic_hash || !lookup_mnemonic(name, len, &found)) {
    char *copy = copy_string_n(name, size_t(len));
    report_general(GMSG_UNKNOWN_MNEMONIC, copy);
    free_mem(copy);
    return nullptr;
  }
  // Operand i starts at a slot >= i, so more operands than slots never match.
  int first_slot[MAX_OPERANDS];
  // A row the processor lacks whose operands fit: the instruction is one
  // this processor does not have, rather than one with wrong operands.
  int refused_fit = 0;
#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
  // Once every operand is kept, the row the search stands at and their
  // classes name the row it will end at.
  row_match_entry *match_slot = nullptr;
  uint64_t match_cls[MAX_OPERANDS] = {};
  unsigned match_from = 0, fresh_at_key = 0;
  bool match_keyed = false;
#endif
  for (unsigned idx = unsigned(found.idx);;) {
    int refused = 0;
#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
    unsigned fresh_before = fresh_reads;
#endif
#if HAVE_MNEMONIC_AVAILABLE
    refused = !mnemonic_available(int(idx));
    if (refused && !refused_fit) {
      mark_symbols();
      refused_fit = match_row(idx, n, ops, op_lens, first_slot) == 1;
      drop_row_trial(n);
    }
#endif
    if (!refused) {
      mark_symbols();
      int r = match_row(idx, n, ops, op_lens, first_slot);
      if (r == -1) {
#ifdef REUSE_OPERAND_READS
        discard_operand_reads(n, true);
#endif
        rollback_symbols();
        return nullptr;
      }
      if (r == 1) {
#ifdef REUSE_OPERAND_READS
        // Small records are copied all at once, a copy of fixed size (those
        // past n are not the instruction's and are not looked at); large
        // ones only as many as there are operands.
        static_assert(sizeof scratch_operands == sizeof operand_reads);
        if constexpr (sizeof scratch_operands <= 128)
          memcpy(static_cast<void *>(scratch_operands), operand_reads, sizeof scratch_operands);
        else
          for (int m = 0; m < n; m++) scratch_operands[m] = operand_reads[m];
        for (int m = 0; m < n; m++) ip->operands[m] = &scratch_operands[m];
#else
        for (int m = 0; m < n; m++) {
          operand *op = &scratch_operands[m];
          *op = working_operands[first_slot[m]];
          ip->operands[m] = op;
        }
#endif
        ip->code = int(idx);
#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
        if (match_slot && fresh_before == fresh_at_key) {
          match_slot->first = match_from;
          match_slot->row = idx;
          match_slot->n = n;
          for (int i = 0; i < n; i++) match_slot->cls[i] = match_cls[i];
        }
#endif
        return ip;
      }
      drop_row_trial(n);
    }
#if defined(REUSE_OPERAND_READS) && !HAVE_MNEMONIC_AVAILABLE
    if (!match_keyed && n > 0 && n <= MAX_OPERANDS && kept_reads == (1u << n) - 1) {
      match_keyed = true;
      match_slot = row_match_slot(idx, n, match_cls);
      if (match_slot && row_match_is(*match_slot, idx, n, match_cls)) {
        idx = match_slot->row;
        match_slot = nullptr;
        continue;
      }
      match_from = idx;
      fresh_at_key = fresh_reads;
    }
    if (idx == unsigned(found.idx) && n > 0 && (kept_reads & 1u))
      idx = next_row_to_try(idx, name, len) - 1;
#endif
    idx++;
    if (idx >= mnemonic_count) break;
    // The rows of one name usually share one string.
    const char *next = mnemonic_table[idx].name;
    if (next != mnemonic_table[idx - 1].name &&
        (compare_nocase_n(next, name, size_t(len)) || next[len] != '\0'))
      break;
  }
#ifdef REUSE_OPERAND_READS
  discard_operand_reads(n, true);
#endif
  report_general(refused_fit ? GMSG_NOT_SUPPORTED_ON_CPU : GMSG_ILLEGAL_OPERANDS);
  return nullptr;
}

// Debug output

void dump_atom(FILE *f, atom *a) {
  switch (a->type) {
    case ATOM_LABEL:
      fprintf(f, "symbol: ");
      dump_symbol(f, a->content.label);
      return;
    case ATOM_DATA: {
      data_block *db = a->content.data;
      fprintf(f, "data(%lu): ", static_cast<unsigned long>(db->size));
      for (size_t i = 0; i < db->size; i++) fprintf(f, "%02x ", db->data[i]);
      for (reloc_node *rn = db->relocs; rn; rn = rn->next) dump_reloc(f, rn->type, rn->reloc);
      return;
    }
    case ATOM_INST: {
      instruction *ip = a->content.inst;
      fprintf(f, "inst %d(%s) ", ip->code, ip->code < 0 ? "deleted" : mnemonic_table[ip->code].name);
      for (int i = 0; i < MAX_OPERANDS; i++) fprintf(f, "%p ", static_cast<void *>(ip->operands[i]));
      return;
    }
    case ATOM_SPACE: {
      space_block *sb = a->content.space;
      fprintf(f, "space(%lu,fill=", static_cast<unsigned long>(sb->count * sb->element_size));
      for (size_t i = 0; i < sb->element_size && i < sizeof sb->fill; i++)
        fprintf(f, "%02x%c", sb->fill[i], i + 1 == sb->element_size ? ')' : ' ');
      for (reloc_node *rn = sb->relocs; rn; rn = rn->next) dump_reloc(f, rn->type, rn->reloc);
      return;
    }
    case ATOM_DATADEF:
      fprintf(f, "datadef(%lu bits)", static_cast<unsigned long>(a->content.datadef->bits));
      return;
    case ATOM_LINE:
      fprintf(f, "line: %d of %s", a->content.line_number, input_name ? input_name : "");
      return;
    case ATOM_TEXT:
      fprintf(f, "text: \"%s\"", a->content.text);
      return;
    case ATOM_EXPR:
      fprintf(f, "expr: ");
      dump_expr(f, a->content.exprb->expr);
      return;
    case ATOM_ROFFS:
      fprintf(f, "roffs: offset ");
      dump_expr(f, a->content.roffs);
      return;
    case ATOM_RORG:
      fprintf(f, "rorg: relocate to 0x%llx", masked(*a->content.rorg));
      return;
    case ATOM_RORG_END:
      fprintf(f, "rorg end");
      return;
    case ATOM_ASSERT: {
      assert_block *ab = a->content.assertion;
      fprintf(f, "assert: %s (message: %s)\n", ab->expr_text, ab->message ? ab->message : "");
      return;
    }
    case ATOM_NLIST: {
      nlist_block *nb = a->content.nlist;
      fprintf(f, "nlist: %s (type %d, other %d, desc %d) with value ", nb->name ? nb->name : "<NULL>",
              nb->type, nb->other, nb->desc);
      if (nb->value)
        dump_expr(f, nb->value);
      else
        fprintf(f, "NULL");
      return;
    }
    case ATOM_RESERVED:
      break;
  }
  internal_error(366, "atom");
}

void dump_expr_value(expr_block *eb, section *sec, taddr pc) {
  taddr value = 0;
  compute_expr(eb->expr, &value, sec, pc);
  unsigned bits = eb->bits;
  uint64_t mask = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
  uint64_t v = uint64_t(int64_t(value)) & mask;
  switch (eb->format) {
    case PRINT_HEX:
      printf("%llX", static_cast<unsigned long long>(v));
      return;
    case PRINT_SIGNED: {
      if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~mask;
      printf("%lld", static_cast<long long>(v));
      return;
    }
    case PRINT_UNSIGNED:
      printf("%llu", static_cast<unsigned long long>(v));
      return;
    case PRINT_BINARY:
      for (unsigned i = bits; i-- > 0;) putchar((v >> i) & 1 ? '1' : '0');
      return;
    case PRINT_ASCII:
      for (unsigned i = (bits + 7) / 8; i-- > 0;) {
        int c = int((v >> (8 * i)) & 0xff);
        putchar(isprint(c) ? c : '.');
      }
      return;
  }
  internal_error(409, "atom");
}
