// The std directives: the table from directive name to handler, the handlers
// and the keyword lists that end macro and repeat bodies. Each handler gets
// the statement after the directive name and the blanks behind it.
#include <cstdint>
#include <cstring>

#include "condstack.h"
#include "ruvo.h"
#include "std_syntax.h"

// Turns each std directive into its effect on the assembly: most handlers parse their operands
// with a moving cursor, then append atoms to the active section, switch sections or change symbol
// flags and sizes. Thin handlers fix the parameters of a few shared workers such as data_items,
// align_common, local_common and stab_record, which do the parsing. The line parser finds a
// handler through directive_row, which probes a hash table built at compile time from
// directive_table. Option flags such as align_data, alloc_commons and dot_not_needed are read when
// a handler runs, and .abort sets assembly_aborted, which makes the line parser ignore later
// lines.
const keyword_list macro_end_keywords[] = {{5, ".endm"}, {0, nullptr}};
// The number in each row is the length of the word beside it and must be changed together with it.
// The row with length 0 and a null pointer ends the list.
const keyword_list repeat_start_keywords[] = {
    {5, ".rept"}, {4, ".irp"}, {5, ".irpc"}, {0, nullptr}};
const keyword_list repeat_end_keywords[] = {{5, ".endr"}, {0, nullptr}};
const keyword_list plain_macro_end_keywords[] = {{4, "endm"}, {0, nullptr}};
const keyword_list plain_repeat_start_keywords[] = {
    {4, "rept"}, {3, "irp"}, {4, "irpc"}, {0, nullptr}};
const keyword_list plain_repeat_end_keywords[] = {{4, "endr"}, {0, nullptr}};

const keyword_list *active_macro_end_keywords() {
  return dot_not_needed ? plain_macro_end_keywords : macro_end_keywords;
}
const keyword_list *active_repeat_start_keywords() {
  return dot_not_needed ? plain_repeat_start_keywords : repeat_start_keywords;
}
const keyword_list *active_repeat_end_keywords() {
  return dot_not_needed ? plain_repeat_end_keywords : repeat_end_keywords;
}

