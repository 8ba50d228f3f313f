// The oldstyle directives: the table from directive name (with the aliases
// of the dialects this syntax reads) to handler, the handlers and the
// keyword lists that end macro and repeat bodies. Each handler gets the
// statement after the directive name and the blanks behind it.
#include <cstring>

#include "condstack.h"
#include "oldstyle_syntax.h"
#include "ruvo.h"

// The end words of a list share one stored word, the shorter ones being
// its first letters.
const keyword_list macro_end_keywords[] = {{4, "endmacro"}, {6, "endmacro"}, {8, "endmacro"}, {0, nullptr}};
// The number is how many letters of the stored word count, and the row with the null word ends the
// list. A longer keyword here needs its exact length beside it.
const keyword_list repeat_start_keywords[] = {{4, "rept"}, {6, "repeat"}, {0, nullptr}};
// Lengths 4, 6 and 9 of the one stored word stand for endr, endrep and endrepeat, the same three
// names that directive_table sends to dir_endr. A new end word belongs in both places and in the
// dotted list.
const keyword_list repeat_end_keywords[] = {{4, "endrepeat"}, {6, "endrepeat"}, {9, "endrepeat"}, {0, nullptr}};

namespace {

// The lengths count the dot, so they are one more than in the plain list: 5, 7 and 9 give .endm,
// .endmac and .endmacro.
const keyword_list dotted_macro_end_keywords[] = {
    {5, ".endmacro"}, {7, ".endmacro"}, {9, ".endmacro"}, {0, nullptr}};
const keyword_list dotted_repeat_start_keywords[] = {{5, ".rept"}, {7, ".repeat"}, {0, nullptr}};
const keyword_list dotted_repeat_end_keywords[] = {
    {5, ".endrepeat"}, {7, ".endrepeat"}, {10, ".endrepeat"}, {0, nullptr}};

}  // namespace

// The choice is made at each call, so a macro or repeat body gets the list that matches
// dot_directives at the moment its opening directive runs.
const keyword_list *active_macro_end_keywords() {
  return dot_directives ? dotted_macro_end_keywords : macro_end_keywords;
}
const keyword_list *active_repeat_start_keywords() {
  return dot_directives ? dotted_repeat_start_keywords : repeat_start_keywords;
}
const keyword_list *active_repeat_end_keywords() {
  return dot_directives ? dotted_repeat_end_keywords : repeat_end_keywords;
}

namespace {

section *current_section() { return get_default_section(); }

// Every handler that emits an atom into the current section comes through here. When there is no
// section to be had, nothing is appended.
void append(atom *a) {
  if (section *sec = current_section()) append_atom(sec, a);
}

// Steps back over spaces and the characters from tab to carriage return, and never before start,
// so a blank-only text comes out empty. Nothing is written; only the returned end differs.
inline char *trim_end(char *start, char *end) {
  while (end > start && (end[-1] == ' ' || (end[-1] >= '\t' && end[-1] <= '\r'))) end--;
  return end;
}

// ------------------------------------------------- origins and sections

void dir_space(char *s);

}  // namespace

void directive_org(char *s) {
  // The second test matters when pc_symbol_char is 0: an empty statement would then match it, and
  // s + 1 would point past the terminator.
  if (*s == pc_symbol_char && *s) {
    char *p = skip_blanks(s + 1);
    // With '*' as pc_symbol_char, "*+16" reserves 16 bytes in the current section, fill operand
    // included, instead of opening a new one. Without the '+', s has not moved and the whole text
    // is read as an address expression.
    if (*p == '+') {
      dir_space(skip_blanks(p + 1));
      return;
    }
  }
  make_current_section(open_org_section(read_const_expr(&s)));
  check_eol(s);
}

