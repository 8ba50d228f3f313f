// Macros, repeat blocks and structures of the parse module, and its set-up.
// Bodies are collected by the line reader; expansions are sources over the
// body text where it was defined.
#include <cstring>

#include "ruvo.h"
#include "parse_internal.h"

// Defines and expands macros, replays repeat bodies and keeps the table of structures.
// define_macro and begin_repeat only arm the shared block state; the line reader then looks for
// the end keyword, and enters the macro in macro_hash or calls run_repeat. An expansion is a new
// source over the body text, with its arguments bound in param and param_len, that becomes
// current_source until the reader has used up its passes. Only one body can be collected at a
// time, and setup_parse must have created both tables before the first definition.
hash_table *macro_hash;
macro *macro_list;
macro *defining_macro;
int nocase_macros;
int repeat_kind = REPEAT_NONE;
int repeat_count = -1;
char *repeat_var_name;
char *repeat_values;
hash_table *structure_hash;
section *open_structure_section;
section *structure_prev_section;

namespace {

// Most sources define no macro and no structure: the tables start with one
// page of buckets between them and double as they fill, where 32 KiB of
// buckets were cleared at the start of every run.
constexpr size_t macro_hash_first_size = 256;
constexpr size_t structure_hash_first_size = 256;
constexpr size_t max_repeat_name = 1023;

// The open structure's name as written (its section may be unnamed).
char *open_structure_name;

#if HAVE_PARAM_QUALIFIERS
char *skip_to_comment(char *s) {
  while (*s && *s != line_comment_char) s++;
  return s;
}
#endif

// A mnemonic of that name that the selected processor has.
bool names_mnemonic(const char *name) {
  hash_data d;
  if (!mnemonic_hash || !hash_lookup_nocase(mnemonic_hash, name, &d)) return false;
#if HAVE_MNEMONIC_AVAILABLE
  // d.idx is where the entries of this name start and they are taken to be adjacent, so the scan
  // ends at the first other name. One available entry is enough.
  for (size_t i = d.idx; i < mnemonic_count && !compare_nocase(mnemonic_table[i].name, name); i++)
    if (mnemonic_available(int(i))) return true;
  return false;
#else
  return true;
#endif
}

// Fills argnames and defaults in step: entry i of one belongs to entry i of the other. The count
// goes from -1 to 0 first, so that an empty parameter text differs from none at all.
void read_macro_params(macro *m, char *s) {
  m->num_argnames = 0;
  s = skip_blanks(s);
  if (!*s || *s == line_comment_char) return;
  for (;;) {
#if HAVE_PARAM_QUALIFIERS
    char *e = skip_ident(s);
    // Nothing may follow a rest-of-line parameter, since it takes all the text that is left in a
    // call.
    if (!e || m->vararg >= 0) {
      report_general(GMSG_ILLEGAL_MACRO_ARG);
      return;
    }
    macro_arg *name = append_macro_arg(&m->argnames, s, e);
    int n = m->num_argnames++;
    s = skip_blanks(e);
    if (char *r = read_param_qualifier(m, n, name->text(), s))
      s = skip_blanks(r);
    else
      append_macro_arg(&m->defaults, s, s);
    // The comma is optional here, so "a b" declares two parameters just as "a,b" does.
    if (*s == ',') s = skip_blanks(s + 1);
    if (!*s || *s == line_comment_char) return;
#else
    char *e = skip_param_name(s);
    if (!e) {
      report_general(GMSG_ILLEGAL_MACRO_ARG);
      return;
    }
    // A leading backslash is not part of the stored name: "\x" is kept as "x".
    append_macro_arg(&m->argnames, *s == '\\' ? s + 1 : s, e);
    m->num_argnames++;
    // Equal but non-null pointers store an empty default; a null start would mark the parameter as
    // required.
    append_macro_arg(&m->defaults, e, e);
    s = skip_blanks(e);
    if (*s != ',') return;
    s = skip_blanks(s + 1);
#endif
  }
}

// repeat_var_name is dropped without being freed, because the repeat's source has taken it over by
// then. repeat_values is freed, as its entries were copied into the source's own list.
void reset_repeat_state() {
  repeat_kind = REPEAT_NONE;
  repeat_count = -1;
  repeat_var_name = nullptr;
  free_mem(repeat_values);
  repeat_values = nullptr;
  block_body_start = nullptr;
  block_origin_source = nullptr;
  block_origin_line = 0;
}

// The values of an irp or irpc list; none gives one pass with an empty value.
int read_repeat_values(source *rs) {
  int passes = 0;
  char *s = repeat_values ? skip_blanks(repeat_values) : nullptr;
  if (s && repeat_kind == REPEAT_IRPC) {
    for (; *s && *s != line_comment_char; s++) {
      if (*s == ',' || *s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' ||
          *s == '\v')
        continue;
      // Each character is a value of its own, separators left out: "ab,c" gives three passes.
      append_macro_arg(&rs->irpvals, s, s + 1);
      passes++;
    }
  } else if (s) {
    while (char *v = read_name(&s)) {
      append_macro_arg(&rs->irpvals, v, v + strlen(v));
      free_mem(v);
      passes++;
      s = skip_blanks(s);
      if (*s == ',') s = skip_blanks(s + 1);
    }
  }
  // At the end of a body the line reader takes a repeat of 0 or less for the end of all input, so
  // at least one pass has to be returned.
  if (passes == 0) {
    append_macro_arg(&rs->irpvals, "", "");
    passes = 1;
  }
  return passes;
}

}  // namespace

