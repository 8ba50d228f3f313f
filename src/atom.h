// Sections and their contents: the section list with org, offset and
// relocated-org blocks, the atoms that make up a section, their payloads,
// sizing, the appenders and make_instruction.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

struct instruction;
struct operand;
struct listing;
struct reloc_node;

constexpr uint32_t SEC_HAS_LABELS = 0x1;
constexpr uint32_t SEC_RESOLVE_WARN = 0x2;   // an atom that keeps changing is being sized
constexpr uint32_t SEC_UNALLOCATED = 0x4;    // offset or structure section: never output
constexpr uint32_t SEC_LOCAL_LABELS = 0x8;   // labels get the section name as global part
constexpr uint32_t SEC_ABSOLUTE = 0x10;      // org section, or inside a relocated org
constexpr uint32_t SEC_WAS_ABSOLUTE = 0x20;  // SEC_ABSOLUTE before the relocated org began
constexpr uint32_t SEC_IN_RORG = 0x40;       // a relocated org is open (parse time)

struct section {
  section *next;
  char *name;
  char *attr;  // attribute letters; "u" marks uninitialised contents
  atom *first;
  atom *last;
  taddr align;
  uint8_t pad[8];  // fill pattern for alignment gaps
  int padbytes;
  uint32_t flags;
  uint32_t memattr;
  taddr org;
  taddr pc;
  uint32_t idx;  // numbered by the listing and the output writers
  bool uninitialised;  // attr holds 'u', looked for once for every instruction
  atom *run;     // the data atom settled instructions are being added to
  // Under a listing, while lines are read: the listed line whose unmarked
  // piece is the last in run, and the run whose last piece is a marked
  // listed one; the next piece ends either.
  struct listing *open_piece;
  atom *marked_piece_run;
  taddr rorg_shift;  // in a relocated org: its address minus the pc where it began
  struct pending_stream *pending;  // its runs' pending instructions, where not marked
};

// Set by the driver where something reads atoms one source line at a time
// (a listing, the -Ftest dump, line tables, -debug): a run of settled code
// then also marks where each instruction's bytes start in it, and from
// which line they came, so that those readers see every line as before.
extern int mark_run_lines;
// Under mark_run_lines: each piece is also marked with its source and line
// (line tables, the -Ftest dump, -debug). A listing alone finds its pieces
// by its own marks.
extern int mark_run_sources;
// Line tables without source marks: rows kept in each run's run_rows.
extern int mark_run_rows;

extern section *section_list;
extern section *section_list_tail;
extern section *active_section;
extern unsigned long offset_section_count;

section *lookup_section(const char *name, const char *attr);
section *create_section(const char *name, const char *attr, int align);
void make_current_section(section *sec);
void select_section(const char *name, const char *attr);
section *open_org_section(taddr address);
// name null: a generated OFFSET%06lu name; offset -1: no offset given.
section *select_offset_section(const char *name, taddr offset);
section *get_default_section();
void begin_rorg(taddr address);
int finish_rorg();
int finish_open_rorg();
void dump_section(FILE *f, section *sec);

enum atom_type : uint8_t {
  ATOM_LABEL = 1,
  ATOM_DATA = 2,
  ATOM_INST = 3,
  ATOM_SPACE = 4,
  ATOM_DATADEF = 5,
  ATOM_LINE = 6,
  ATOM_RESERVED = 7,
  ATOM_TEXT = 8,
  ATOM_EXPR = 9,
  ATOM_ROFFS = 10,
  ATOM_RORG = 11,
  ATOM_RORG_END = 12,
  ATOM_ASSERT = 13,
  ATOM_NLIST = 14,
};

enum print_format : uint16_t {
  PRINT_HEX = 0,
  PRINT_SIGNED = 1,
  PRINT_UNSIGNED = 2,
  PRINT_BINARY = 3,
  PRINT_ASCII = 4,
};