namespace {

void dir_rorg(char *s) {
  begin_rorg(read_const_expr(&s));
  check_eol(s);
}

void dir_rend(char *s) {
  // The rest of the statement is checked only when finish_rorg reports success.
  if (finish_rorg()) check_eol(s);
}

void dir_roffs(char *s) { append(make_roffs_atom(read_expr_pc_label(&s))); }

void dir_section(char *s) {
  char *name = read_name(&s);
  if (!name) return;
  // strcmp gives 0 on a match, so the name .bss gets "aurw" and any other name "acrwx". An
  // attribute operand replaces either default.
  const char *attr = strcmp(name, ".bss") ? "acrwx" : "aurw";
  char *attr_copy = nullptr;
  s = skip_blanks(s);
  if (*s == ',') {
    s = skip_blanks(s + 1);
    if (*s == '"')
      s++;
    else
      report_syntax(OMSG_CHAR_EXPECTED, '"');
    // Without a closing quote the attributes run to the end of the statement, and s then stays on
    // the terminator rather than stepping over it.
    char *end = s;
    while (*end && *end != '"') end++;
    attr_copy = copy_string_n(s, size_t(end - s));
    attr = attr_copy;
    s = *end == '"' ? skip_blanks(end + 1) : end;
  }
  make_current_section(create_section(name, attr, 1));
  free_mem(attr_copy);
  free_mem(name);
  check_eol(s);
}

// ------------------------------------------------------------ alignment

void dir_align(char *s) {
  // The unsigned type folds the negative range into the upper one: -1 becomes the largest value
  // and is caught by the same comparisons as an exponent that is too big.
  taddr_unsigned n = taddr_unsigned(read_const_expr(&s));
  if (n > 63) report_syntax(OMSG_ALIGNMENT_TOO_BIG);
  // 2^n must fit the address width: beyond it there is no alignment to make.
  if (n >= taddr_unsigned(RUVO_TADDR_BITS)) {
    report_general(GMSG_ADDRESS_OVERFLOW);
    return;
  }
  // A space atom of zero elements takes no room itself; it is there to carry the alignment. The
  // operand is an exponent: 4 aligns to 16, 0 to 1.
  atom *a = make_space_atom(num_leaf(0), 1, nullptr);
  set_atom_align(a, taddr(taddr_unsigned(taddr_unsigned(1) << n)));
  append(a);
  check_eol(s);
}

// ----------------------------------------------------------------- data

// A data operand of the backend from the text at s up to end.
void data_operand(char *s, char *end, int bits, taddr offset) {
  // The operand passes to the datadef atom on success and is freed here when the parser rejects
  // the text. A non-zero offset is put into the expression tree as an addition, since the value
  // need not be known yet.
  operand *op = make_operand();
  if (parse_operand(s, int(end - s), op, DATA_OPERAND_TYPE) > 0) {
    if (offset) op->value = new_expr_node(EXPR_ADD, num_leaf(offset), op->value);
    append(make_datadef_atom(size_t(bits), op));
  } else {
    free_mem(op);
    report_syntax(OMSG_INVALID_DATA_OPERAND);
  }
}

void data_items(char *s, int bits, taddr offset) {
  // An empty operand list is accepted and emits nothing.
  if (at_statement_end(*s)) return;
  for (;;) {
    bool done = false;
    // Only 8-bit items turn quoted text into raw bytes; in wider items a quoted text goes to the
    // operand parser. The scan works on the copy p, so s still stands at the opening quote when no
    // block comes back.
    if (bits == 8 && (*s == '"' || *s == '\'')) {
      // A one-character text stays an operand: a character constant.
      char *p = s;
      if (data_block *db = quoted_to_data(&p, *s, 8)) {
        // The offset is added to each byte modulo 256: an offset of 128 turns "AB" from 0x41, 0x42
        // into 0xC1, 0xC2.
        if (offset)
          for (size_t i = 0; i < db->size; i++) db->data[i] = uint8_t(db->data[i] + uint8_t(offset));
        append(make_data_atom(db, 1));
        s = p;
        done = true;
      }
    }
    if (!done) {
      // The operand parser gets the text without its trailing blanks, while the scan goes on from
      // the untrimmed end, where the comma or the terminator stands.
      char *end = find_operand_end(s);
      data_operand(s, trim_end(s, end), bits, offset);
      s = end;
    }
    s = skip_blanks(s);
    if (*s == ',') {
      s = skip_blanks(s + 1);
      continue;
    }
    if (at_statement_end(*s))
      check_eol(s);
    else
      report_syntax(OMSG_COMMA_EXPECTED);
    return;
  }
}

void dir_byte(char *s) { data_items(s, 8, 0); }
void dir_word(char *s) { data_items(s, 16, 0); }
void dir_defp(char *s) { data_items(s, 24, 0); }
void dir_long(char *s) { data_items(s, 32, 0); }

void dir_abyte(char *s) {
  // The first operand is the offset for all items after the comma, whether quoted text or
  // expressions.
  taddr offset = read_const_expr(&s);
  s = skip_blanks(s);
  if (*s != ',') {
    report_syntax(OMSG_COMMA_EXPECTED);
    return;
  }
  data_items(skip_blanks(s + 1), 8, offset);
}

void dir_asciiz(char *s) {
  data_items(s, 8, 0);
  // One byte of space follows the whole list, not each item: two strings separated by a comma
  // share it. It is appended for an empty list too.
  append(make_space_atom(num_leaf(1), 1, nullptr));
}

void dir_text(char *s) {
  // Whatever character comes first is the delimiter, so /text/ works like "text". A semicolon
  // cannot be one, as it starts a comment.
  char delim = *s;
  if (!delim || delim == ';') return;
  char *p = s;
  if (data_block *db = quoted_to_data(&p, delim, 8)) {
    append(make_data_atom(db, 1));
    check_eol(p);
    return;
  }
  // One character between the delimiters: a character constant, which the
  // expression reader takes with quotes only.
  char *end;
  // Both branches must set end, which the check_eol below continues from. A quoted character goes
  // through data_operand and so becomes an expression; with another delimiter, as in /A/, its byte
  // is stored directly in a block of size 1.
  if (delim == '"' || delim == '\'') {
    end = find_operand_end(s);
    data_operand(s, trim_end(s, end), 8, 0);
  } else {
    end = check_quoted(s, delim, nullptr);
    data_block *one = new_data_block();
    one->size = 1;
    one->data = static_cast<uint8_t *>(alloc_mem(1));
    copy_quoted(one->data, s, delim, 8);
    append(make_data_atom(one, 1));
  }
  check_eol(end);
}

// ---------------------------------------------------------------- space

void space_of(char *s, size_t element_size) {
  // The count is an expression that is stored in the atom, not evaluated here. An element size of
  // 2 makes "dsw 4" take 8 bytes; fill stays null when no second operand is given.
  expr *count = read_expr_pc_label(&s);
  expr *fill = nullptr;
  s = skip_blanks(s);
  if (*s == ',') {
    s = skip_blanks(s + 1);
    fill = read_expr_pc_label(&s);
  }
  append(make_space_atom(count, element_size, fill));
  check_eol(s);
}

void dir_space(char *s) { space_of(s, 1); }
void dir_space_words(char *s) { space_of(s, 2); }

// Takes no operand, unlike byte: it reserves a single byte, and check_eol sees whatever follows.
// dir_wrd does the same with one two-byte element.
void dir_byt(char *s) {
  append(make_space_atom(num_leaf(1), 1, nullptr));
  check_eol(s);
}

void dir_wrd(char *s) {
  append(make_space_atom(num_leaf(1), 2, nullptr));
  check_eol(s);
}

// ------------------------------------------------- symbols and binding

void dir_defc(char *s) {
  s = skip_blanks(s);
  char *name = read_ident(&s);
  if (!name) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return;
  }
  s = skip_blanks(s);
  if (*s == '=') {
    s = skip_blanks(s + 1);
    set_expr_symbol(name, read_expr_pc_label(&s));
  }
  free_mem(name);
}

