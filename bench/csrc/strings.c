/* String handling: buffers, conversions, searching, escaping, encodings. */
#include "rt.h"

/* Appends text to a growing heap buffer and, around it, converts numbers, searches, escapes and
   recodes strings. The printf-like code formats each number into a local array through the fmt_
   functions and hands the result to the strbuf appenders, which share one growth routine. A strbuf
   starts zero-filled, and the first failed allocation turns later appends into no-ops, so a caller
   may append freely and look at failed once at the end. Functions that write to a plain out
   pointer take no size for it, so the caller must provide enough room. Several functions edit
   their input in place or return pointers into it. */
struct strbuf {
  /* NULL until the first append succeeds, then a NUL-terminated block owned by the strbuf until
     sb_free. */
  char *data;
  /* len leaves out the terminator while cap counts it, so len + 1 <= cap holds once data is
     allocated. */
  size_t len, cap;
  /* Set when realloc fails and then kept, which stops text from being appended after a gap. */
  int failed;
};

/* Makes room for extra more bytes plus the terminator. Returns 1 when the caller may write, 0 when
   it must not touch data. */
static int sb_grow(struct strbuf *sb, size_t extra) {
  if (sb->failed)
    return 0;
  if (sb->len + extra + 1 <= sb->cap)
    return 1;
  size_t cap = sb->cap ? sb->cap : 16;
  /* Doubling keeps the total copying linear. With len 10, cap 16 and extra 30 the need is 41
     bytes, so cap goes 16, 32, 64. */
  while (cap < sb->len + extra + 1)
    cap *= 2;
  char *p = realloc(sb->data, cap);
  /* A failed realloc leaves the old block alive. The result is held in p until checked, so data
     still points to the earlier text and sb_free can release it. */
  if (!p) {
    sb->failed = 1;
    return 0;
  }
  sb->data = p;
  sb->cap = cap;
  return 1;
}

void sb_putc(struct strbuf *sb, char c) {
  if (sb_grow(sb, 1)) {
    sb->data[sb->len++] = c;
    sb->data[sb->len] = 0;
  }
}

void sb_puts(struct strbuf *sb, const char *s) {
  size_t n = strlen(s);
  if (sb_grow(sb, n)) {
    /* Copies the terminator along with the text, hence n + 1 bytes. sb_grow has already counted
       it. */
    memcpy(sb->data + sb->len, s, n + 1);
    sb->len += n;
  }
}

/* Appends exactly n bytes, so s needs no terminator and may hold zero bytes. The terminator is
   therefore written by hand. */
void sb_putn(struct strbuf *sb, const char *s, size_t n) {
  if (sb_grow(sb, n)) {
    memcpy(sb->data + sb->len, s, n);
    sb->len += n;
    sb->data[sb->len] = 0;
  }
}

/* Leaves an empty buffer, but failed keeps its value: a buffer that once ran out of memory still
   refuses appends. */
void sb_free(struct strbuf *sb) {
  free(sb->data);
  sb->data = NULL;
  sb->len = sb->cap = 0;
}

static const char digits36[] = "0123456789abcdefghijklmnopqrstuvwxyz";

/* Writes v in a base from 2 to 36, adds a terminator and returns the length without it. */
size_t fmt_u64(char *out, u64 v, unsigned base, int upper) {
  /* The longest result is 64 digits, for a full u64 in base 2. */
  char tmp[72];
  size_t n = 0;
  /* Digits come out lowest first. The test sits at the end so that 0 still yields one digit. */
  do {
    char c = digits36[v % base];
    /* Upper and lower case letters lie 32 apart in ASCII; decimal digits sort below 'a' and stay
       unchanged. */
    if (upper && c >= 'a')
      c -= 32;
    tmp[n++] = c;
    v /= base;
  } while (v);
  for (size_t i = 0; i < n; i++)
    out[i] = tmp[n - 1 - i];
  out[n] = 0;
  return n;
}

size_t fmt_i64(char *out, i64 v, unsigned base) {
  if (v < 0) {
    out[0] = '-';
    /* Negating in unsigned arithmetic also works for the smallest i64, whose magnitude has no
       positive i64 form. */
    return 1 + fmt_u64(out + 1, (u64)0 - (u64)v, base, 0);
  }
  return fmt_u64(out, (u64)v, base, 0);
}