int setup_parse() {
  macro_hash = create_hash_table(macro_hash_first_size);
  allow_hash_growth(macro_hash);
  structure_hash = create_hash_table(structure_hash_first_size);
  allow_hash_growth(structure_hash);
  return 1;
}

macro_arg *append_macro_arg(macro_arg **list, const char *start, const char *end) {
  size_t len = start ? size_t(end - start) : 0;
  // Record, text and NUL share one block, so a single free_mem releases an entry.
  macro_arg *a = static_cast<macro_arg *>(alloc_mem(sizeof(macro_arg) + len + 1));
  a->next = nullptr;
  a->len = start ? int(len) : MACRO_ARG_NO_TEXT;
  if (len) memcpy(a->text(), start, len);
  a->text()[len] = '\0';
  while (*list) list = &(*list)->next;
  *list = a;
  return a;
}

macro *define_macro(const char *name, const keyword_list *end_keywords, char *params) {
  // The reader has a single set of block state; starting a second body here would overwrite the
  // first.
  if (defining_macro || block_end_keywords || !current_source) internal_error(__LINE__, "parse");
  if (current_source->defsrc) report_general(GMSG_MACRO_IN_MACRO, current_source->name);
  macro *m = static_cast<macro *>(alloc_zeroed(sizeof(macro)));
  m->name = copy_string(name);
  if (nocase_macros) lower_string(m->name);
  m->num_argnames = -1;
  m->vararg = -1;
  m->defsrc = current_source;
  m->defline = current_source->line;
  hash_data d;
  // On a name conflict text stays null, yet the body is still collected, so that its lines are
  // skipped and not read as statements; the reader then leaves the macro out of the hash.
  // Otherwise text points at the line after the directive, in the defining source's own text,
  // without a copy.
  if (names_mnemonic(m->name))
    report_general(GMSG_MACRO_IS_MNEMONIC);
  else if (directive_hash && hash_lookup_nocase(directive_hash, m->name, &d))
    report_general(GMSG_MACRO_IS_DIRECTIVE);
  else
    m->text = current_source->srcptr;
  defining_macro = m;
  block_end_keywords = end_keywords;
  block_end_min_len = keyword_list_min_len(end_keywords);
  // Without nest keywords a macro body ends at the first end keyword.
  block_nest_keywords = nullptr;
  block_source = current_source;
  repeat_kind = REPEAT_NONE;
  repeat_count = -1;
  block_body_start = nullptr;
  if (params) read_macro_params(m, params);
  return m;
}

