// oldstyle syntax module. Only the operations the core needs to start exist so far.
#include "ruvo.h"

char line_comment_char = ';';
const char *default_section_name = ".text";
const char *default_section_attrs = "acrwx";
const char *syntax_banner = "ruvo oldstyle syntax module 0.1 (c) 2026 the ruvo developers";
hash_table *directive_hash = nullptr;
const keyword_list macro_end_keywords[] = {{0, nullptr}};
const keyword_list repeat_start_keywords[] = {{0, nullptr}};
const keyword_list repeat_end_keywords[] = {{0, nullptr}};
message_entry syntax_messages[] = {
    {"", 0},
};
const int syntax_message_count = 0;

int setup_syntax() { return 1; }
int parse_syntax_option(char *) { return 0; }
void parse_lines() {}
char *skip_blanks(char *s) {
  while (*s == ' ' || *s == '\t') s++;
  return s;
}
void check_eol(char *) {}
char *scan_radix_prefix(char *s, int *radix) {
  *radix = 0;
  return s;
}
char *scan_radix_suffix(char *, char *end) { return end; }
char *scan_local_label(char **) { return nullptr; }
char *scan_macro_argument(macro *, char *s, text_span *, text_span *) { return s; }
int expand_macro_escape(source *, char **, char *, size_t) { return 0; }
#if HAVE_PARAM_QUALIFIERS
char *read_param_qualifier(macro *, int, char *, char *) { return nullptr; }
void macro_call_hook(source *) {}
#endif
#if HAVE_SKIP_PARAM_NAME
char *skip_param_name(char *s) { return s; }
#endif
#if HAVE_SKIP_EXPR_BLANKS
char *skip_expr_blanks(char *s) { return skip_blanks(s); }
#endif
