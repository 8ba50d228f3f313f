// Small readers of source text shared by the expression parser, the line
// reader, the directives and the backends.
#include <cctype>
#include <cstring>

#include "ruvo.h"
#include "atom.h"

namespace {

// isspace of the C locale, without a library call per character.
inline bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The -1 for other characters, the terminating zero included, is what ends the digit loop in
// read_escape.
inline int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct simple_escape {
  char letter;
  char byte;
};

constexpr simple_escape simple_escapes[] = {
    {'"', 0x22},
    {'\'', 0x27},
    {'\\', 0x5c},
    {'b', 0x08},
    {'e', 0x1b},
    {'f', 0x0c},
    {'n', 0x0a},
    {'r', 0x0d},
    {'t', 0x09},
};

// One character of a quoted string: an escape sequence, a doubled delimiter
// or a plain character. Returns null at the closing delimiter or the end.
inline char *next_quoted_char(char *s, char delim, char *out) {
  if (*s == 0) return nullptr;
  // Escapes are tested before the delimiter, so with escapes enabled \" inside a "..." string does
  // not close it.
  if (*s == '\\') return read_escape(s, out);
  if (*s == delim) {
    // A doubled delimiter stands for one: 'a''b' yields the three characters a, ' and b.
    if (s[1] != delim) return nullptr;
    *out = delim;
    return s + 2;
  }
  *out = *s;
  return s + 1;
}

}  // namespace

// Needs s at a backslash and returns the position after what was consumed. A null out only skips
// the sequence. With escapes disabled, the backslash is an ordinary character and just that one is
// consumed.
char *read_escape(char *s, char *out) {
  if (*s != '\\') internal_error(35, "parse");
  char byte = '\\';
  char *p = s + 1;
  if (escapes_enabled) {
    char c = *p;
    bool known = false;
    for (const simple_escape &e : simple_escapes) {
      if (e.letter == c) {
        byte = e.byte;
        p++;
        known = true;
        break;
      }
    }
    if (!known) {
      if (c >= '0' && c <= '9') {
        // Octal in form only: "8" and "9" are taken at face value.
        unsigned v = 0;
        // At most three digits, cut to 8 bits: \101 gives 65, \18 gives 1 * 8 + 8 = 16, and \777
        // gives 255.
        for (int i = 0; i < 3 && *p >= '0' && *p <= '9'; i++, p++) v = (v * 8 + (*p - '0')) & 0xff;
        byte = static_cast<char>(v);
      } else if (c == 'x' || c == 'X') {
        unsigned v = 0;
        p++;
        // Takes as many hex digits as follow and keeps the low 8 bits, so \x1234 gives 0x34; with
        // no digits the byte is 0.
        for (int d; (d = hex_digit_value(*p)) >= 0; p++) v = (v * 16 + d) & 0xff;
        byte = static_cast<char>(v);
      } else {
        // The backslash stands for itself; the character is read as usual.
        report_general(GMSG_ILLEGAL_ESCAPE, c);
      }
    }
  }
  if (out) *out = byte;
  return p;
}

// Returns the end of the identifier, or null if none starts here. Some start characters do not
// count as an identifier when they stand alone.
char *skip_ident(char *s) {
  if (!is_id_start(*s)) return nullptr;
  char *p = s + 1;
  while (is_id_char(*p)) p++;
  if (p == s + 1 && is_id_lone_forbidden(*s)) return nullptr;
  return p;
}

// On failure returns null and leaves *s where it was; otherwise returns a copy of the name and
// moves *s past it.
char *read_ident(char **s) {
  char *end = skip_ident(*s);
  if (!end) return nullptr;
  char *name = copy_string_n(*s, static_cast<size_t>(end - *s));
  *s = end;
  return name;
}

char *read_symbol_name(char **s) {
  if (char *name = scan_local_label(s)) return name;
  return read_ident(s);
}