// Lengths (63 for any longer) and first bytes, in both cases, of every macro
// name defined so far: most statements call no macro, and most of those are
// told so without a hash lookup. Purged names stay: the hash then answers.
static uint64_t macro_name_lengths;
static uint64_t macro_first_bytes[4];

// Capping at 63 keeps the shift within 64 bits; names of 63 and 100 characters share bit 63.
static unsigned length_bit(size_t len) { return unsigned(len < 63 ? len : 63); }

// The four words form a set of 256 bits: 'm' is 109, so it sets bit 45 of word 1.
static void note_first_byte(unsigned char c) { macro_first_bytes[c >> 6] |= uint64_t(1) << (c & 63); }

// Must be called for each name entered into macro_hash, or lookup_macro refuses that name. Both
// cases of a letter are noted because a lookup may ignore case; this can cost a needless hash
// lookup but never hides a macro.
void note_macro_name(const char *name) {
  size_t len = strlen(name);
  macro_name_lengths |= uint64_t(1) << length_bit(len);
  if (!len) return;
  auto c = static_cast<unsigned char>(name[0]);
  note_first_byte(c);
  if (c >= 'a' && c <= 'z') note_first_byte(static_cast<unsigned char>(c - 'a' + 'A'));
  if (c >= 'A' && c <= 'Z') note_first_byte(static_cast<unsigned char>(c - 'A' + 'a'));
}

// False is final; true only means that the hash has to be asked.
static inline bool may_name_macro(const char *name, int len) {
  if (!macro_hash || len < 0) return false;
  if (!((macro_name_lengths >> length_bit(size_t(len))) & 1)) return false;
  if (len > 0) {
    auto c = static_cast<unsigned char>(name[0]);
    if (!((macro_first_bytes[c >> 6] >> (c & 63)) & 1)) return false;
  }
  return true;
}

macro *lookup_macro(const char *name, int len) {
  if (!may_name_macro(name, len)) return nullptr;
  hash_data d;
  int found = nocase_macros ? hash_lookup_len_nocase(macro_hash, name, size_t(len), &d)
                            : hash_lookup_len(macro_hash, name, size_t(len), &d);
  return found ? static_cast<macro *>(d.ptr) : nullptr;
}