void bind(char *s, uint32_t binding) {
  for (;;) {
    char *name = read_ident(&s);
    if (!name) return;
    bind_symbol(import_symbol(name), binding);
    free_mem(name);
    s = skip_blanks(s);
    if (*s != ',') break;
    s = skip_blanks(s + 1);
  }
  check_eol(s);
}

// Import and export names share this handler: xref and extern bind a symbol exactly as xdef and
// global do.
void dir_global(char *s) { bind(s, EXPORT); }
void dir_local(char *s) { bind(s, LOCAL); }
void dir_weak(char *s) { bind(s, WEAK); }

// --------------------------------------------------------- conditionals

void dir_ifdef(char *s) { condstack_if_defined(s, 1, OMSG_IDENTIFIER_EXPECTED); }
void dir_ifndef(char *s) { condstack_if_defined(s, 0, OMSG_IDENTIFIER_EXPECTED); }

void cond_used(char *s, int want_used) {
  char *name = read_ident(&s);
  if (!name) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return;
  }
  symbol *sym = lookup_symbol(name);
  // Only a symbol of type SYM_IMP counts as used. A name without a symbol leaves used at 0, so
  // ifused pushes false and ifnused true; a symbol of another type is reported and also counts as
  // not used.
  int used = 0;
  if (sym && sym->type == SYM_IMP)
    used = 1;
  else if (sym)
    report_syntax(OMSG_LABEL_ALREADY_DEFINED, name);
  free_mem(name);
  condstack_push(used == want_used);
  check_eol(s);
}