// What a run of settled code records at a byte offset: a label defined
// there, an instruction whose size is final but whose bytes wait for the
// final pass, or (under mark_run_lines) the start of an instruction's or a
// data value's bytes and the line and listing record they came from.
enum run_mark_kind : uint8_t {
  MARK_LABEL,
  MARK_LINE,
  MARK_DATA,
  MARK_LISTING,
  MARK_PENDING,
  MARK_ENCODED  // a pending instruction after the final pass
};
// Where a piece of a run (an instruction or a data value) begins.
inline bool starts_piece(unsigned kind) { return kind == MARK_LINE || kind == MARK_DATA; }
struct run_mark {
  // symbol for MARK_LABEL, source for MARK_LINE (an instruction) and MARK_DATA
  // (a data value), listing for MARK_LISTING, the packed record of an
  // instruction (pending.h) for MARK_PENDING (after the final pass: the first
  // relocation of its bytes in the run's list, or null)
  void *what;
  uint32_t offset;
  int line : 29;  // the line that made the mark
  unsigned kind : 3;
  symbol *label() const { return static_cast<symbol *>(what); }
  const reloc_node *relocs() const {
    return kind == MARK_ENCODED ? static_cast<const reloc_node *>(what) : nullptr;
  }
};
static_assert(sizeof(run_mark) == 16, "marks are kept for every label of a run");
// Line table rows of a run's instructions, where nothing else needs a mark
// per instruction: per row the offset's step (ULEB128), then the line's step
// times two (SLEB128), plus one when the source changes, whose pointer
// follows.
struct run_rows {
  uint32_t size;
  uint32_t capacity;
  uint32_t last_offset;
  int32_t last_line;
  const struct source *last_source;
  uint8_t bytes[1];
};
struct run_marks {
  uint32_t count;
  uint32_t capacity;
  run_rows *rows;     // under mark_run_rows; null elsewhere
  // Pending instructions: where runs are read line by line (or the backend
  // packs none), marked, and the source of the run's last one (a record
  // names its source only where it differs from the one before); elsewhere
  // in the section's stream (pending.h), this many for the run, the last
  // at this offset. A program has a run for every few lines of code.
  union {
    const struct source *source;
    struct {
      uint32_t count;
      uint32_t offset;
    } streamed;
  } pending;
  run_mark entry[1];  // count of them, by offset and in the order made
};

// Finished contents: bytes in target byte order and their relocations.
struct data_block {
  size_t size;
  uint8_t *data;
  reloc_node *relocs;
  run_marks *marks;  // only in a run of settled code; null elsewhere
};

// A fill pattern repeated count times; also alignment padding (count 0).
struct space_block {
  size_t count;
  struct expr *count_expr;
  size_t element_size;  // 1 up to sizeof(taddr)
  uint8_t fill[8];
  struct expr *fill_expr;  // null: the constant pattern in fill
  reloc_node *relocs;
  taddr max_padding;  // largest padding an alignment space may make; 0 = no limit
  uint32_t flags;
  // Nonzero for alignment without a fill in code: the backend's kind of
  // no-operation instructions that pad it.
  uint32_t code_padding;
};

struct datadef_block {
  size_t bits;
  struct operand *operand;
};

struct expr_block {
  struct expr *expr;
  print_format format;
  uint16_t bits;  // 1 to 64
};

struct assert_block {
  struct expr *expr;  // null: the assertion always fails
  char *expr_text;
  char *message;  // null = empty
};

struct nlist_block {
  char *name;  // may be null
  int type;
  int other;
  int desc;
  struct expr *value;  // may be null
};

// One pointer-sized word; ATOM_LINE and ATOM_RESERVED hold an integer.
union atom_content {
  void *ptr;
  symbol *label;
  data_block *data;
  instruction *inst;
  space_block *space;
  datadef_block *datadef;
  int line_number;
  int reserved;
  char *text;
  expr_block *exprb;
  struct expr *roffs;
  taddr *rorg;
  assert_block *assertion;
  nlist_block *nlist;
};

// The narrow fields come last so that the record packs without holes.
struct atom {
  atom *next;
  size_t last_size;
  struct source *source;
  struct listing *listing;
  atom_content content;
  int line;
  uint16_t changes;  // slow resolve passes that changed the size (at most 999)
  atom_type type;
  // The alignment as its exponent plus one (0 for none): programs have an
  // atom for most jumps and data lines, and a full-width field would cost
  // every one of them another word. Read and set through atom_align.
  uint8_t align_bits;
};

