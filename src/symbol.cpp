#include "symbol.h"

#include <cstring>

#include "atom.h"
#include "expr.h"
#include "ruvo.h"

symbol *symbol_list;
symbol *symbol_mark;
unsigned long temp_label_count;
const char *recent_global_label = "";
#if HAVE_REGISTER_SYMBOLS
hash_table *register_hash;
#endif

namespace {

link_table symbol_table;
constexpr size_t symbol_hash_size = 65536;
// Outside -debug the table starts small and doubles as it fills: a short
// source then touches a few pages of buckets instead of all 512 KiB of them,
// each page a fault in a new process. -debug keeps the full table from the
// start, as its collision count is reported.
constexpr size_t symbol_hash_first_size = 1024;

#if HAVE_REGISTER_SYMBOLS
constexpr size_t register_hash_size = 64;

void clear_register_cache() {
  for (register_cache_entry &e : register_cache) e = register_cache_entry{};
}
#endif

// Lists and hashes a record whose name the symbol already owns.
symbol *new_symbol(const char *name, symbol_type type) {
  symbol *sym = static_cast<symbol *>(alloc_zeroed(sizeof(symbol)));
  sym->type = type;
  sym->name = name;
  enter_symbol(sym);
  return sym;
}

const char *object_type_name(uint32_t t) {
  static const char *const names[] = {"", "obj", "func", "sect", "file"};
  return t < 5 ? names[t] : "???";
}

}  // namespace

#if HAVE_REGISTER_SYMBOLS
// Cleared whenever the hash changes, so an entry is always what the hash
// lookup would answer.
register_cache_entry register_cache[size_t(1) << register_cache_bits];
#endif

int setup_symbol_tables() {
  init_link_table(&symbol_table, debug_mode ? symbol_hash_size : symbol_hash_first_size);
#if HAVE_REGISTER_SYMBOLS
  register_hash = create_hash_table(register_hash_size);
  clear_register_cache();
#endif
  return 1;
}

// Only symbols are linked into the table.
symbol *lookup_symbol(const char *name) {
  return static_cast<symbol *>(link_lookup(&symbol_table, name));
}

symbol *lookup_symbol_len(const char *name, size_t len) {
  return static_cast<symbol *>(link_lookup_len(&symbol_table, name, len));
}

symbol_extra *symbol_extra_of(symbol *sym) {
  if (!sym->extra) sym->extra = static_cast<symbol_extra *>(alloc_zeroed(sizeof(symbol_extra)));
  return sym->extra;
}

void enter_symbol(symbol *sym) {
  sym->next = symbol_list;
  symbol_list = sym;
  link_insert(&symbol_table, sym);
}

symbol *import_symbol(const char *name) {
  if (symbol *sym = lookup_symbol(name)) return sym;
  return new_symbol(copy_string(name), SYM_IMP);
}

symbol *import_unknown_symbol(const char *name) { return new_symbol(copy_string(name), SYM_IMP); }

symbol *set_expr_symbol(const char *name, expr *tree) {
  symbol *sym = lookup_symbol(name);
  if (!sym) {
    sym = new_symbol(copy_string(name), SYM_EXPR);
    sym->expr = tree;
    return sym;
  }
  if (sym->flags & EQU) report_general(GMSG_REPEATEDLY_DEFINED, name);
  if (sym->type == SYM_LAB) {
    // A label keeps its record: turning it into an expression would leave
    // its label atom moving a symbol that no longer has a section.
    report_general(GMSG_LABEL_REDEFINED, name);
    return sym;
  }
  sym->type = SYM_EXPR;
  sym->section = nullptr;
  sym->expr = tree;
  return sym;
}

symbol *set_equate_symbol(const char *name, expr *tree) {
  reject_defined_symbol(name);
  symbol *sym = set_expr_symbol(name, tree);
  if (sym->type == SYM_EXPR) sym->flags |= EQU;
  return sym;
}

int reject_defined_symbol(const char *name) {
  symbol *sym = lookup_symbol(name);
  if (sym && sym->type != SYM_IMP) {
    report_general(GMSG_REPEATEDLY_DEFINED, name);
    return 1;
  }
  return 0;
}