void dir_ifused(char *s) { cond_used(s, 1); }
void dir_ifnused(char *s) { cond_used(s, 0); }

// -------------------------------------------------------------- sources

void dir_incbin(char *s) {
  char *name = read_name(&s);
  if (!name) return;
  // Operands left out reach include_raw_file as 0. A length can be given only after an offset.
  taddr offset = 0, length = 0;
  s = skip_blanks(s);
  if (*s == ',') {
    s = skip_blanks(s + 1);
    offset = read_const_expr(&s);
    s = skip_blanks(s);
    if (*s == ',') {
      s = skip_blanks(s + 1);
      length = read_const_expr(&s);
    }
  }
  check_eol(s);
  include_raw_file(name, offset, length);
  free_mem(name);
}

// ------------------------------------------- repeat blocks and macros

void dir_rept(char *s) {
  taddr count = read_const_expr(&s);
  check_eol(s);
  // In the 16-bit builds a count is unsigned: -1 repeats 65535 times.
  int passes = sizeof(taddr) == 2 ? int(taddr_unsigned(count)) : int(count);
  begin_repeat(REPEAT_COUNT, passes, nullptr, nullptr, active_repeat_start_keywords(),
               active_repeat_end_keywords());
}

// The end words of an open block are found through the keyword list given to begin_repeat; this
// handler reports one that turns up as a directive of its own. dir_endm is its counterpart for
// macros.
void dir_endr(char *) { report_syntax(OMSG_UNEXPECTED_WITHOUT, "endrepeat", "repeat"); }

void dir_macro(char *s) {
  char *name = read_ident(&s);
  if (!name) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return;
  }
  s = skip_blanks(s);
  // Null means no parameter list. Otherwise it points into the statement just behind the comma,
  // blanks included, and is not a copy to be freed.
  char *params = nullptr;
  if (*s == ',')
    params = s + 1;
  else
    check_eol(s);
  define_macro(name, active_macro_end_keywords(), params);
  free_mem(name);
}

void dir_endm(char *) { report_syntax(OMSG_UNEXPECTED_WITHOUT, "endmacro", "macro"); }

// ----------------------------------------------------------- structures

void dir_struct(char *s) {
  char *name = read_ident(&s);
  if (!name) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return;
  }
  check_eol(skip_blanks(s));
  if (open_structure(name)) open_structure_section->flags |= SEC_LOCAL_LABELS;
  free_mem(name);
}

void dir_endstruct(char *s) {
  // Taken before close_structure runs, because the section is still needed afterwards to receive
  // its closing label.
  section *structure = open_structure_section;
  section *prev = nullptr;
  if (close_structure(&prev)) {
    // The flag set by dir_struct goes before the label is made, so the structure's name is not
    // entered while the section is still marked for local labels. The label stands behind the last
    // member, and only then does the previous section become current again.
    structure->flags &= ~SEC_LOCAL_LABELS;
    symbol *sym = set_label_symbol(structure, structure->name);
    append_atom(structure, make_label_atom(sym));
    make_current_section(prev);
  }
  check_eol(s);
}

// -------------------------------------------------------------- control

void dir_assert(char *s) {
  s = skip_blanks(s);
  char *start = s;
  expr *tree = read_expr(&s);
  char *stop = s;
  while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) stop--;
  // The expression's source text is copied by ending the statement at stop for a moment. The
  // character must be put back before parsing goes on, as it may be the very comma that introduces
  // the message: in "a<b,msg" the cut falls on it.
  char saved = *stop;
  *stop = '\0';
  char *text = copy_string(start);
  *stop = saved;
  s = skip_blanks(s);
  char *message = nullptr;
  if (*s == ',') {
    s = skip_blanks(s + 1);
    message = read_name(&s);
  }
  append(make_assert_atom(tree, text, message));
  free_mem(text);
  free_mem(message);
}