size_t fmt_u32_dec(char *out, u32 v) {
  /* The largest u32 has ten decimal digits. */
  char tmp[12];
  size_t n = 0;
  do {
    tmp[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  for (size_t i = 0; i < n; i++)
    out[i] = tmp[n - 1 - i];
  out[n] = 0;
  return n;
}

/* Writes exactly width digits, filling from the right. Short values get leading zeros and higher
   digits are dropped: 0x1234 gives 0012 for width 4 + 2 - 2 only when v is 0x12. */
size_t fmt_hex32(char *out, u32 v, int width) {
  for (int i = width - 1; i >= 0; i--) {
    out[i] = digits36[v & 15];
    v >>= 4;
  }
  out[width] = 0;
  return (size_t)width;
}

/* Splits v into a whole part and a fraction scaled to prec digits, and prints both as integers. */
size_t fmt_double(char *out, double v, int prec) {
  size_t n = 0;
  /* Only NaN differs from itself. The 4 copied bytes include the terminator. */
  if (v != v) {
    memcpy(out, "nan", 4);
    return 3;
  }
  if (v < 0) {
    out[n++] = '-';
    v = -v;
  }
  /* Keeps the whole part within u64 for the cast below. Large finite values print as inf too, not
     just infinity. */
  if (v > 1e18) {
    memcpy(out + n, "inf", 4);
    return n + 3;
  }
  double scale = 1;
  for (int i = 0; i < prec; i++)
    scale *= 10;
  u64 whole = (u64)v;
  u64 frac = (u64)((v - (double)whole) * scale + 0.5);
  /* Rounding can carry into the whole part. For 0.999 with prec 2, frac becomes 100, which equals
     scale, so whole turns to 1 and frac to 0, giving 1.00. */
  if (frac >= (u64)scale) {
    whole++;
    frac -= (u64)scale;
  }
  n += fmt_u64(out + n, whole, 10, 0);
  if (prec > 0) {
    out[n++] = '.';
    char tmp[24];
    size_t k = fmt_u64(tmp, frac, 10, 0);
    /* The integer formatter drops leading zeros of the fraction, so they are put back here. For
       1.05 with prec 2, frac is 5 and one zero is written first, giving 1.05 and not 1.5. */
    for (size_t i = k; i < (size_t)prec; i++)
      out[n++] = '0';
    memcpy(out + n, tmp, k + 1);
    n += k;
  }
  out[n] = 0;
  return n;
}

/* A small printf: %d %i %u %x %X %o %c %s %p %f %% with width, '-', '0' and
   precision, and the l and ll length modifiers. */
int sb_vprintf(struct strbuf *sb, const char *fmt, va_list ap) {
  /* The buffer may already hold text, so the result counts only what this call appends. */
  size_t start = sb->len;
  char num[80];
  for (const char *p = fmt; *p; p++) {
    if (*p != '%') {
      sb_putc(sb, *p);
      continue;
    }
    p++;
    /* prec stays -1 when no precision is given, which differs from an explicit 0. */
    int left = 0, zero = 0, width = 0, prec = -1, lng = 0;
    for (;; p++) {
      if (*p == '-')
        left = 1;
      else if (*p == '0')
        zero = 1;
      else
        break;
    }
    while (*p >= '0' && *p <= '9')
      width = width * 10 + (*p++ - '0');
    if (*p == '.') {
      prec = 0;
      p++;
      while (*p >= '0' && *p <= '9')
        prec = prec * 10 + (*p++ - '0');
    }
    while (*p == 'l') {
      lng++;
      p++;
    }
    const char *s = num;
    size_t n;
    switch (*p) {
    case 'd':
    case 'i':
      /* va_arg must fetch the type the caller passed, so lng picks it: none for int, one l for
         long, two for i64. The value is then widened to i64. */
      n = fmt_i64(num, lng >= 2 ? va_arg(ap, i64) : lng ? va_arg(ap, long) : va_arg(ap, int), 10);
      break;
    case 'u':
      n = fmt_u64(num, lng >= 2 ? va_arg(ap, u64) : lng ? va_arg(ap, unsigned long) : va_arg(ap, unsigned), 10, 0);
      break;
    case 'x':
    case 'X':
      n = fmt_u64(num, lng >= 2 ? va_arg(ap, u64) : lng ? va_arg(ap, unsigned long) : va_arg(ap, unsigned), 16,
                  *p == 'X');
      break;
    case 'o':
      n = fmt_u64(num, lng >= 2 ? va_arg(ap, u64) : va_arg(ap, unsigned), 8, 0);
      break;
    case 'p':
      num[0] = '0';
      num[1] = 'x';
      n = 2 + fmt_u64(num + 2, (uintptr_t)va_arg(ap, void *), 16, 0);
      break;
    case 'c':
      num[0] = (char)va_arg(ap, int);
      num[1] = 0;
      n = 1;
      break;
    case 's':
      s = va_arg(ap, const char *);
      /* A null string prints as text instead of reaching strlen. */
      if (!s)
        s = "(null)";
      n = strlen(s);
      /* For %s the precision is an upper limit: %.3s of "abcdef" appends "abc". */
      if (prec >= 0 && (size_t)prec < n)
        n = (size_t)prec;
      break;
    case 'f':
      n = fmt_double(num, va_arg(ap, double), prec < 0 ? 6 : prec);
      break;
    case '%':
      sb_putc(sb, '%');
      /* Goes on with the outer loop, since %% takes no argument and no padding. */
      continue;
    default:
      /* An unknown conversion, or a format ending in a lone %, stops here. Text appended so far
         stays in the buffer. */
      return -1;
    }
    /* Comparing before subtracting keeps the unsigned difference from wrapping when the text is
       wider than the field. */
    size_t pad = (size_t)width > n ? (size_t)width - n : 0;
    if (!left)
      while (pad--)
        sb_putc(sb, zero ? '0' : ' ');
    sb_putn(sb, s, n);
    if (left)
      while (pad--)
        sb_putc(sb, ' ');
  }
  /* An allocation failure at any point shows up here through failed, so single appends need no
     check. */
  return sb->failed ? -1 : (int)(sb->len - start);
}

int sb_printf(struct strbuf *sb, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = sb_vprintf(sb, fmt, ap);
  va_end(ap);
  return n;
}

/* Reads an optional sign, a base prefix and digits. Returns 0 on success, -1 when no digit follows
   and -2 on overflow; end and out are written only on success. */
int parse_i64(const char *s, const char **end, i64 *out) {
  int neg = 0;
  unsigned base = 10;
  u64 v = 0;
  while (*s == ' ' || *s == '\t')
    s++;
  if (*s == '-' || *s == '+')
    neg = *s++ == '-';
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  } else if (s[0] == '0' && (s[1] == 'b' || s[1] == 'B')) {
    base = 2;
    s += 2;
  } else if (s[0] == '0' && s[1] >= '0' && s[1] <= '7') {
    base = 8;
    s++;
  }
  /* Marks the place after sign and prefix, which lets "0x" alone be reported as having no digits. */
  const char *first = s;
  for (;; s++) {
    unsigned d;
    if (*s >= '0' && *s <= '9')
      d = (unsigned)(*s - '0');
    else if (*s >= 'a' && *s <= 'z')
      d = (unsigned)(*s - 'a' + 10);
    else if (*s >= 'A' && *s <= 'Z')
      d = (unsigned)(*s - 'A' + 10);
    else
      break;
    /* Letters count as digits up to the base: 'f' is 15 and continues a hex number, but ends a
       decimal one. */
    if (d >= base)
      break;
    /* Tests before multiplying, so v * base + d never wraps. The limit is that of u64:
       0xffffffffffffffff passes and comes out as -1. */
    if (v > (~(u64)0 - d) / base)
      return -2;
    v = v * base + d;
  }
  if (s == first)
    return -1;
  if (end)
    *end = s;
  *out = neg ? (i64)((u64)0 - v) : (i64)v;
  return 0;
}

/* Reads sign, digits, fraction and exponent without reporting errors. Text with no number gives 0,
   and end tells the caller how far reading went. */
double parse_double(const char *s, const char **end) {
  double v = 0, sign = 1;
  if (*s == '-') {
    sign = -1;
    s++;
  } else if (*s == '+')
    s++;
  while (*s >= '0' && *s <= '9')
    v = v * 10 + (*s++ - '0');
  if (*s == '.') {
    double f = 0.1;
    for (s++; *s >= '0' && *s <= '9'; s++, f *= 0.1)
      v += (*s - '0') * f;
  }
  if (*s == 'e' || *s == 'E') {
    int e = 0, eneg = 0;
    s++;
    if (*s == '-' || *s == '+')
      eneg = *s++ == '-';
    while (*s >= '0' && *s <= '9')
      e = e * 10 + (*s++ - '0');
    /* Raises 10 to the exponent by squaring. For e = 5, binary 101, p takes 10 and later 10^4,
       which makes 10^5. */
    double p = 1, b = 10;
    while (e) {
      if (e & 1)
        p *= b;
      b *= b;
      e >>= 1;
    }
    v = eneg ? v / p : v * p;
  }
  if (end)
    *end = s;
  return sign * v;
}

static int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
static int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
/* Codes 9 to 13 are tab, newline, vertical tab, form feed and carriage return. */
static int is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }
static int is_alnum(int c) { return (c >= '0' && c <= '9') || (lower(c) >= 'a' && lower(c) <= 'z'); }