// Reads a label at the start of a line and moves *s past it and its colon. A label after leading
// blanks always needs the colon, so an indented mnemonic is not taken for one. All work is done on
// p, so *s is unchanged when null is returned.
char *read_label_def(char **s, int colon_required) {
  char *p = *s;
  if (is_white(*p)) {
    p = skip_blanks(p);
    colon_required = 1;
  }
  char *name = scan_local_label(&p);
  if (!name) {
    // Most lines start with a mnemonic, not a label: the name is copied only
    // once the colon shows that it is one.
    char *end = skip_ident(p);
    if (!end) return nullptr;
    char *after = skip_blanks(end);
    if (*after != ':' && colon_required) return nullptr;
    name = copy_string_n(p, static_cast<size_t>(end - p));
    p = after;
  }
  p = skip_blanks(p);
  if (*p == ':') {
    p++;
  } else if (colon_required) {
    // Only a local label gets here, since an identifier without its colon was turned away before
    // being copied.
    free_mem(name);
    return nullptr;
  }
  *s = p;
  return name;
}

// Reads a quoted or bare name. Inside quotes neither escapes nor doubled quotes are recognised,
// and an empty name is allowed; a bare name ends at a blank, a comma or the comment character, and
// an empty one gives null.
char *read_name(char **s) {
  char *p = *s;
  if (*p == '"' || *p == '\'') {
    char quote = *p++;
    char *end = std::strchr(p, quote);
    if (!end) {
      // Without a closing quote the rest of the text becomes the name.
      char *name = copy_string(p);
      *s = p + std::strlen(p);
      return name;
    }
    char *name = copy_string_n(p, static_cast<size_t>(end - p));
    *s = skip_blanks(end + 1);
    return name;
  }
  char *end = p;
  while (*end && *end != line_comment_char && *end != ',' && !is_white(*end)) end++;
  if (end == p) return nullptr;
  char *name = copy_string_n(p, static_cast<size_t>(end - p));
  *s = skip_blanks(end);
  return name;
}

// First pass over a string: reports missing delimiters and counts characters after escapes, so
// "a\n" counts as 2 when escapes are enabled. The count sizes the buffer for copy_quoted.
char *check_quoted(char *s, char delim, size_t *count) {
  if (*s == delim)
    s++;
  else
    report_general(GMSG_EXPECTED, delim);
  size_t n = 0;
  char c;
  for (char *next; (next = next_quoted_char(s, delim, &c)); s = next) n++;
  if (*s == delim)
    s++;
  else
    report_general(GMSG_EXPECTED, delim);  // not closed
  if (count) *count = n;
  return s;
}

// Second pass, using the same character reader as check_quoted so that both agree on the count.
// buf must hold count * width / 8 bytes.
char *copy_quoted(uint8_t *buf, char *s, char delim, int width) {
  if (width <= 0 || width % 8 != 0) internal_error(36, "parse");
  size_t element = static_cast<size_t>(width) / 8;
  if (*s == delim) s++;
  char c;
  for (char *next; (next = next_quoted_char(s, delim, &c)); s = next) {
    // The character goes into the first byte of its element and the rest are zeroed: at width 16,
    // A becomes 41 00.
    buf[0] = static_cast<uint8_t>(c);
    std::memset(buf + 1, 0, element - 1);
    buf += element;
  }
  if (*s == delim) s++;
  return s;
}

data_block *quoted_to_data(char **s, char delim, int width) {
  if (width <= 0 || width % 8 != 0) internal_error(37, "parse");
  size_t count;
  char *end = check_quoted(*s, delim, &count);
  // A single character yields no block, and *s is not moved, so the caller can still read it in
  // another way.
  if (count == 1) return nullptr;
  data_block *db = new_data_block();
  db->size = count * (static_cast<size_t>(width) / 8);
  if (db->size) {
    db->data = static_cast<uint8_t *>(alloc_mem(db->size));
    copy_quoted(db->data, *s, delim, width);
  }
  *s = end;
  return db;
}

// Tells whether one pair of parentheses encloses everything from s to end, blanks aside. "(a+b)"
// passes; in "(a)+(b)" the first pair closes at the ")" after a, text remains, and the result is
// 0.
int is_parenthesized(char *s, char *end) {
  s = skip_blanks(s);
  if (s >= end || *s != '(') return 0;
  int depth = 0;
  for (; s < end; s++) {
    if (*s == '(') {
      depth++;
    } else if (*s == ')' && --depth == 0) {
      s++;
      break;
    }
  }
  if (depth != 0) return 0;
  while (s < end && is_white(*s)) s++;
  return s >= end;
}

char *line_end(char *s) { return s + std::strlen(s); }

// There is no lower bound: the text before s must hold a character that is not white, or the loop
// runs past its start.
char *back_over_blanks(char *s) {
  while (is_white(s[-1])) s--;
  return s;
}