// An assertion without an expression or its text; the rest of the statement serves as the message.
void dir_fail(char *s) { append(make_assert_atom(nullptr, nullptr, s)); }

void dir_end(char *s) {
  end_directive_seen = 1;
  check_eol(s);
}

// The operand is neither read nor checked, so any text may follow these names.
void dir_ignored(char *) {}

}  // namespace

// Names carry no dot, also for use under -dotdir. find_directive answers with a row number of this
// table, and aliases are simply further rows with the same handler.
const directive_entry directive_table[] = {
    {"org", directive_org},
    {"rorg", dir_rorg},
    {"rend", dir_rend},
    {"phase", dir_rorg},
    {"dephase", dir_rend},
    {"roffs", dir_roffs},
    {"align", dir_align},
    {"even", directive_even},
    {"byte", dir_byte},
    {"db", dir_byte},
    {"dfb", dir_byte},
    {"defb", dir_byte},
    {"asc", dir_byte},
    {"data", dir_byte},
    {"defm", dir_text},
    {"text", dir_text},
    {"wor", dir_word},
    {"word", dir_word},
    {"addr", dir_word},
    {"dw", dir_word},
    {"dfw", dir_word},
    {"defw", dir_word},
    {"dd", dir_long},
    {"abyte", dir_abyte},
    {"ds", dir_space},
    {"dsb", dir_space},
    {"fill", dir_space},
    {"reserve", dir_space},
    {"spc", dir_space},
    {"dsw", dir_space_words},
    {"blk", dir_space},
    {"blkw", dir_space_words},
    {"dc", dir_space},
    {"byt", dir_byt},
    {"wrd", dir_wrd},
    {"assert", dir_assert},
    {"ifdef", dir_ifdef},
    {"ifndef", dir_ifndef},
    {"ifd", dir_ifdef},
    {"ifnd", dir_ifndef},
    {"ifeq", directive_ifeq},
    {"ifne", directive_if},
    {"ifgt", directive_ifgt},
    {"ifge", directive_ifge},
    {"iflt", directive_iflt},
    {"ifle", directive_ifle},
    {"ifused", dir_ifused},
    {"ifnused", dir_ifnused},
    {"if", directive_if},
    {"else", directive_else},
    {"el", directive_else},
    {"endif", directive_endif},
    {"incbin", dir_incbin},
    {"mdat", dir_incbin},
    {"incdir", directive_incdir},
    {"include", directive_include},
    {"rept", dir_rept},
    {"repeat", dir_rept},
    {"endr", dir_endr},
    {"endrep", dir_endr},
    {"endrepeat", dir_endr},
    {"mac", dir_macro},
    {"macro", dir_macro},
    {"endm", dir_endm},
    {"endmac", dir_endm},
    {"endmacro", dir_endm},
    {"end", dir_end},
    {"fail", dir_fail},
    {"section", dir_section},
    {"binary", dir_incbin},
    {"defs", dir_space},
    {"defp", dir_defp},
    {"defl", dir_long},
    {"defc", dir_defc},
    {"xdef", dir_global},
    {"xref", dir_global},
    {"lib", dir_global},
    {"xlib", dir_global},
    {"global", dir_global},
    {"extern", dir_global},
    {"local", dir_local},
    {"weak", dir_weak},
    {"ascii", dir_asciiz},
    {"asciiz", dir_asciiz},
    {"string", dir_asciiz},
    {"list", directive_list},
    {"nolist", directive_nolist},
    {"struct", dir_struct},
    {"structure", dir_struct},
    {"endstruct", dir_endstruct},
    {"endstructure", dir_endstruct},
    {"rmb", dir_space},
    {"fcc", dir_text},
    {"fcb", dir_byte},
    {"fdb", dir_word},
    {"bsz", dir_space},
    {"zmb", dir_space},
    {"nam", dir_ignored},
    {"subttl", dir_ignored},
    {"page", dir_ignored},
    {"space", dir_ignored},
};
const int directive_count = int(sizeof directive_table / sizeof directive_table[0]);
// Adding or removing a row stops the build until this number is changed with it.
static_assert(sizeof directive_table / sizeof directive_table[0] == 101);