int str_casecmp(const char *a, const char *b) {
  for (;; a++, b++) {
    /* The cast to u8 makes bytes above 127 compare as positive values, whether or not char is
       signed. */
    int x = lower((u8)*a), y = lower((u8)*b);
    /* The test for a zero x ends the loop when both strings end together, with a result of 0. */
    if (x != y || !x)
      return x - y;
  }
}

int str_ncasecmp(const char *a, const char *b, size_t n) {
  for (; n; n--, a++, b++) {
    int x = lower((u8)*a), y = lower((u8)*b);
    if (x != y || !x)
      return x - y;
  }
  return 0;
}

void str_lower(char *s) {
  for (; *s; s++)
    *s = (char)lower((u8)*s);
}

void str_upper(char *s) {
  for (; *s; s++)
    *s = (char)upper((u8)*s);
}

/* Any character other than an ASCII letter or digit starts a new word, so "don't" becomes "Don'T". */
void str_title(char *s) {
  int start = 1;
  for (; *s; s++) {
    if (is_alnum((u8)*s)) {
      *s = (char)(start ? upper((u8)*s) : lower((u8)*s));
      start = 0;
    } else
      start = 1;
  }
}

/* Cuts trailing space in place and returns a pointer past the leading space. A caller that owns s
   must keep the old pointer for freeing. */