// An atom's alignment: 0 or 1 for none, else a power of two.
inline taddr atom_align(const atom *a) {
  return a->align_bits ? taddr(taddr_unsigned(1) << (a->align_bits - 1)) : taddr(0);
}
// The address a takes at pc: most atoms have no alignment, and every pass
// over a section asks for each of them.
taddr padded_pc(const atom *a, taddr pc);
inline taddr atom_aligned_pc(const atom *a, taddr pc) {
  return a->align_bits <= 1 ? pc : padded_pc(a, pc);
}
void set_atom_align(atom *a, taddr align);

// Makers: a new unlinked atom, alignment 1 unless given.
atom *make_label_atom(symbol *sym);
atom *make_data_atom(data_block *db, taddr align);
atom *make_inst_atom(instruction *ip);
atom *make_space_atom(expr *count, size_t element_size, expr *fill);
atom *make_datadef_atom(size_t bits, operand *op);
atom *make_line_atom(int line);
atom *make_reserved_atom(int value);
atom *make_text_atom(const char *text);
atom *make_expr_atom(expr *tree, int format, int bits);
atom *make_roffs_atom(expr *offset);
atom *make_rorg_atom(taddr address);
atom *make_rorg_end_atom();
atom *make_assert_atom(expr *tree, const char *expr_text, const char *message);
atom *make_nlist_atom(const char *name, int type, int other, int desc, expr *value);

data_block *new_data_block();
// A data block of n bytes that follow its header, as runs of settled code
// take them.
data_block *new_inline_data_block(size_t n);
// Frees a block and its bytes, which either follow its header or are an
// allocation of their own (not its relocations or marks).
void free_data_block(data_block *db);
space_block *new_space_block(expr *count, size_t element_size, expr *fill);

// True when the object's addresses can hold the alignment; otherwise general
// error 76 and false.
bool alignment_fits_addresses(taddr alignment);
void append_atom(section *sec, atom *a);
// The even directive: padding to an even address, then the end check.
void directive_even(char *s);
// append_atom(sec, make_inst_atom(ip)), without the atom where the
// instruction's bytes join its section's run of settled code.
void append_inst_atom(section *sec, instruction *ip);
size_t size_of_atom(atom *a, section *sec, taddr pc);
atom *copy_atom(atom *a);

atom *append_value_atom(section *sec, size_t n, taddr align, taddr value);
atom *append_bytes_atom(section *sec, const uint8_t *bytes, size_t n);
// One 1-byte data atom per encoded byte; the last one is returned.
atom *append_uleb128_atom(section *sec, uint64_t value);
atom *append_sleb128_atom(section *sec, int64_t value);

// Tries the mnemonic's table rows until one takes all operands; null after a
// message (or after parse_operand reported one).
// The record returned is the statement's own, valid until the next
// make_instruction: append_inst_atom takes it (a copy stays where the
// instruction does).
instruction *make_instruction(const char *name, int len, int n, char **ops, int *op_lens);
// The instruction as a record of its own on the heap, where it lives as an
// atom's (or where a caller keeps it past the next statement); one on the
// heap already, or null, is returned as it is.
instruction *keep_instruction(instruction *ip);
// Whether the pending instructions of runs are marked, or else in their
// section's stream.
bool pending_marked();
// The instruction of a packed pending record (pending.h), in the scratch
// records make_instruction fills (the final pass assembles no statement),
// or the kept one; release_instruction frees what it owns once it is encoded.
instruction *open_pending(struct pending_stream *s, const uint8_t *rec, const source **src,
                          uint32_t *size, struct pending_place *place);
void release_instruction(instruction *ip);
// Takes operand k out of an instruction (a backend merging two operands
// into one): its trees are freed, and its record when it has one of its own.
void drop_operand(instruction *ip, int k);
#if MAX_QUALIFIERS > 0
// Qualifier i of an instruction make_instruction returned, as a string that
// lives as long as the instruction.
char *copy_qualifier(instruction *ip, int i, const char *text, size_t len);
#endif

void dump_atom(FILE *f, atom *a);
void dump_expr_value(expr_block *eb, section *sec, taddr pc);