namespace {

// The lookup and the expansion proper, kept out of call_macro: every
// statement asks whether its word is a macro, and the cheap test of lengths
// and first bytes almost always says no, which then needs none of this frame.
[[gnu::noinline]] int enter_macro(const char *name, int len, char **quals, int *qual_lens,
                                  int num_quals, char *args) {
  macro *m = lookup_macro(name, len);
  if (!m) return 0;
  if (m->recursions >= max_macro_recursions) report_general(GMSG_MAX_MACRO_RECURSIONS, max_macro_recursions);
  // Taken back by the line reader when the expansion's last pass ends, which also holds after
  // exit_macro.
  m->recursions++;
  source *src = create_source(m->name, nullptr, m->text, m->size);
  src->defsrc = m->defsrc;
  src->defline = m->defline;
  src->argnames = m->argnames;
#if HAVE_PARAM_QUALIFIERS
  char *q[MAX_QUALIFIERS > 0 ? MAX_QUALIFIERS : 1] = {};
  int ql[MAX_QUALIFIERS > 0 ? MAX_QUALIFIERS : 1] = {};
  if (num_quals > 0 && quals && qual_lens) {
    q[0] = quals[0];
    ql[0] = qual_lens[0];
  }
  int given = num_quals > 0 ? 1 : 0;
#if HAVE_PARSE_INSTRUCTION
  int defaults = fill_default_qualifiers(q, ql);
  // given ends up as 0 or 1: three defaults and no qualifier in the call still give 1, as a source
  // stores a single qualifier.
  if (defaults > given) given = defaults > 1 ? 1 : defaults;
#endif
  src->num_quals = given;
  src->qual = q[0];
  src->qual_len = q[0] ? ql[0] : 0;
#else
  (void)quals;
  (void)qual_lens;
  (void)num_quals;
#endif

  macro_arg *def = m->defaults;
  // Every parameter slot is seeded before the call's arguments are read: with the default, with
  // null for a required parameter, or with empty text past the declared ones. A null that survives
  // the argument loop marks a missing argument.
  for (int i = 0; i < max_macro_args; i++) {
    if (def) {
      src->param[i] = def->len == MACRO_ARG_NO_TEXT ? nullptr : def->text();
      src->param_len[i] = def->len == MACRO_ARG_NO_TEXT ? 0 : def->len;
      def = def->next;
    } else {
      src->param[i] = source_empty_text();
      src->param_len[i] = 0;
    }
  }

  // Counts the positional arguments; -1 means that keyword arguments have started.
  int n = 0;
  char *s = skip_blanks(args ? args : source_empty_text());
  while (*s && *s != line_comment_char) {
    if (n >= max_macro_args) {
      report_general(GMSG_MAX_MACRO_ARGS, max_macro_args);
      break;
    }
#if HAVE_PARAM_QUALIFIERS
    // n is -1 once keyword arguments started, which must not be mistaken
    // for a macro without a rest-of-line parameter (also -1).
    if (n >= 0 && n == m->vararg) {
      // The rest of the line is one argument, with its commas and any blanks before the comment.
      char *e = skip_to_comment(s);
      src->param[n] = s;
      src->param_len[n] = int(e - s);
      n = m->vararg + 1;
      break;
    }
#endif
    text_span arg = {0, s}, keyword = {0, nullptr};
    char *next = scan_macro_argument(m, s, &arg, &keyword);
    if (!next) break;
    if (keyword.len > 0) {
      if (n > 0) {
        report_general(GMSG_MIXED_ARGUMENTS);
      } else {
        int idx = macro_keyword_index(src, keyword.text, keyword.len);
        if (idx < 0 || idx >= max_macro_args) {
          report_general(GMSG_UNDEFINED_MACRO_ARG);
        } else if (arg.len) {
          // "b=" with nothing after it keeps b's default, as an empty
          // positional argument does.
          src->param[idx] = arg.text;
          src->param_len[idx] = arg.len;
        }
      }
      // From here on a positional argument is an error, so "a=1,2" is reported as mixed.
      n = -1;
    } else if (n == -1) {
      report_general(GMSG_MIXED_ARGUMENTS);
    } else {
      // An empty argument ("m ,3") keeps the parameter's default.
      if (arg.len) {
        // The slot takes the pointer and not a copy, so the argument's text must stay unchanged
        // while the expansion is read.
        src->param[n] = arg.text;
        src->param_len[n] = arg.len;
      }
      n++;
    }
    char *after = skip_blanks(next);
    if (*after == ',') {
      // A trailing comma adds no argument: after "1," the loop ends with n at 1.
      after = skip_blanks(after + 1);
    } else if (after == s) {
      // Nothing was read and no separator follows (a stray ')').
      report_general(GMSG_ILLEGAL_MACRO_ARG);
      break;
    }
    s = after;
  }
  // Parameters the call left out still expand to their defaults.
  int declared = m->num_argnames < 0 ? 0 : m->num_argnames;
  // fetch_macro_param yields nothing for an index at or above num_params. With three parameters
  // declared and one argument given, n is therefore raised to 3, so that the other two defaults
  // are reached. Arguments beyond the declared ones keep their higher count.
  if (n == -1 || n < declared) {
    n = declared;
    if (n > max_macro_args) {
      report_general(GMSG_MAX_MACRO_ARGS, max_macro_args);
      n = max_macro_args;
    }
  }
  // Marks the source as a macro expansion for exit_macro and for the reader's recursion count.
  src->macro = m;
  src->num_params = n;
  for (int i = 0; i < max_macro_args; i++) {
    if (!src->param[i]) {
      src->param[i] = source_empty_text();
      src->param_len[i] = 0;
      report_general(GMSG_MISSING_MACRO_ARG, i + 1);
    }
  }
#if HAVE_MACRO_CALL_HOOK
  macro_call_hook(src);
#endif
  // The next line read comes from the expansion; the calling source is its parent and resumes
  // afterwards.
  current_source = src;
  return 1;
}

}  // namespace