namespace {

struct section_attr_row {
  const char *name;
  const char *attr;
};
// The two rows with a 'u' match what dir_section does for nobits, which adds that letter.
// local_common spells out the same "aurw" for .bss and .sbss, so a change here has to be made
// there too.
constexpr section_attr_row section_attrs[] = {
    {".text", "acrx"},
    {".data", "adrw"},
    {".sdata", "adrw"},
    {".sdata2", "adr"},
    {".rodata", "adr"},
    {".bss", "aurw"},
    {".sbss", "aurw"},
    {".tocd", "adrw"},
};

// The whole name must match, so ".text.hot" gets no default from ".text" and ends up with the
// empty attribute string.
const char *default_attr_of(const char *name) {
  for (const section_attr_row &row : section_attrs)
    if (std::strcmp(row.name, name) == 0) return row.attr;
  return "";
}

bool at_end(const char *s) { return *s == '\0' || *s == line_comment_char; }

// Blanks, a ',' and the blanks after it: true. No ',': warning 7, false.
bool expect_comma(char **s) {
  // The cursor moves past the blanks even when the comma is missing. Callers may therefore go on
  // parsing at the next character after the warning, and several do.
  char *p = skip_blanks(*s);
  if (*p != ',') {
    *s = p;
    report_general(GMSG_EXPECTED, ',');
    return false;
  }
  *s = skip_blanks(p + 1);
  return true;
}

// Blanks, then a ',' and the blanks after it when there is one.
bool optional_comma(char **s) {
  char *p = skip_blanks(*s);
  if (*p != ',') {
    *s = p;
    return false;
  }
  *s = skip_blanks(p + 1);
  return true;
}

// A power of two has a single bit set, so subtracting 1 clears it and sets all the lower ones: 8 &
// 7 is 0, but 12 & 11 is 8. Zero would pass the bit test and is kept out by v > 0.
bool is_pow2(taddr v) {
  taddr_unsigned u = taddr_unsigned(v);
  return v > 0 && (u & (u - 1)) == 0;
}

// A count that is a constant below zero asks for nearly the whole address
// space: reported here, as the atom sizer does for counts known later.
bool negative_count(const expr *tree) {
  // Only a plain number is judged here. An expression that still holds symbols passes, as does a
  // count of 0. The tree stays with the caller, which must discard it when this returns true.
  if (tree->type != EXPR_NUM || tree->value >= 0) return false;
  report_general(GMSG_ADDRESS_OVERFLOW);
  return true;
}

// The old type is cleared first because the types share one field: a bare OR would blend the bits
// of two types into a third value.
void set_object_type(symbol *sym, uint32_t type) {
  sym->flags = (sym->flags & ~OBJTYPE_MASK) | (type & OBJTYPE_MASK);
}

// ------------------------------------------------------------ sections

void enter_section(const char *name, const char *attr, uint32_t memattr) {
  // memattr is written on every entry, so the directives that name a fixed section pass 0 and only
  // .section can give another value.
  section *sec = create_section(name, attr, 1);
  sec->memattr = memattr;
  make_current_section(sec);
}

// Parses a name, then optional quoted flags, then either a type word after '@' or '%' or a
// constant with the memory flags. Without flags the defaults for the name apply. Errors in the
// later fields are reported, but the section is still entered, so the code that follows has a
// place to go.
void dir_section(char *s) {
  char *name = read_name(&s);
  if (!name) {
    report_syntax(SMSG_SECTION_NAME_EXPECTED);
    return;
  }
  char *attr = nullptr;
  uint32_t memattr = 0;
  if (*s == ',') {
    s = skip_blanks(s + 1);
    if (*s != '"') report_general(GMSG_EXPECTED, '"');
    attr = read_name(&s);
    if (!attr) {
      report_syntax(SMSG_SECTION_FLAGS_EXPECTED);
      // An empty string rather than null, for two reasons: the nobits case below searches and
      // measures attr, and a null would bring in the default attributes at the end.
      attr = copy_string("");
    }
    s = skip_blanks(s);
    if (*s == ',') {
      s = skip_blanks(s + 1);
      if (*s == '@' || *s == '%') {
        s++;
        if (char *word = read_ident(&s)) {
          if (std::strcmp(word, "nobits") == 0) {
            // nobits is expressed by a leading 'u' in the attributes. Flags of "aw" become "uaw",
            // while "aurw" already has the letter and is left alone.
            if (!std::strchr(attr, 'u')) {
              size_t n = std::strlen(attr);
              // Two bytes more than the old length: one for the 'u' and one for the NUL, which the
              // copy of n + 1 bytes brings along.
              char *with_u = static_cast<char *>(alloc_mem(n + 2));
              with_u[0] = 'u';
              std::memcpy(with_u + 1, attr, n + 1);
              free_mem(attr);
              attr = with_u;
            }
          } else if (std::strcmp(word, "progbits") != 0) {
            report_syntax(SMSG_INVALID_SECTION_TYPE);
          }
          free_mem(word);
        }
      } else {
        // An expression that consumes nothing leaves the cursor where it was, which is how missing
        // memory flags are told from flags that are 0.
        char *start = s;
        memattr = uint32_t(read_const_expr(&s));
        if (s == start) report_syntax(SMSG_MEMORY_FLAGS_EXPECTED);
      }
    }
  }
  enter_section(name, attr ? attr : default_attr_of(name), memattr);
  free_mem(attr);
  free_mem(name);
  check_eol(s);
}

void named_section(char *s, const char *name) {
  enter_section(name, default_attr_of(name), 0);
  check_eol(s);
}

void dir_text(char *s) { named_section(s, ".text"); }
void dir_data(char *s) { named_section(s, ".data"); }
void dir_rodata(char *s) { named_section(s, ".rodata"); }
void dir_sdata(char *s) { named_section(s, ".sdata"); }
void dir_sdata2(char *s) { named_section(s, ".sdata2"); }
void dir_sbss(char *s) { named_section(s, ".sbss"); }
void dir_tocd(char *s) { named_section(s, ".tocd"); }

void local_common(char *s, int exported);

void dir_bss(char *s) {
  if (at_end(skip_blanks(s)))
    named_section(s, ".bss");
  else
    local_common(s, 0);
}

// Three forms. ".org .+16" appends 16 bytes of space to the active section. Any other expression
// inside a section becomes an offset atom there. With no active section the operand must be a
// constant, and a new section is opened at that address.
void dir_org(char *s) {
  // Only a lone current-pc character is the relative form: ".L1" or ".1"
  // begin an expression like any other symbol.
  if (*s == pc_symbol_char && !is_id_char(s[1])) {
    char *p = skip_blanks(s + 1);
    if (*p != '+') {
      report_syntax(SMSG_SYNTAX_ERROR);
      return;
    }
    // The cursor still stands on the '+', which is read as a unary plus in front of the count.
    expr *count = read_expr_pc_label(&p);
    if (negative_count(count)) {
      discard_expr(count);
      return;
    }
    append_atom(active_section, make_space_atom(count, 1, nullptr));
    check_eol(p);
  } else if (active_section) {
    append_atom(active_section, make_roffs_atom(read_expr_pc_label(&s)));
    check_eol(s);
  } else {
    taddr address = read_const_expr(&s);
    make_current_section(open_org_section(address));
    check_eol(s);
  }
}

// ---------------------------------------------------------------- data

void data_items(char *s, int bits, int floating, int unaligned) {
  // A directive with no operands produces no data and no message.
  if (at_end(s)) return;
  for (;;) {
    bool done = false;
    if ((bits == 8 || bits == 16) && *s == '"') {
      // A one-character text stays an operand: a character constant.
      if (data_block *db = quoted_to_data(&s, '"', bits)) {
        append_atom(active_section, make_data_atom(db, 1));
        done = true;
      }
    }
    // A text that quoted_to_data turned down is parsed here like any other operand, from the same
    // cursor position.
    if (!done) {
      char *end = find_operand_end(s);
      operand *op = make_operand();
      // The 0x100 bit marks floating point next to the width, so a 32-bit float asks for type
      // 0x120 and a 64-bit one for 0x140. On success the atom takes over the operand. On failure
      // it is freed here, and parsing resumes at the operand's end, so one bad item does not lose
      // the rest of the list.
      if (parse_operand(s, int(end - s), op, data_operand_type(bits | (floating ? 0x100 : 0))) > 0) {
        atom *a = make_datadef_atom(size_t(bits), op);
        // Natural alignment survives only under -align, and even then not for the forms that ask
        // for unaligned data, such as .2byte and .uaword.
        if (!align_data || unaligned) set_atom_align(a, 1);
        append_atom(active_section, a);
      } else {
        free_mem(op);
        report_syntax(SMSG_INVALID_DATA_OPERAND);
      }
      s = end;
    }
    s = skip_blanks(s);
    if (*s == ',') {
      s = skip_blanks(s + 1);
      continue;
    }
    if (!at_end(s)) report_general(GMSG_EXPECTED, ',');
    return;
  }
}

void dir_byte(char *s) { data_items(s, 8, 0, 0); }
// The zero byte follows the whole list, not each text: "ab","cd" gives four characters and one
// zero. An empty list still yields the zero.
void dir_string(char *s) {
  data_items(s, 8, 0, 0);
  append_atom(active_section, make_space_atom(num_leaf(1), 1, nullptr));
}
void dir_short(char *s) { data_items(s, 16, 0, 0); }
void dir_2byte(char *s) { data_items(s, 16, 0, 1); }
void dir_long(char *s) { data_items(s, 32, 0, 0); }
void dir_4byte(char *s) { data_items(s, 32, 0, 1); }
void dir_quad(char *s) { data_items(s, 64, 0, 0); }
void dir_8byte(char *s) { data_items(s, 64, 0, 1); }
void dir_float(char *s) { data_items(s, 32, 1, 0); }
void dir_double(char *s) { data_items(s, 64, 1, 0); }

// --------------------------------------------------- space and alignment

void dir_space(char *s) {
  expr *count = read_expr_pc_label(&s);
  if (negative_count(count)) {
    discard_expr(count);
    return;
  }
  expr *fill = nullptr;
  if (optional_comma(&s)) fill = read_expr_pc_label(&s);
  append_atom(active_section, make_space_atom(count, 1, fill));
  check_eol(s);
}

// Serves both ways of writing an alignment: as a power, where 3 means 8 bytes, or as the byte
// count itself. Until the space atom is made the fill expression belongs to this function, so each
// early return discards it.
void align_common(char *s, int power_of_two, size_t element_size) {
  taddr n = read_const_expr(&s);
  expr *fill = nullptr;
  taddr max_padding = 0;
  if (optional_comma(&s)) {
    // The fill may be left out while a limit is given. For "8,,4" the first comma is consumed, the
    // second one shows that there is no fill, and 4 becomes max_padding.
    if (*s != ',' && !at_end(s)) fill = read_expr_pc_label(&s);
    if (optional_comma(&s)) max_padding = read_const_expr(&s);
  }
  taddr alignment;
  if (power_of_two) {
    if (n < 0) {
      report_syntax(SMSG_SYNTAX_ERROR);
      discard_expr(fill);
      return;
    }
    if (n > RUVO_TADDR_BITS - 1) {
      // No alignment is made: the directive is dropped after the warning.
      report_syntax(SMSG_ALIGNMENT_TOO_BIG);
      discard_expr(fill);
      return;
    }
    alignment = taddr(taddr_unsigned(1) << n);
  } else {
    // A byte count of 0 is refused here, whereas a power of 0 is accepted above and means an
    // alignment of 1.
    if (!is_pow2(n)) {
      report_syntax(SMSG_SYNTAX_ERROR);
      discard_expr(fill);
      return;
    }
    alignment = n;
  }
  // The atom has no size of its own. Its alignment creates the gap, which is filled in units of
  // element_size bytes.
  atom *a = make_space_atom(num_leaf(0), element_size, fill);
  set_atom_align(a, alignment);
  a->content.space->max_padding = max_padding;
  append_atom(active_section, a);
  check_eol(s);
}

void dir_align(char *s) { align_common(s, 0, 1); }
void dir_balign(char *s) { align_common(s, 0, 1); }
void dir_balignw(char *s) { align_common(s, 0, 2); }
void dir_balignl(char *s) { align_common(s, 0, 4); }
void dir_p2align(char *s) { align_common(s, 1, 1); }
void dir_p2alignw(char *s) { align_common(s, 1, 2); }
void dir_p2alignl(char *s) { align_common(s, 1, 4); }

// ------------------------------------------------ equates and binding

// The name a directive starts with; a missing one is reported here.
char *read_name_operand(char **s) {
  char *name = read_ident(s);
  if (!name) report_syntax(SMSG_IDENTIFIER_EXPECTED);
  return name;
}

// A missing comma is reported but does not stop the assignment.
void equate(char *s, int unique) {
  char *name = read_name_operand(&s);
  if (!name) return;
  expect_comma(&s);
  // This check has to come before set_expr_symbol, which gives the name its value.
  if (unique) reject_defined_symbol(name);
  set_expr_symbol(name, read_expr_pc_label(&s));
  free_mem(name);
  check_eol(s);
}

void dir_equ(char *s) { equate(s, 0); }
void dir_equiv(char *s) { equate(s, 1); }

// Each name is bound as soon as it is read. In "a,b," both a and b are bound before the missing
// third name is reported.
void bind(char *s, uint32_t binding) {
  for (;;) {
    char *name = read_name_operand(&s);
    if (!name) return;
    bind_symbol(import_symbol(name), binding);
    free_mem(name);
    if (!optional_comma(&s)) break;
  }
  check_eol(s);
}

void dir_global(char *s) { bind(s, EXPORT); }
void dir_weak(char *s) { bind(s, WEAK); }
void dir_local(char *s) { bind(s, LOCAL); }

// ------------------------------------------------------------- commons

// Commons are reserved whole; a negative size or an alignment that is no
// power of two, or more than the addresses hold, cannot be laid out.
bool common_args_bad(taddr size, taddr alignment) {
  // An alignment of 0 is let through and means that none was asked for; local_common then leaves
  // its atoms as they are.
  if (size < 0) {
    report_general(GMSG_ADDRESS_OVERFLOW);
    return true;
  }
  if (alignment != 0 && !is_pow2(alignment)) {
    report_syntax(SMSG_SYNTAX_ERROR);
    return true;
  }
  return !alignment_fits_addresses(alignment);
}

// Reserves the block directly in .bss or .sbss without making that section current. Nothing is
// defined until all the operands have passed their checks, so a rejected statement leaves no label
// behind.
void local_common(char *s, int exported) {
  char *name = read_name_operand(&s);
  if (!name) return;
  taddr size = 0;
  if (expect_comma(&s)) size = read_const_expr(&s);
  taddr alignment = 1;
  if (optional_comma(&s)) alignment = read_const_expr(&s);
  if (common_args_bad(size, alignment)) {
    free_mem(name);
    return;
  }
  // With -sdlimit=8 a block of 8 bytes goes to .sbss and one of 9 to .bss. Without the option the
  // limit is -1, which any accepted size exceeds, so everything goes to .bss.
  const char *sec_name = size > small_data_limit ? ".bss" : ".sbss";
  section *sec = lookup_section(sec_name, "aurw");
  if (!sec) sec = create_section(sec_name, "aurw", 1);
  symbol *sym = set_label_symbol(sec, name);
  free_mem(name);
  set_object_type(sym, OBJ_OBJECT);
  if (exported) sym->flags |= EXPORT;
  symbol_extra *extra = symbol_extra_of(sym);
  // The symbol and the space atom each get a leaf of their own, so no expression tree has two
  // owners.
  extra->size = num_leaf(size);
  extra->align = alignment;
  atom *label = make_label_atom(sym);
  atom *space = make_space_atom(num_leaf(size), 1, nullptr);
  if (alignment) {
    // Both atoms need the alignment. At offset 5 with an alignment of 8, aligning only the space
    // would leave the label at 5 while the block starts at 8.
    set_atom_align(label, alignment);
    set_atom_align(space, alignment);
  }
  append_atom(sec, label);
  append_atom(sec, space);
  check_eol(s);
}

void dir_lcomm(char *s) { local_common(s, 0); }

void dir_comm(char *s) {
  // The start of the operands is kept because reading the name moves s, and local_common parses
  // the statement again from the name on.
  char *text = s;
  char *name = read_name_operand(&s);
  if (!name) return;
  // A name declared .local stays local, also under -ac: never both bindings.
  symbol *sym = lookup_symbol(name);
  if (alloc_commons || (sym && (sym->flags & LOCAL))) {
    free_mem(name);
    local_common(text, !(sym && (sym->flags & LOCAL)));
    return;
  }
  sym = import_symbol(name);
  free_mem(name);
  expect_comma(&s);
  if (at_end(s)) return;
  expr *size = read_expr(&s);
  // Folding comes before the test so that a size such as 4*8 counts as the number 32.
  fold_constants(size);
  if (size->type != EXPR_NUM) {
    report_general(GMSG_NOT_CONSTANT);
    discard_expr(size);
    return;
  }
  taddr alignment = 1;
  if (optional_comma(&s)) alignment = read_const_expr(&s);
  if (common_args_bad(size->value, alignment)) {
    discard_expr(size);
    return;
  }
  sym->flags |= COMMON;
  set_object_type(sym, OBJ_OBJECT);
  symbol_extra *extra = symbol_extra_of(sym);
  // The symbol takes over the size tree here, which is why only the error paths above discard it.
  extra->size = size;
  extra->align = alignment;
  check_eol(s);
}

// --------------------------------------- symbol attributes, debug records

void dir_size(char *s) {
  char *name = read_name_operand(&s);
  if (!name) return;
  symbol *sym = import_symbol(name);
  free_mem(name);
  expect_comma(&s);
  // The expression is stored as a tree and not evaluated here.
  symbol_extra_of(sym)->size = read_expr_pc_label(&s);
  check_eol(s);
}

void dir_type(char *s) {
  char *name = read_name_operand(&s);
  if (!name) return;
  symbol *sym = import_symbol(name);
  free_mem(name);
  if (!expect_comma(&s)) {
    check_eol(s);
    return;
  }
  // A symbol has one type: a later .type replaces an earlier one.
  if (std::strncmp(s, "@object", 7) == 0) {
    set_object_type(sym, OBJ_OBJECT);
    s = skip_blanks(s + 7);
  } else if (std::strncmp(s, "@function", 9) == 0) {
    set_object_type(sym, OBJ_FUNCTION);
    s = skip_blanks(s + 9);
  } else {
    // A numeric type is masked to the type field, and a value above OBJ_FILE is dropped without a
    // message, leaving the old type in place.
    uint32_t type = uint32_t(read_const_expr(&s)) & OBJTYPE_MASK;
    if (type <= OBJ_FILE) set_object_type(sym, type);
  }
  check_eol(s);
}

// A constant after a comma; 0 after warning 7 when the comma is missing.
int const_field(char **s) { return expect_comma(s) ? int(read_const_expr(s)) : 0; }

// stabs has a comma before its type field; stabn and stabd start with it.
void stab_record(char *s, char *name, int type_after_comma, int with_value) {
  // A missing comma makes that field 0 after a warning, and the record is still written with the
  // fields that could be read.
  int type = type_after_comma ? const_field(&s) : int(read_const_expr(&s));
  int other = const_field(&s);
  int desc = const_field(&s);
  expr *value = nullptr;
  if (with_value && expect_comma(&s)) value = read_expr(&s);
  append_atom(active_section, make_nlist_atom(name, type, other, desc, value));
  check_eol(s);
}

void dir_stabs(char *s) {
  if (*s != '"') {
    report_general(GMSG_EXPECTED, '"');
    return;
  }
  size_t n = 0;
  // First pass over the text: it yields the length, which sizes the buffer, and the position
  // behind the closing quote, where the other fields are read. The second pass copies the
  // characters.
  char *after = check_quoted(s, '"', &n);
  char *name = static_cast<char *>(alloc_mem(n + 1));
  copy_quoted(reinterpret_cast<uint8_t *>(name), s, '"', 8);
  name[n] = '\0';
  stab_record(after, name, 1, 1);
  free_mem(name);
}

void dir_stabn(char *s) { stab_record(s, nullptr, 0, 1); }
void dir_stabd(char *s) { stab_record(s, nullptr, 0, 0); }

void dir_file(char *s) {
  if (*s != '"') {
    report_general(GMSG_EXPECTED, '"');
    return;
  }
  char *start = s + 1;
  char *close = std::strchr(start, '"');
  if (!close) {
    report_general(GMSG_EXPECTED, '"');
    // Without a closing quote the rest of the line is taken as the name, after the warning.
    close = line_end(start);
    input_file_name = copy_string_n(start, size_t(close - start));
    check_eol(close);
    return;
  }
  input_file_name = copy_string_n(start, size_t(close - start));
  check_eol(close + 1);
}

// The name is read and dropped: an identification string is no file name,
// so the file symbol keeps the name of the input.
void dir_ident(char *s) {
  if (char *name = read_name(&s)) free_mem(name);
  check_eol(s);
}

// ------------------------------------------------------------- sources

void dir_incbin(char *s) {
  char *name = read_name(&s);
  if (!name) return;
  check_eol(s);
  include_raw_file(name, 0, 0);
  free_mem(name);
}

// -------------------------------------------- repeat blocks and macros

void dir_rept(char *s) {
  // The count has to be known now, since the repetition starts with the lines that follow. It is
  // narrowed to its low 32 bits through unsigned types, so -1 remains -1.
  taddr count = read_const_expr(&s);
  check_eol(s);
  begin_repeat(REPEAT_COUNT, int(int32_t(uint32_t(taddr_unsigned(count)))), nullptr, nullptr,
               active_repeat_start_keywords(), active_repeat_end_keywords());
}

void repeat_list(char *s, int kind) {
  char *var = read_ident(&s);
  if (!var) {
    report_syntax(SMSG_IDENTIFIER_EXPECTED);
    return;
  }
  optional_comma(&s);
  // The variable name and the copy of the list are handed over and not freed here.
  begin_repeat(kind, 0, var, copy_string(s), active_repeat_start_keywords(),
               active_repeat_end_keywords());
}

void dir_irp(char *s) { repeat_list(s, REPEAT_IRP); }
void dir_irpc(char *s) { repeat_list(s, REPEAT_IRPC); }

// Runs when the line parser itself meets the end keyword, with no block open to take it. The
// message shows the dotted spelling under -nodotneeded too.
void dir_endr(char *) { report_syntax(SMSG_UNEXPECTED_WITHOUT, ".endr", ".rept"); }

void dir_macro(char *s) {
  char *name = read_name_operand(&s);
  if (!name) return;
  s = skip_blanks(s);
  define_macro(name, active_macro_end_keywords(), at_end(s) ? nullptr : s);
  free_mem(name);
}

void dir_endm(char *) { report_syntax(SMSG_UNEXPECTED_WITHOUT, ".endm", ".macro"); }

// -------------------------------------------------------- conditionals

void dir_ifdef(char *s) { condstack_if_defined(s, 1, SMSG_IDENTIFIER_EXPECTED); }
void dir_ifndef(char *s) { condstack_if_defined(s, 0, SMSG_IDENTIFIER_EXPECTED); }
// A statement that holds only a comment counts as blank. The result is pushed even when false,
// since the matching .endif has to find an entry to remove.
void dir_ifb(char *s) { condstack_push(at_end(skip_blanks(s))); }
void dir_ifnb(char *s) { condstack_push(!at_end(skip_blanks(s))); }

// ------------------------------------------------------------- control

void dir_abort(char *) {
  // Nothing is unwound here: parse_lines keeps fetching lines but skips them once the flag is set,
  // and still checks for open conditionals at the end.
  report_syntax(SMSG_ASSEMBLY_ABORTED);
  assembly_aborted = 1;
}

// The message travels as an assert atom with no expression, so nothing is reported at this point.
void dir_err(char *s) { append_atom(active_section, make_assert_atom(nullptr, nullptr, s)); }

void dir_fail(char *s) {
  expr *tree = read_expr_pc_label(&s);
  taddr v = 0;
  // The value picks the severity: 500 and above give a warning, 499 and below an error.
  if (compute_expr(tree, &v, nullptr, 0))
    report_syntax(v >= 500 ? SMSG_FAIL_WARNING : SMSG_FAIL_ERROR, static_cast<long long>(v));
  else
    report_general(GMSG_NOT_CONSTANT);
  discard_expr(tree);
  check_eol(s);
}

void dir_title(char *s) {
  s = skip_blanks(s);
  if (*s == '"')
    s++;
  else
    report_general(GMSG_EXPECTED, '"');
  char *end = s;
  while (*end && *end != '"') end++;
  // The title is passed with its length because the text in the line has no terminator of its own.
  // A missing quote on either side is reported, but the title is set all the same.
  listing_set_title(s, int(end - s));
  if (*end == '"') {
    check_eol(end + 1);
  } else {
    report_general(GMSG_EXPECTED, '"');
    check_eol(end);
  }
}

// Accepted and ignored, operands included.
void dir_swbeg(char *) {}

}  // namespace