symbol *set_label_symbol(section *sec, const char *name) {
  if (label_check) {
    hash_data d;
    if (mnemonic_hash && hash_lookup_nocase(mnemonic_hash, name, &d))
      report_general(GMSG_LABEL_IS_MNEMONIC);
    else if (directive_hash && hash_lookup_nocase(directive_hash, name, &d))
      report_general(GMSG_LABEL_IS_DIRECTIVE);
  }
  if (!sec) sec = get_default_section();
  if (!sec) {
    report_general(GMSG_NO_SECTION);
    return import_symbol(name);
  }
  sec->flags |= SEC_HAS_LABELS;
  char *local_name = nullptr;
  if (sec->flags & SEC_LOCAL_LABELS) {
    local_name = build_local_name(sec->name, strlen(sec->name), name, strlen(name));
    name = local_name;
  }

  symbol *sym = lookup_symbol(name);
  if (sym && sym->type != SYM_IMP) {
    report_general(GMSG_LABEL_REDEFINED, name);
    // The first definition stays in force for lookups; the second label atom
    // moves a detached copy.
    symbol *copy = static_cast<symbol *>(alloc_mem(sizeof(symbol)));
    *copy = *sym;
    copy->next = nullptr;
    // Extras of its own, as either symbol's may change later.
    if (sym->extra) {
      copy->extra = static_cast<symbol_extra *>(alloc_mem(sizeof(symbol_extra)));
      *copy->extra = *sym->extra;
    }
    sym = copy;
    if (local_name) free_mem(local_name);
  } else if (sym) {
    if (local_name) free_mem(local_name);
  } else {
    sym = new_symbol(local_name ? local_name : copy_string(name), SYM_LAB);
  }

  sym->type = SYM_LAB;
  sym->section = sec;
  sym->value = sec->pc;
  if (!is_local_name(sym->name)) recent_global_label = sym->name;
  if (sec->flags & SEC_ABSOLUTE)
    sym->flags |= ABS;
  else
    sym->flags &= ~ABS;
  return sym;
}

symbol *make_temp_label(section *sec) {
  // " *tmp%09lu*", written by hand: compilers put one behind every function
  // (".size f, .-f"), and snprintf would cost more than the label itself.
  char digits[24];
  size_t n = 0;
  for (unsigned long v = temp_label_count++; v || n < 9; v /= 10) digits[n++] = char('0' + v % 10);
  char name[32] = " *tmp";
  size_t at = 5;
  while (n) name[at++] = digits[--n];
  name[at++] = '*';
  name[at] = '\0';
  return set_label_symbol(sec, name);
}

symbol *get_internal_symbol(const char *name) {
  if (symbol *sym = lookup_symbol(name)) {
    if (sym->type != SYM_EXPR || (sym->flags & (EXPORT | COMMON | WEAK)))
      report_general(GMSG_INTERNAL_SYMBOL_REDEFINED, name);
    return sym;
  }
  symbol *sym = set_expr_symbol(name, num_leaf(0));
  sym->flags |= INTERNAL;
  return sym;
}

expr *set_internal_symbol(const char *name, taddr value) {
  symbol *sym = get_internal_symbol(name);
  expr *previous = sym->expr;
  if (!previous) internal_error(384, "symbol");
  taddr current;
  compute_expr(previous, &current, nullptr, 0);
  if (current != value) sym->expr = num_leaf(value);
  return previous;
}

char *build_local_name(const char *global, size_t global_len, const char *local,
                       size_t local_len) {
  if (global_len == 0) {
    global = recent_global_label;
    global_len = strlen(global);
  }
  char *name = static_cast<char *>(alloc_mem(global_len + local_len + 3));
  name[0] = ' ';
  memcpy(name + 1, global, global_len);
  name[global_len + 1] = ' ';
  memcpy(name + global_len + 2, local, local_len);
  name[global_len + local_len + 2] = '\0';
  return name;
}

int is_local_name(const char *name) { return name[0] == ' '; }

const char *swap_last_global_label(const char *name) {
  const char *previous = recent_global_label;
  recent_global_label = name;
  return previous;
}

