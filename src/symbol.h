// Symbols: labels, expression symbols (equates and set values), imports, the
// assembler's internal symbols and, where the build has them, named registers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"
#include "symtab.h"

using symbol_type = uint8_t;
constexpr symbol_type SYM_LAB = 1;   // label
constexpr symbol_type SYM_IMP = 2;   // import: referenced, not defined
constexpr symbol_type SYM_EXPR = 3;  // expression symbol

// Object types, kept in the low bits of the flags.
constexpr uint32_t OBJTYPE_MASK = 0x7;
constexpr uint32_t OBJ_NONE = 0;
constexpr uint32_t OBJ_OBJECT = 1;
constexpr uint32_t OBJ_FUNCTION = 2;
constexpr uint32_t OBJ_SECTION = 3;
constexpr uint32_t OBJ_FILE = 4;

constexpr uint32_t EXPORT = 0x8;
constexpr uint32_t EVAL_BUSY = 0x10;  // guard while an expression symbol's tree is walked
constexpr uint32_t COMMON = 0x20;
constexpr uint32_t WEAK = 0x40;
constexpr uint32_t LOCAL = 0x80;
constexpr uint32_t INTERNAL = 0x100;
constexpr uint32_t PROT = 0x200;  // survives rollback_symbols
constexpr uint32_t REF = 0x400;
constexpr uint32_t ABS = 0x800;
constexpr uint32_t EQU = 0x1000;
constexpr uint32_t REGL = 0x2000;
constexpr uint32_t USED_IN_EXPR = 0x4000;
// A record of the expression module that holds an equate's tree for the
// trees that name it (see symbol_extra::shared); never in symbol_list.
constexpr uint32_t SHARED_TREE = 0x8000;
constexpr uint32_t BINDING_MASK = 0xC8;  // EXPORT | WEAK | LOCAL
// Narrow, so that a 32-bit value fits beside the flags in a symbol of 64
// bytes (the z80 build's addresses are 32 bits wide).
using symbol_flags = uint16_t;
static_assert(SHARED_TREE <= UINT16_MAX, "a symbol flag beyond the width of symbol::flags");

struct symbol;

// What few symbols need, in a record of its own that a symbol gets on first
// need (see symbol_extra_of); the rest read nulls and zeros.
struct symbol_extra {
  struct expr *size;  // size expression, or null
  // The expression module's shared record of the symbol's `expr`, made when a
  // tree too large to copy names the symbol; it stays valid while `expr`
  // does not change.
  symbol *shared;
  taddr align;  // alignment (and value) of a COMMON symbol
};

// The name (owned, never freed) comes with the record's link in the symbol
// table: a program has a symbol for most of its labels, and an entry of the
// table's own would cost each of them another 32 bytes. The link's spare
// word (index) is free for the output writers.
struct symbol : hash_link {
  symbol *next;  // next older symbol of symbol_list
  struct expr *expr;  // tree of an expression symbol
  struct section *section;  // section of a label
  symbol_extra *extra;  // null for nearly all symbols
  symbol_flags flags;
  symbol_type type;
  taddr value;
};

// A long program keeps a symbol for nearly every label, and on the 8-bit
// builds the symbols are a third of the peak memory: every 8 bytes more
// cost 400 KiB at 50,000 labels. Rare fields belong in symbol_extra.
static_assert(sizeof(void *) != 8 || sizeof(hash_link) == 24, "hash_link grew");
static_assert(sizeof(void *) != 8 || sizeof(symbol) == (RUVO_TADDR_BITS == 64 ? 72 : 64),
              "symbol grew");

inline struct expr *symbol_size(const symbol *sym) { return sym->extra ? sym->extra->size : nullptr; }
inline symbol *symbol_shared(const symbol *sym) { return sym->extra ? sym->extra->shared : nullptr; }
inline taddr symbol_align(const symbol *sym) { return sym->extra ? sym->extra->align : 0; }
// The symbol's extra record, made (zeroed) on first need.
symbol_extra *symbol_extra_of(symbol *sym);

extern symbol *symbol_list;
extern symbol *symbol_mark;
extern unsigned long temp_label_count;
extern const char *recent_global_label;

int setup_symbol_tables();
symbol *lookup_symbol(const char *name);
// lookup_symbol for a name of len bytes that need not be terminated.
symbol *lookup_symbol_len(const char *name, size_t len);
void enter_symbol(symbol *sym);

symbol *import_symbol(const char *name);
// import_symbol for a name the caller has just looked up in vain.
symbol *import_unknown_symbol(const char *name);
symbol *set_expr_symbol(const char *name, expr *tree);
symbol *set_equate_symbol(const char *name, expr *tree);
int reject_defined_symbol(const char *name);
symbol *set_label_symbol(section *sec, const char *name);
symbol *make_temp_label(section *sec);
symbol *get_internal_symbol(const char *name);
expr *set_internal_symbol(const char *name, taddr value);