char *str_trim(char *s) {
  while (is_space((u8)*s))
    s++;
  size_t n = strlen(s);
  while (n && is_space((u8)s[n - 1]))
    s[--n] = 0;
  return s;
}

/* Replaces separators by terminators and stores pointers into s. Empty fields are kept, so "a,,b"
   gives three parts and an empty string gives one. */
size_t str_split(char *s, char sep, char **parts, size_t max) {
  size_t n = 0;
  if (!max)
    return 0;
  parts[n++] = s;
  for (; *s; s++)
    if (*s == sep) {
      *s = 0;
      /* The separator was already cleared, so the last part ends properly and the rest is dropped:
         "a,b,c" with max 2 gives "a" and "b". */
      if (n == max)
        break;
      parts[n++] = s + 1;
    }
  return n;
}

/* The result is heap memory that the caller frees. With n equal to 0 nothing is appended and the
   result is NULL. */
char *str_join(char **parts, size_t n, const char *sep) {
  struct strbuf sb = {0};
  for (size_t i = 0; i < n; i++) {
    if (i)
      sb_puts(&sb, sep);
    sb_puts(&sb, parts[i]);
  }
  return sb.data;
}

size_t str_replace(const char *s, const char *from, const char *to, struct strbuf *out) {
  size_t nfrom = strlen(from), count = 0;
  /* An empty pattern would match everywhere without moving s forward, so the text is copied
     unchanged. */
  if (!nfrom) {
    sb_puts(out, s);
    return 0;
  }
  while (*s) {
    if (!memcmp(s, from, nfrom) && strlen(s) >= nfrom) {
      sb_puts(out, to);
      s += nfrom;
      count++;
    } else
      sb_putc(out, *s++);
  }
  return count;
}

const char *str_find_naive(const char *hay, const char *needle) {
  size_t n = strlen(needle);
  for (; *hay; hay++)
    if (!memcmp(hay, needle, n))
      return hay;
  return n ? NULL : hay;
}

/* Knuth-Morris-Pratt: the failure table is built once per needle. */
long str_find_kmp(const char *hay, size_t nh, const char *needle, size_t nn, int *fail) {
  if (!nn)
    return 0;
  /* fail[i] is the index of the last character of the longest proper prefix that also ends at i,
     or -1 for none. For "abab" it holds -1, -1, 0, 1. The caller supplies nn entries. */
  fail[0] = -1;
  for (size_t i = 1; i < nn; i++) {
    int k = fail[i - 1];
    while (k >= 0 && needle[k + 1] != needle[i])
      k = fail[k];
    fail[i] = needle[k + 1] == needle[i] ? k + 1 : -1;
  }
  int k = -1;
  for (size_t i = 0; i < nh; i++) {
    /* On a mismatch k drops to the next shorter prefix that still fits, so i never moves back in
       the haystack. */
    while (k >= 0 && needle[k + 1] != hay[i])
      k = fail[k];
    if (needle[k + 1] == hay[i])
      k++;
    /* k is the index of the last matched character, so k + 1 is the matched length. */
    if ((size_t)(k + 1) == nn)
      return (long)(i + 1 - nn);
  }
  return -1;
}

/* Boyer-Moore-Horspool. */
long str_find_bmh(const u8 *hay, size_t nh, const u8 *needle, size_t nn) {
  size_t skip[256];
  if (!nn)
    return 0;
  if (nn > nh)
    return -1;
  /* A byte that isn't in the needle lets the window jump its full length. */
  for (int i = 0; i < 256; i++)
    skip[i] = nn;
  /* Leaves out the last needle byte, as it would give a shift of 0 and stall the search. For "abc"
     the shifts are 2 for a, 1 for b and 3 for c. */
  for (size_t i = 0; i + 1 < nn; i++)
    skip[needle[i]] = nn - 1 - i;
  /* The shift depends on the haystack byte under the end of the window, wherever the mismatch was. */
  for (size_t i = 0; i + nn <= nh; i += skip[hay[i + nn - 1]]) {
    size_t j = nn - 1;
    while (hay[i + j] == needle[j])
      if (j-- == 0)
        return (long)i;
  }
  return -1;
}

int wildcard_match(const char *pat, const char *s) {
  const char *star = NULL, *ss = s;
  while (*s) {
    if (*pat == '?' || *pat == *s) {
      pat++;
      s++;
    } else if (*pat == '*') {
      star = pat++;
      ss = s;
    } else if (star) {
      /* Lets the latest star swallow one more character and retries the pattern after it. Earlier
         stars need no retry, because the latest one can absorb whatever they could. */
      pat = star + 1;
      s = ++ss;
    } else
      return 0;
  }
  /* The text is used up, so remaining stars match the empty string and anything else means no
     match. */
  while (*pat == '*')
    pat++;
  return !*pat;
}