void rollback_symbols() {
  if (!symbol_mark) return;
  symbol *kept = symbol_mark;
  for (symbol *sym = symbol_list, *next; sym && sym != symbol_mark; sym = next) {
    next = sym->next;
    if (sym->flags & PROT) {
      sym->next = kept;
      kept = sym;
    } else {
      link_remove(&symbol_table, sym);
      if (sym->extra) free_mem(sym->extra);
      free_mem(sym);
    }
  }
  symbol_list = kept;
  symbol_mark = nullptr;
}

namespace {

// A symbol's description is put together here and written in one piece
// between the parts of unbounded length: a listing describes every symbol,
// and fprintf per field would cost more than the rest of the listing. A
// list of symbols goes out a buffer of many lines at a time.
struct symbol_line {
  char *const buf;
  const size_t cap;
  size_t n = 0;
  // The fixed parts of a description, with the texts of its value and size
  // expressions, take at most 256 bytes; a name joins them in the buffer
  // where it leaves that room.
  static constexpr size_t fixed_room = 256;
  symbol_line(char *b, size_t c) : buf(b), cap(c) {}
  // A text of unbounded length, with room kept for `after` bytes behind it.
  void put_long(text_out out, const char *text, size_t after) {
    size_t len = strlen(text);
    if (len <= cap - after - n) {
      memcpy(buf + n, text, len);
      n += len;
      return;
    }
    flush(out);
    out.put(out.to, text, len);
  }
  void put(const char *text) {
    size_t len = strlen(text);
    memcpy(buf + n, text, len);
    n += len;
  }
  // Lower-case hexadecimal without leading zeros, written from its last
  // digit back.
  void hex(uint64_t v) {
    int digits = v ? (67 - __builtin_clzll(v)) / 4 : 1;
    n += size_t(digits);
    for (char *p = buf + n; digits--; v >>= 4) *--p = "0123456789abcdef"[v & 0xf];
  }
  void dec(uint32_t v) {
    char digits[10];
    int k = 0;
    do {
      digits[k++] = char('0' + v % 10);
      v /= 10;
    } while (v);
    while (k) buf[n++] = digits[--k];
  }
  void flush(text_out out) {
    if (n) out.put(out.to, buf, n);
    n = 0;
  }
};

void describe_symbol(text_out out, symbol_line &w, symbol *sym);

void put_in_stream(void *to, const char *text, size_t len) {
  fwrite(text, 1, len, static_cast<FILE *>(to));
}

}  // namespace

text_out stream_out(FILE *f) { return text_out{put_in_stream, f}; }

void dump_symbol(FILE *f, symbol *sym) {
  char buf[256];
  symbol_line w(buf, sizeof buf);
  describe_symbol(stream_out(f), w, sym);
  w.flush(stream_out(f));
}

void dump_symbols(text_out out, symbol *first) {
  // Where the text goes is buffered (a listing's writer, or a stream).
  char buf[4096];
  symbol_line w(buf, sizeof buf);
  for (symbol *sym = first; sym; sym = sym->next) {
    // Room for the fixed parts, the newline and a short name.
    if (w.cap - w.n < 2 * symbol_line::fixed_room) w.flush(out);
    describe_symbol(out, w, sym);
    w.buf[w.n++] = '\n';
  }
  w.flush(out);
}

namespace {

void describe_symbol(text_out out, symbol_line &w, symbol *sym) {
  if (!sym) internal_error(34, "symbol");
  w.put_long(out, sym->name, symbol_line::fixed_room);
  w.put(" ");
  switch (sym->type) {
    case SYM_LAB:
      w.put("LAB (0x");
      w.hex(static_cast<uint64_t>(int64_t{sym->value}) & addr_mask);
      w.put(") ");
      break;
    case SYM_IMP:
      w.put("IMP ");
      break;
    case SYM_EXPR:
      w.put("EXPR(");
      {
        expr held;
        w.n += format_expr(w.buf + w.n, symbol_tree(sym, &held));
      }
      w.put(") ");
      break;
    default:
      break;
  }
  if (!(sym->flags & (INTERNAL | USED_IN_EXPR))) w.put("UNUSED ");
  static const struct {
    uint32_t flag;
    const char *text;
  } flag_names[] = {
      {INTERNAL, "INTERNAL "}, {EXPORT, "EXPORT "}, {COMMON, "COMMON "}, {WEAK, "WEAK "},
      {LOCAL, "LOCAL "},       {PROT, "PROT "},     {REF, "REF "},       {ABS, "ABS "},
      {EQU, "EQU "},           {REGL, "REGL "},
  };
  constexpr uint32_t named_flags =
      INTERNAL | EXPORT | COMMON | WEAK | LOCAL | PROT | REF | ABS | EQU | REGL;
  if (sym->flags & named_flags)
    for (const auto &fn : flag_names)
      if (sym->flags & fn.flag) w.put(fn.text);
  if (uint32_t t = sym->flags & OBJTYPE_MASK) {
    w.put("type=");
    w.put(object_type_name(t));
    w.put(" ");
  }
  if (expr *size = symbol_size(sym)) {
    w.put("size=");
    w.n += format_expr(w.buf + w.n, size);
    w.put(" ");
  }
  if (taddr align = symbol_align(sym)) {
    w.put("align=");
    w.dec(static_cast<uint32_t>(static_cast<taddr_unsigned>(align)));
    w.put(" ");
  }
  if (sym->section) {
    w.put("sec=");
    w.put_long(out, sym->section->name, 2);
    w.put(" ");
  }
}

}  // namespace