// A blank, the global name, a blank, the local name; a global length of 0
// stands for the whole of recent_global_label.
char *build_local_name(const char *global, size_t global_len, const char *local,
                       size_t local_len);
int is_local_name(const char *name);
const char *swap_last_global_label(const char *name);

// Every row an instruction tries marks the list: inline, as it is one store.
inline void mark_symbols() { symbol_mark = symbol_list; }
void rollback_symbols();

// The 1 to 7 bytes of a short name in one word, the first byte lowest.
inline uint64_t pack_short_name(const char *name, size_t len) {
  uint64_t key = 0;
  auto byte = [name](size_t i) { return uint64_t{static_cast<uint8_t>(name[i])} << (8 * i); };
  switch (len) {
    case 7: key |= byte(6); [[fallthrough]];
    case 6: key |= byte(5); [[fallthrough]];
    case 5: key |= byte(4); [[fallthrough]];
    case 4: key |= byte(3); [[fallthrough]];
    case 3: key |= byte(2); [[fallthrough]];
    case 2: key |= byte(1); [[fallthrough]];
    default: key |= byte(0);
  }
  return key;
}

// A short name folded to lower case (A-Z only, as the nocase hash lookups
// fold) and its length packed into one word: equal keys are equal names in
// any case. 0 for names that do not fit (empty, over 7 bytes, a NUL inside).
inline uint64_t short_name_key(const char *name, size_t len) {
  if (len == 0 || len > 7) return 0;
  uint64_t key = pack_short_name(name, len);
  // All bytes at once: a NUL among the name's bytes (those above it made
  // non-zero first), then A-Z found from the low seven bits of bytes below 0x80.
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  uint64_t v = key | ~((uint64_t{1} << (8 * len)) - 1);
  if ((v - ones) & ~v & highs) return 0;
  uint64_t low7 = key & ~highs;
  uint64_t upper = (low7 + ones * (0x80 - 'A')) & ~(low7 + ones * (0x80 - 'Z' - 1)) & ~key & highs;
  key |= upper >> 2;
  return key << 8 | len;
}

// The slot of a short name key in a direct-mapped cache of 2^bits entries.
inline size_t short_name_slot(uint64_t key, unsigned bits) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void dump_symbol(FILE *f, symbol *sym);
// Where a description of symbols goes: a stream, or a writer of the
// caller's that takes the text in pieces.
struct text_out {
  void (*put)(void *to, const char *text, size_t len);
  void *to;
};
text_out stream_out(FILE *f);
// Every symbol from first on along next, a line each.
void dump_symbols(text_out out, symbol *first);
inline void dump_symbols(FILE *f, symbol *first) { dump_symbols(stream_out(f), first); }
const char *binding_name(symbol *sym);
// Gives the symbol the binding (EXPORT, WEAK or LOCAL). One it has already,
// or a common made local, is general warning 63 and the binding stays.
void bind_symbol(symbol *sym, uint32_t binding);

#if HAVE_REGISTER_SYMBOLS
struct register_symbol {
  const char *name;
  uint32_t type;    // operand-type mask of the backend
  uint32_t flags;   // 1: needs a REX bit, 2: byte register that needs a REX prefix
  uint32_t number;
};

extern hash_table *register_hash;

void hash_register_symbol(register_symbol *reg);
register_symbol *lookup_register(const char *name, size_t len);
register_symbol *lookup_register_nocase(const char *name, size_t len);
// The operand reader looks up a register for nearly every operand: names it
// found recently (by short_name_key) skip the hash, and the call.
struct register_cache_entry {
  uint64_t key;
  register_symbol *reg;
};
constexpr unsigned register_cache_bits = 8;
extern register_cache_entry register_cache[size_t(1) << register_cache_bits];
register_symbol *lookup_register_uncached(const char *name, size_t len, uint64_t key);
// lookup_register_nocase for a caller that has the name's short_name_key already.
inline register_symbol *lookup_register_nocase_keyed(const char *name, size_t len, uint64_t key) {
  if (key) {
    const register_cache_entry &e = register_cache[short_name_slot(key, register_cache_bits)];
    if (e.key == key) return e.reg;
  }
  return lookup_register_uncached(name, len, key);
}
register_symbol *set_register_symbol(int redefine, int nocase, const char *name, uint32_t type,
                                     uint32_t flags, uint32_t number);
int remove_register_symbol(const char *name, int nocase, uint32_t type);
#endif