int call_macro(const char *name, int len, char **quals, int *qual_lens, int num_quals,
               char *args) {
  if (!may_name_macro(name, len)) return 0;
  return enter_macro(name, len, quals, qual_lens, num_quals, args);
}

// Names are compared with case, and a parameter wins over a repeat variable of the same name. A
// match with the repeat variable also binds the extra slot, so this call has to come before
// fetch_macro_param is given REPEAT_VAR_INDEX.
int macro_keyword_index(source *src, const char *name, int len) {
  int i = 0;
  for (macro_arg *a = src->argnames; a && i < max_macro_args; a = a->next, i++)
    if (a->len == len && memcmp(a->text(), name, size_t(len)) == 0) return i;
  if (src->irpname && strlen(src->irpname) == size_t(len) &&
      memcmp(src->irpname, name, size_t(len)) == 0) {
    // The reader drops the first entry after each pass, so the head of the list is the current
    // pass's value.
    if (macro_arg *v = src->irpvals) {
      src->param[max_macro_args] = v->text();
      src->param_len[max_macro_args] = v->len;
    } else {
      src->param[max_macro_args] = source_empty_text();
      src->param_len[max_macro_args] = 0;
    }
    return REPEAT_VAR_INDEX;
  }
  return -1;
}

int fetch_macro_param(source *src, int index, char *buf, size_t room) {
  if (index < 0) internal_error(__LINE__, "parse");
  int slot;
  // The repeat variable has the slot behind the last parameter. Sources without parameters have
  // num_params at -1, which turns every other index away.
  if (index == REPEAT_VAR_INDEX)
    slot = max_macro_args;
  else if (index < src->num_params && index < max_macro_args)
    slot = index;
  else
    return 0;
  int len = src->param_len[slot];
  if (size_t(len) > room) return -1;
  if (len) memcpy(buf, src->param[slot], size_t(len));
  return len;
}

int exit_macro() {
  if (current_source && current_source->macro) {
    // The source is only moved to its end; the next call of next_line removes it and returns to
    // the parent.
    stop_source(current_source);
    return 0;
  }
  report_general(GMSG_NO_MACRO_TO_EXIT);
  return -1;
}

int delete_macro(const char *name) {
  if (macro *m = lookup_macro(name, int(strlen(name)))) {
    // Only the hash entry goes. The record and its body remain, so expansions still being read are
    // not disturbed.
    hash_remove(macro_hash, m->name, nocase_macros || ignore_case);
    return 1;
  }
  report_general(GMSG_NO_SUCH_MACRO, name);
  return 0;
}

int fetch_macro_qual(source *src, int index, char *buf, size_t room) {
#if HAVE_PARAM_QUALIFIERS
  if (index != 0 || index >= src->num_quals || !src->qual) return 0;
  if (size_t(src->qual_len) > room) return -1;
  memcpy(buf, src->qual, size_t(src->qual_len));
  return src->qual_len;
#else
  (void)src;
  (void)index;
  (void)buf;
  (void)room;
  return 0;
#endif
}

void begin_repeat(int kind, int count, char *var_name, char *values,
                  const keyword_list *nest_keywords, const keyword_list *end_keywords) {
  if (defining_macro || !current_source || block_end_keywords) internal_error(__LINE__, "parse");
  if (kind != REPEAT_COUNT && kind != REPEAT_IRP && kind != REPEAT_IRPC)
    internal_error(__LINE__, "parse");
  block_end_keywords = end_keywords;
  block_end_min_len = keyword_list_min_len(end_keywords);
  block_nest_keywords = nest_keywords;
  block_source = current_source;
  repeat_kind = kind;
  repeat_count = kind == REPEAT_COUNT ? count : 0;
  repeat_var_name = var_name;
  repeat_values = values;
  block_body_start = current_source->srcptr;
  if (current_source->defsrc) {
    block_origin_source = current_source->defsrc;
    block_origin_line = current_source->line + current_source->defline;
  } else {
    block_origin_source = current_source;
    block_origin_line = current_source->line;
  }
}