const char *binding_name(symbol *sym) {
  if (sym->flags & EXPORT) return "global";
  if (sym->flags & WEAK) return "weak";
  if (sym->flags & LOCAL) return "local";
  return "unknown";
}

void bind_symbol(symbol *sym, uint32_t binding) {
  uint32_t have = sym->flags & BINDING_MASK;
  if ((have && have != binding) || ((sym->flags & COMMON) && binding == LOCAL))
    report_general(GMSG_SCOPE_CONFLICT, sym->name, binding_name(sym));
  else
    sym->flags |= binding;
}

#if HAVE_REGISTER_SYMBOLS
void hash_register_symbol(register_symbol *reg) {
  // A new name changes only the answers for its own name, in any case: the
  // one cache slot that may hold such an answer is cleared.
  if (uint64_t key = short_name_key(reg->name, strlen(reg->name)))
    register_cache[short_name_slot(key, register_cache_bits)] = register_cache_entry{};
  hash_data d;
  d.ptr = reg;
  hash_insert(register_hash, reg->name, d);
}

register_symbol *lookup_register(const char *name, size_t len) {
  hash_data d;
  return hash_lookup_len(register_hash, name, len, &d) ? static_cast<register_symbol *>(d.ptr)
                                                       : nullptr;
}

register_symbol *lookup_register_nocase(const char *name, size_t len) {
  return lookup_register_nocase_keyed(name, len, short_name_key(name, len));
}

register_symbol *lookup_register_uncached(const char *name, size_t len, uint64_t key) {
  register_cache_entry *e = key ? &register_cache[short_name_slot(key, register_cache_bits)] : nullptr;
  hash_data d;
  if (!hash_lookup_len_nocase(register_hash, name, len, &d)) return nullptr;
  register_symbol *reg = static_cast<register_symbol *>(d.ptr);
  if (e) *e = register_cache_entry{key, reg};
  return reg;
}

register_symbol *set_register_symbol(int redefine, int nocase, const char *name, uint32_t type,
                                     uint32_t flags, uint32_t number) {
  size_t len = strlen(name);
  register_symbol *reg = nocase ? lookup_register_nocase(name, len) : lookup_register(name, len);
  if (reg) {
    if (!redefine) {
      report_general(GMSG_REGISTER_REDEFINED, name);
      return reg;
    }
  } else {
    reg = static_cast<register_symbol *>(alloc_zeroed(sizeof(register_symbol)));
    reg->name = copy_string(name);
    hash_register_symbol(reg);
  }
  reg->type = type;
  reg->flags = flags;
  reg->number = number;
  return reg;
}

int remove_register_symbol(const char *name, int nocase, uint32_t type) {
  size_t len = strlen(name);
  register_symbol *reg = nocase ? lookup_register_nocase(name, len) : lookup_register(name, len);
  if (!reg) {
    report_general(GMSG_NO_SUCH_REGISTER, name);
    return 0;
  }
  if (reg->type != type) {
    report_general(GMSG_REGISTER_WRONG_TYPE, name);
    return 0;
  }
  hash_remove(register_hash, reg->name, ignore_case);
  clear_register_cache();
  return 1;
}
#endif