// Some names carry meaning for the line parser. While a block is skipped, any name that begins
// with "if" counts as opening a nested conditional, and "else" and "endif" are found by their
// text. A new directive that begins with "if" must therefore push a conditional when it runs.
constexpr directive_entry directive_table[] = {
    {"org", dir_org},
    {"section", dir_section},
    {"string", dir_string},
    {"byte", dir_byte},
    {"ascii", dir_byte},
    {"asciz", dir_string},
    {"short", dir_short},
    {"half", dir_short},
    {"word", dir_short},
    {"int", dir_long},
    {"long", dir_long},
    {"quad", dir_quad},
    {"2byte", dir_2byte},
    {"uahalf", dir_2byte},
    {"4byte", dir_4byte},
    {"uaword", dir_2byte},
    {"ualong", dir_4byte},
    {"8byte", dir_8byte},
    {"uaquad", dir_8byte},
    {"float", dir_float},
    {"single", dir_float},
    {"double", dir_double},
    {"text", dir_text},
    {"data", dir_data},
    {"bss", dir_bss},
    {"rodata", dir_rodata},
    {"sdata", dir_sdata},
    {"sdata2", dir_sdata2},
    {"sbss", dir_sbss},
    {"tocd", dir_tocd},
    {"equ", dir_equ},
    {"set", dir_equ},
    {"equiv", dir_equiv},
    {"global", dir_global},
    {"globl", dir_global},
    {"extern", dir_global},
    {"weak", dir_weak},
    {"local", dir_local},
    {"even", directive_even},
    {"align", dir_align},
    {"balign", dir_balign},
    {"balignw", dir_balignw},
    {"balignl", dir_balignl},
    {"p2align", dir_p2align},
    {"p2alignw", dir_p2alignw},
    {"p2alignl", dir_p2alignl},
    {"space", dir_space},
    {"skip", dir_space},
    {"zero", dir_space},
    {"comm", dir_comm},
    {"lcomm", dir_lcomm},
    {"size", dir_size},
    {"type", dir_type},
    {"file", dir_file},
    {"stabs", dir_stabs},
    {"stabn", dir_stabn},
    {"stabd", dir_stabd},
    {"incdir", directive_incdir},
    {"include", directive_include},
    {"incbin", dir_incbin},
    {"rept", dir_rept},
    {"irp", dir_irp},
    {"irpc", dir_irpc},
    {"endr", dir_endr},
    {"macro", dir_macro},
    {"endm", dir_endm},
    {"ifdef", dir_ifdef},
    {"ifndef", dir_ifndef},
    {"ifb", dir_ifb},
    {"ifnb", dir_ifnb},
    {"if", directive_if},
    {"ifeq", directive_ifeq},
    {"ifne", directive_if},
    {"ifgt", directive_ifgt},
    {"ifge", directive_ifge},
    {"iflt", directive_iflt},
    {"ifle", directive_ifle},
    {"else", directive_else},
    {"endif", directive_endif},
    {"abort", dir_abort},
    {"err", dir_err},
    {"fail", dir_fail},
    {"title", dir_title},
    {"ident", dir_ident},
    {"list", directive_list},
    {"nolist", directive_nolist},
    {"swbeg", dir_swbeg},
};
const int directive_count = int(sizeof directive_table / sizeof directive_table[0]);
// The arrays in directive_name_table are sized with the same 87, so adding a row means changing
// this number and both array sizes.
static_assert(sizeof directive_table / sizeof directive_table[0] == 87);