void run_repeat(char *end) {
  // The reader clears the end keywords itself but leaves these.
  block_nest_keywords = nullptr;
  source *cur = current_source;
  if (!cur || !block_body_start || end < block_body_start) internal_error(__LINE__, "parse");
  // A count of 0 or less repeats nothing.
  if (repeat_kind == REPEAT_COUNT && repeat_count <= 0) {
    // No source takes the name over in this case, and reset_repeat_state would only drop the
    // pointer.
    free_mem(repeat_var_name);
    reset_repeat_state();
    return;
  }
  char name[max_repeat_name + 1];
  char num[16];
  int numlen = snprintf(num, sizeof num, "%d", cur->line);
  size_t fixed = strlen("REPEAT::line ") + size_t(numlen);
  size_t room = max_repeat_name - fixed;
  snprintf(name, sizeof name, "REPEAT:%.*s:line %s", int(room), cur->name, num);
  source *rs = create_source(name, nullptr, block_body_start, int(end - block_body_start));
  rs->irpname = repeat_var_name;
  rs->defsrc = block_origin_source;
  rs->defline = block_origin_line;
#if HAVE_REPEAT_COUNTER
  rs->reptcnt = 0;
  set_internal_symbol("__RPTCNT", 0);
#endif
  if (repeat_kind == REPEAT_COUNT)
    rs->repeat = repeat_count;
  else
    rs->repeat = read_repeat_values(rs);
  // A repeat inside a macro can still use the macro's parameters. Only pointers are copied; the
  // argument text is shared with the enclosing source.
  if (cur->num_params >= 0) {
    rs->num_params = cur->num_params;
    for (int i = 0; i < cur->num_params && i < max_macro_args; i++) {
      rs->param[i] = cur->param[i];
      rs->param_len[i] = cur->param_len[i];
    }
#if HAVE_PARAM_QUALIFIERS
    rs->num_quals = cur->num_quals;
    rs->qual = cur->qual;
    rs->qual_len = cur->qual_len;
#endif
    rs->argnames = cur->argnames;
  }
  // Has to wait until the source holds the variable's name and the values have been read, since
  // both come from this state.
  reset_repeat_state();
  current_source = rs;
}

int open_structure(const char *name) {
  if (open_structure_section) {
    report_general(GMSG_NESTED_STRUCT);
    return 0;
  }
  // An ordinary section must not turn into a structure's offset section.
  section *old = lookup_section(unnamed_sections ? "" : name, "u");
  // An existing offset section passes this test, so a structure's section can be selected again.
  if (old && !(old->flags & SEC_UNALLOCATED)) {
    report_general(GMSG_REPEATEDLY_DEFINED, name);
    return 0;
  }
  // Saved before the new section is selected, for close_structure to hand back.
  structure_prev_section = active_section;
  section *sec = select_offset_section(name, -1);
  open_structure_section = sec;
  open_structure_name = copy_string(name);
  hash_data d;
  d.ptr = sec;
  hash_insert(structure_hash, open_structure_name, d);
  return 1;
}

// Hands the earlier section to the caller but does not select it.
int close_structure(section **prev) {
  if (!open_structure_section) {
    report_general(GMSG_NO_STRUCT);
    return 0;
  }
  *prev = structure_prev_section;
  open_structure_section = nullptr;
  structure_prev_section = nullptr;
  open_structure_name = nullptr;  // the hash entry keeps the text
  return 1;
}

section *lookup_structure(const char *name, int len) {
  if (open_structure_section) {
    // The same case rule as the lookup below, so that -nocase cannot let a
    // structure instantiate itself.
    const char *own = open_structure_name;
    if (strlen(own) == size_t(len) &&
        (ignore_case ? compare_nocase_n(own, name, size_t(len)) == 0
                     : memcmp(own, name, size_t(len)) == 0))
      report_general(GMSG_STRUCT_RECURSION);
  }
  // Asked for every statement's word: without structures, no name is hashed.
  if (!structure_hash || !structure_hash->count || len < 0) return nullptr;
  hash_data d;
  return hash_lookup_len(structure_hash, name, size_t(len), &d) ? static_cast<section *>(d.ptr)
                                                                : nullptr;
}