/* Edit distance with a single row of strlen(b) + 1 entries supplied by the caller. "kitten" and
   "sitting" give 3. */
size_t levenshtein(const char *a, const char *b, size_t *row) {
  size_t na = strlen(a), nb = strlen(b);
  for (size_t j = 0; j <= nb; j++)
    row[j] = j;
  for (size_t i = 1; i <= na; i++) {
    /* Holds the entry up and to the left, which row has already overwritten by the time it is
       needed. */
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= nb; j++) {
      size_t up = row[j];
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      size_t best = diag + cost;
      if (up + 1 < best)
        best = up + 1;
      if (row[j - 1] + 1 < best)
        best = row[j - 1] + 1;
      row[j] = best;
      diag = up;
    }
  }
  return row[nb];
}

/* Returns the number of bytes appended, not the total length of out. */
size_t c_escape(const char *s, size_t n, struct strbuf *out) {
  size_t start = out->len;
  for (size_t i = 0; i < n; i++) {
    u8 c = (u8)s[i];
    switch (c) {
    case '\n': sb_puts(out, "\\n"); break;
    case '\t': sb_puts(out, "\\t"); break;
    case '\r': sb_puts(out, "\\r"); break;
    case '\\': sb_puts(out, "\\\\"); break;
    case '"': sb_puts(out, "\\\""); break;
    case '\a': sb_puts(out, "\\a"); break;
    case '\b': sb_puts(out, "\\b"); break;
    case '\f': sb_puts(out, "\\f"); break;
    case '\v': sb_puts(out, "\\v"); break;
    default:
      if (c < 32 || c >= 127) {
        /* Uses three octal digits in every case, so a digit that follows in the text can't be
           taken as part of the escape. Byte 27 becomes \033. */
        char t[5] = {'\\', (char)('0' + (c >> 6)), (char)('0' + ((c >> 3) & 7)), (char)('0' + (c & 7)), 0};
        sb_puts(out, t);
      } else
        sb_putc(out, (char)c);
    }
  }
  return out->len - start;
}

/* Returns -1 on an unknown escape or a backslash at the end; out then keeps what was decoded
   before it. */
int c_unescape(const char *s, struct strbuf *out) {
  while (*s) {
    if (*s != '\\') {
      sb_putc(out, *s++);
      continue;
    }
    s++;
    switch (*s) {
    case 'n': sb_putc(out, '\n'); s++; break;
    case 't': sb_putc(out, '\t'); s++; break;
    case 'r': sb_putc(out, '\r'); s++; break;
    case 'a': sb_putc(out, '\a'); s++; break;
    case 'b': sb_putc(out, '\b'); s++; break;
    case 'f': sb_putc(out, '\f'); s++; break;
    case 'v': sb_putc(out, '\v'); s++; break;
    case '\\': case '"': case '\'': case '?': sb_putc(out, *s++); break;
    case 'x': {
      int v = 0, k = 0;
      /* Takes at most two hex digits, so \x414 is the byte 0x41 followed by the character 4. */
      for (s++; k < 2; k++, s++) {
        int c = lower((u8)*s);
        if (c >= '0' && c <= '9')
          v = v * 16 + c - '0';
        else if (c >= 'a' && c <= 'f')
          v = v * 16 + c - 'a' + 10;
        else
          break;
      }
      if (!k)
        return -1;
      sb_putc(out, (char)v);
      break;
    }
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      int v = 0;
      /* Takes up to three octal digits. The cast below keeps the low 8 bits. */
      for (int k = 0; k < 3 && *s >= '0' && *s <= '7'; k++)
        v = v * 8 + (*s++ - '0');
      sb_putc(out, (char)v);
      break;
    }
    default:
      return -1;
    }
  }
  return 0;
}

static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* Each 3 input bytes become 4 characters and the last group is padded, so out needs 4 * ((n + 2) /
   3) + 1 bytes. */
size_t base64_encode(const u8 *in, size_t n, char *out) {
  size_t o = 0, i = 0;
  for (; i + 2 < n; i += 3) {
    u32 v = (u32)in[i] << 16 | (u32)in[i + 1] << 8 | in[i + 2];
    out[o++] = b64[v >> 18];
    out[o++] = b64[(v >> 12) & 63];
    out[o++] = b64[(v >> 6) & 63];
    out[o++] = b64[v & 63];
  }
  /* One or two bytes are left. A single byte 0x4d gives "TQ==", while two bytes fill three
     characters and need one '='. */
  if (i < n) {
    u32 v = (u32)in[i] << 16 | (i + 1 < n ? (u32)in[i + 1] << 8 : 0);
    out[o++] = b64[v >> 18];
    out[o++] = b64[(v >> 12) & 63];
    out[o++] = i + 1 < n ? b64[(v >> 6) & 63] : '=';
    out[o++] = '=';
  }
  out[o] = 0;
  return o;
}