namespace {

// The directive names by the key of their (at most eight) characters in
// lower case, the first in the lowest byte, and their length: one probe,
// made at compile time, finds a name.
constexpr size_t DIRECTIVE_NAME_MAX = 8;
constexpr uint32_t DIRECTIVE_SLOTS = 256;  // a power of two, near three times the names

// The top eight bits of the product give a slot from 0 to 255. More than 256 slots would need a
// smaller shift, or the added ones would never be a starting point.
constexpr uint32_t directive_slot(uint64_t key, size_t len) {
  return uint32_t(((key + len) * 0x9e3779b97f4a7c15ull) >> 56) & (DIRECTIVE_SLOTS - 1);
}

struct directive_name_table {
  int16_t slots[DIRECTIVE_SLOTS];  // row, or -1
  uint64_t keys[87];
  uint8_t lens[87];
};

constexpr directive_name_table make_directive_names() {
  directive_name_table t{};
  for (int16_t &slot : t.slots) slot = -1;
  for (int i = 0; i < directive_count; i++) {
    const char *n = directive_table[i].name;
    size_t len = 0;
    uint64_t key = 0;
    // "org" becomes 0x67726f: 'o' is 0x6f in the lowest byte, then 'r' 0x72 and 'g' 0x67.
    for (; n[len]; len++) key |= uint64_t(static_cast<unsigned char>(n[len])) << (8 * len);
    t.keys[i] = key;
    t.lens[i] = uint8_t(len);
    // When the slot is taken, the next free one is used, wrapping at the end. directive_row must
    // step in the same way. If a name stood in the table twice, the earlier row would be found.
    uint32_t slot = directive_slot(key, len);
    while (t.slots[slot] >= 0) slot = (slot + 1) & (DIRECTIVE_SLOTS - 1);
    t.slots[slot] = int16_t(i);
  }
  return t;
}

constexpr directive_name_table directive_names = make_directive_names();

// Lookup folds only the name from the source, so an upper-case letter in the table could never
// match. A ninth character would not fit the 64-bit key.
constexpr bool names_fit_keys() {
  for (const directive_entry &d : directive_table) {
    size_t len = 0;
    for (; d.name[len]; len++)
      if (d.name[len] >= 'A' && d.name[len] <= 'Z') return false;  // kept in lower case
    if (len == 0 || len > DIRECTIVE_NAME_MAX) return false;
  }
  return true;
}
static_assert(names_fit_keys(), "directive names are of 1 to 8 lower-case characters");

}  // namespace

int directive_row(const char *name, size_t len) {
  // Checked before the key is built, since a longer name would shift beyond its 64 bits.
  if (len == 0 || len > DIRECTIVE_NAME_MAX) return -1;
  static constexpr struct fold_table {
    uint8_t folded[256];
    constexpr fold_table() : folded() {
      // Only the ASCII letters are folded: 'A' (65) becomes 'a' (97), and all other bytes stand
      // for themselves.
      for (int i = 0; i < 256; i++) folded[i] = uint8_t(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    }
  } fold;
  uint64_t key = 0;
  for (unsigned shift = 0; shift < 8 * len; shift += 8, name++)
    key |= uint64_t(fold.folded[static_cast<unsigned char>(*name)]) << shift;
  const directive_name_table &t = directive_names;
  // An empty slot proves that the name is absent. The loop must end, because 87 names leave 169 of
  // the 256 slots empty.
  for (uint32_t slot = directive_slot(key, len); t.slots[slot] >= 0;
       slot = (slot + 1) & (DIRECTIVE_SLOTS - 1)) {
    int row = t.slots[slot];
    if (t.keys[row] == key && t.lens[row] == len) return row;
  }
  return -1;
}