static int b64_value(int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

/* Stops at the first '=' or at the end and returns the byte count. Other characters outside the
   alphabet, line breaks included, give -1. */
long base64_decode(const char *in, u8 *out) {
  long o = 0;
  u32 acc = 0;
  int bits = 0;
  for (; *in && *in != '='; in++) {
    int v = b64_value((u8)*in);
    if (v < 0)
      return -1;
    acc = acc << 6 | (u32)v;
    bits += 6;
    /* Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. Older bits left in
       acc are cut off by the cast to u8. */
    if (bits >= 8) {
      bits -= 8;
      out[o++] = (u8)(acc >> bits);
    }
  }
  return o;
}

size_t hex_encode(const u8 *in, size_t n, char *out) {
  for (size_t i = 0; i < n; i++) {
    out[2 * i] = digits36[in[i] >> 4];
    out[2 * i + 1] = digits36[in[i] & 15];
  }
  out[2 * n] = 0;
  return 2 * n;
}

long hex_decode(const char *in, u8 *out) {
  long n = 0;
  while (in[0] && in[1]) {
    int hi = b64_value((u8)in[0]), lo = b64_value((u8)in[1]);
    (void)hi;
    (void)lo;
    int h = lower((u8)in[0]), l = lower((u8)in[1]);
    int hv = h <= '9' ? h - '0' : h - 'a' + 10, lv = l <= '9' ? l - '0' : l - 'a' + 10;
    if (hv < 0 || hv > 15 || lv < 0 || lv > 15)
      return -1;
    out[n++] = (u8)(hv << 4 | lv);
    in += 2;
  }
  /* A character left over means an odd number of digits. */
  return *in ? -1 : n;
}

/* UTF-8: decode one code point, or -1 on a malformed sequence. */
long utf8_decode(const u8 *s, size_t n, size_t *used) {
  if (!n)
    return -1;
  u8 c = s[0];
  long cp;
  size_t len;
  if (c < 0x80) {
    *used = 1;
    return c;
  } else if ((c & 0xe0) == 0xc0) {
    cp = c & 0x1f;
    len = 2;
  } else if ((c & 0xf0) == 0xe0) {
    cp = c & 0x0f;
    len = 3;
  } else if ((c & 0xf8) == 0xf0) {
    cp = c & 0x07;
    len = 4;
  } else
    return -1;
  /* Checked before any continuation byte is read, so a sequence cut off by the buffer end is
     malformed. */
  if (len > n)
    return -1;
  for (size_t i = 1; i < len; i++) {
    if ((s[i] & 0xc0) != 0x80)
      return -1;
    /* Each continuation byte adds 6 bits: e2 82 ac goes from 2 to 0x82 to 0x20ac. */
    cp = cp << 6 | (s[i] & 0x3f);
  }
  /* Indexed by length, this is the smallest code point that needs that many bytes. It rejects
     overlong forms such as c0 80, next to surrogates and values above 0x10ffff. */
  static const long min[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < min[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
    return -1;
  *used = len;
  return cp;
}

/* Writes 1 to 4 bytes without a terminator and returns their number. The caller must pass a valid
   code point, as the range isn't checked here. */
size_t utf8_encode(long cp, u8 *out) {
  if (cp < 0x80) {
    out[0] = (u8)cp;
    return 1;
  }
  if (cp < 0x800) {
    out[0] = (u8)(0xc0 | cp >> 6);
    out[1] = (u8)(0x80 | (cp & 0x3f));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = (u8)(0xe0 | cp >> 12);
    out[1] = (u8)(0x80 | ((cp >> 6) & 0x3f));
    out[2] = (u8)(0x80 | (cp & 0x3f));
    return 3;
  }
  out[0] = (u8)(0xf0 | cp >> 18);
  out[1] = (u8)(0x80 | ((cp >> 12) & 0x3f));
  out[2] = (u8)(0x80 | ((cp >> 6) & 0x3f));
  out[3] = (u8)(0x80 | (cp & 0x3f));
  return 4;
}

long utf8_length(const u8 *s, size_t n) {
  long count = 0;
  size_t used;
  while (n) {
    if (utf8_decode(s, n, &used) < 0)
      return -1;
    s += used;
    n -= used;
    count++;
  }
  return count;
}

size_t utf16_from_utf8(const u8 *s, size_t n, u16 *out) {
  size_t o = 0, used;
  while (n) {
    long cp = utf8_decode(s, n, &used);
    if (cp < 0) {
      /* A malformed byte becomes the replacement character and only that byte is skipped, so
         decoding resumes at the next one. */
      cp = 0xfffd;
      used = 1;
    }
    if (cp >= 0x10000) {
      /* Builds a surrogate pair from the 20 bits above 0x10000: 0x1f600 leaves 0xf600, which gives
         d83d and de00. */
      cp -= 0x10000;
      out[o++] = (u16)(0xd800 | (cp >> 10));
      out[o++] = (u16)(0xdc00 | (cp & 0x3ff));
    } else
      out[o++] = (u16)cp;
    s += used;
    n -= used;
  }
  return o;
}

/* Words by frequency, in a string table of their own. */
struct word_count {
  /* Points into the counted text without a terminator, so that text must outlive the table and len
     must be used. */
  const char *word;
  size_t len;
  u32 count;
};

size_t count_words(const char *text, struct word_count *words, size_t max) {
  size_t n = 0;
  while (*text) {
    while (*text && !is_alnum((u8)*text))
      text++;
    const char *start = text;
    while (is_alnum((u8)*text))
      text++;
    size_t len = (size_t)(text - start);
    if (!len)
      continue;
    size_t i;
    for (i = 0; i < n; i++)
      if (words[i].len == len && !str_ncasecmp(words[i].word, start, len))
        break;
    if (i < n)
      words[i].count++;
    else if (n < max) {
      words[n].word = start;
      words[n].len = len;
      words[n].count = 1;
      n++;
    }
  }
  return n;
}

/* Puts whitespace-separated words on lines of at most width bytes. Runs of whitespace, line breaks
   included, shrink to one space or break, and empty text counts as one line. */
size_t wrap_text(const char *text, size_t width, struct strbuf *out) {
  size_t col = 0, lines = 1;
  while (*text) {
    const char *w = text;
    while (*w && !is_space((u8)*w))
      w++;
    size_t len = (size_t)(w - text);
    /* The 1 is for the space. With width 10, "hello" and "world" need 11 and are split. A word
       longer than width is kept whole on a line of its own. */
    if (col && col + 1 + len > width) {
      sb_putc(out, '\n');
      col = 0;
      lines++;
    } else if (col) {
      sb_putc(out, ' ');
      col++;
    }
    sb_putn(out, text, len);
    col += len;
    text = w;
    while (is_space((u8)*text))
      text++;
  }
  return lines;
}

int natural_compare(const char *a, const char *b) {
  while (*a && *b) {
    if (*a >= '0' && *a <= '9' && *b >= '0' && *b <= '9') {
      /* Leading zeros carry no value, so "a007" and "a7" compare as equal. */
      while (*a == '0')
        a++;
      while (*b == '0')
        b++;
      const char *ea = a, *eb = b;
      while (*ea >= '0' && *ea <= '9')
        ea++;
      while (*eb >= '0' && *eb <= '9')
        eb++;
      /* Without leading zeros the longer run of digits is the larger number, so "a2" sorts before
         "a10". Runs of equal length can then be compared as text. */
      if (ea - a != eb - b)
        return (ea - a) < (eb - b) ? -1 : 1;
      int c = memcmp(a, b, (size_t)(ea - a));
      if (c)
        return c;
      a = ea;
      b = eb;
    } else {
      if (*a != *b)
        return (u8)*a - (u8)*b;
      a++;
      b++;
    }
  }
  return (u8)*a - (u8)*b;
}

/* Path handling. */
size_t path_normalize(const char *in, char *out) {
  size_t n = 0;
  size_t marks[128];
  size_t depth = 0;
  int abs = *in == '/';
  if (abs)
    out[n++] = '/';
  while (*in) {
    while (*in == '/')
      in++;
    const char *s = in;
    while (*in && *in != '/')
      in++;
    size_t len = (size_t)(in - s);
    if (!len || (len == 1 && s[0] == '.'))
      continue;
    if (len == 2 && s[0] == '.' && s[1] == '.') {
      if (depth) {
        /* The mark was taken before the separator was written, so both the slash and the name go:
           "/a/b" is cut to "/a". */
        n = marks[--depth];
        continue;
      }
      /* The root has no parent, so "/../a" gives "/a". */
      if (abs)
        continue;
    }
    if (depth < COUNT(marks))
      marks[depth++] = n;
    if (n && out[n - 1] != '/')
      out[n++] = '/';
    memcpy(out + n, s, len);
    n += len;
  }
  /* A path with nothing left, such as "" or "./", names the current directory. */
  if (!n)
    out[n++] = '.';
  out[n] = 0;
  return n;
}

/* A slash at the very end doesn't start a new name, so "a/b/" gives "b/", slash included. */
const char *path_basename(const char *p) {
  const char *b = p;
  for (; *p; p++)
    if (*p == '/' && p[1])
      b = p + 1;
  return b;
}

/* Looks only at the last path part, so a dot in a directory name doesn't count. "a.tar.gz" gives
   "gz", and no dot gives an empty string. */
const char *path_extension(const char *p) {
  const char *base = path_basename(p), *dot = NULL;
  for (; *base; base++)
    if (*base == '.')
      dot = base;
  return dot ? dot + 1 : "";
}

/* Parses "key=value; key2=value2" pairs into caller arrays. */
int parse_pairs(char *s, char **keys, char **values, int max) {
  int n = 0;
  while (*s && n < max) {
    while (is_space((u8)*s) || *s == ';')
      s++;
    if (!*s)
      break;
    keys[n] = s;
    /* A ';' or the end before any '=' means a key without a value and fails the call. A later '='
       belongs to the value, as in "k=a=b". */
    while (*s && *s != '=' && *s != ';')
      s++;
    if (*s != '=')
      return -1;
    *s++ = 0;
    values[n] = s;
    while (*s && *s != ';')
      s++;
    if (*s)
      *s++ = 0;
    /* The result can be ignored: leading space was skipped before the key was stored, so only the
       end is trimmed. */
    str_trim(keys[n]);
    values[n] = str_trim(values[n]);
    n++;
  }
  return n;
}

int url_decode(const char *in, char *out) {
  size_t n = 0;
  for (; *in; in++) {
    if (*in == '+')
      out[n++] = ' ';
    else if (*in == '%' && in[1] && in[2]) {
      u8 b;
      char hex[3] = {in[1], in[2], 0};
      if (hex_decode(hex, &b) != 1)
        return -1;
      out[n++] = (char)b;
      in += 2;
    } else
      out[n++] = *in;
  }
  /* Decoded text may hold zero bytes from %00, so callers should rely on the returned length. */
  out[n] = 0;
  return (int)n;
}

/* Every byte outside the unreserved set takes three characters, so out may need 3 times the input
   length plus 1. */
size_t url_encode(const char *in, char *out) {
  size_t n = 0;
  for (; *in; in++) {
    u8 c = (u8)*in;
    if (is_alnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out[n++] = (char)c;
    else {
      out[n++] = '%';
      out[n++] = "0123456789ABCDEF"[c >> 4];
      out[n++] = "0123456789ABCDEF"[c & 15];
    }
  }
  out[n] = 0;
  return n;
}

/* Roman numerals both ways. */
size_t to_roman(unsigned v, char *out) {
  /* The subtractive pairs sit in the list in falling order, so greedy subtraction is enough: 1994
     gives M, CM, XC, IV. Zero gives an empty string. */
  static const unsigned vals[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
  static const char *const syms[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
  size_t n = 0;
  for (size_t i = 0; i < COUNT(vals); i++)
    while (v >= vals[i]) {
      size_t k = strlen(syms[i]);
      memcpy(out + n, syms[i], k);
      n += k;
      v -= vals[i];
    }
  out[n] = 0;
  return n;
}

int from_roman(const char *s) {
  int total = 0, prev = 0;
  /* Reads from the right and subtracts a symbol smaller than the largest seen so far. For "XIV", 5
     - 1 + 10 gives 14. The order of symbols isn't checked. */
  for (size_t i = strlen(s); i-- > 0;) {
    int v;
    switch (upper((u8)s[i])) {
    case 'I': v = 1; break;
    case 'V': v = 5; break;
    case 'X': v = 10; break;
    case 'L': v = 50; break;
    case 'C': v = 100; break;
    case 'D': v = 500; break;
    case 'M': v = 1000; break;
    default: return -1;
    }
    total += v < prev ? -v : v;
    if (v > prev)
      prev = v;
  }
  return total;
}

/* English number names, for reports. */
size_t number_words(u32 v, struct strbuf *out) {
  static const char *const ones[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
                                     "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen",
                                     "sixteen", "seventeen", "eighteen", "nineteen"};
  static const char *const tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
                                     "eighty", "ninety"};
  static const char *const big[] = {"", " thousand", " million", " billion"};
  size_t start = out->len;
  /* Handles zero as well, which would leave the loop below without any group. */
  if (v < 20) {
    sb_puts(out, ones[v]);
    return out->len - start;
  }
  /* Groups of three digits, lowest first; a u32 has at most four. 1234567 is stored as 567, 234,
     1. */
  u32 groups[4];
  int ng = 0;
  while (v) {
    groups[ng++] = v % 1000;
    v /= 1000;
  }
  for (int g = ng - 1; g >= 0; g--) {
    u32 x = groups[g];
    /* An empty group gets no words, so 1000000 doesn't mention thousands. */
    if (!x)
      continue;
    /* Puts a space between groups but none before the first, even when out already held text. */
    if (out->len != start)
      sb_putc(out, ' ');
    if (x >= 100) {
      sb_puts(out, ones[x / 100]);
      sb_puts(out, " hundred");
      x %= 100;
      if (x)
        sb_putc(out, ' ');
    }
    if (x >= 20) {
      sb_puts(out, tens[x / 10]);
      if (x % 10) {
        sb_putc(out, '-');
        sb_puts(out, ones[x % 10]);
      }
    } else if (x)
      sb_puts(out, ones[x]);
    sb_puts(out, big[g]);
  }
  return out->len - start;
}
