/* Structures and switch statements: shapes, a protocol parser, calendar
   arithmetic, a JSON tokenizer, big integers, a pool allocator, bit sets. */
#include "rt.h"

/* Works on plain structs owned by the caller: tagged shapes, an HTTP request, dates, JSON tokens,
   big integers, two allocators and bit sets, with CSV splitting and pattern matching on strings
   besides. The groups don't depend on each other and share no writable state. Within a group the
   routines build on one another: the date code converts through a day count, json_validate pulls
   tokens from json_next, decimal output divides repeatedly, and the sieve marks a bit set. Parsers
   return pointers into the caller's buffers, which must stay alive as long as the results are
   used. */
enum shape_kind { SH_CIRCLE, SH_RECT, SH_TRIANGLE, SH_POLYGON, SH_ELLIPSE, SH_SEGMENT };

struct vec2 {
  double x, y;
};

struct shape {
  /* Says which member of u is set; reading another one gives meaningless numbers. */
  enum shape_kind kind;
  u32 color;
  union {
    struct { struct vec2 c; double r; } circle;
    struct { struct vec2 lo, hi; } rect;
    struct { struct vec2 a, b, c; } tri;
    /* The points are borrowed, not copied, and must outlive the shape. */
    struct { const struct vec2 *pts; u32 n; } poly;
    struct { struct vec2 c; double rx, ry; } ellipse;
    struct { struct vec2 a, b; double width; } seg;
  } u;
};

double shape_area(const struct shape *s) {
  switch (s->kind) {
  case SH_CIRCLE:
    return 3.14159265358979 * s->u.circle.r * s->u.circle.r;
  case SH_RECT:
    /* Relies on lo being the smaller corner on both axes, as the product isn't made positive. */
    return (s->u.rect.hi.x - s->u.rect.lo.x) * (s->u.rect.hi.y - s->u.rect.lo.y);
  case SH_TRIANGLE: {
    const struct vec2 *a = &s->u.tri.a, *b = &s->u.tri.b, *c = &s->u.tri.c;
    /* The cross product of two edges is twice the signed area. fabs makes the result independent
       of the order of the corners. */
    return fabs((b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y)) / 2;
  }
  case SH_POLYGON: {
    double sum = 0;
    for (u32 i = 0; i < s->u.poly.n; i++) {
      /* The modulo joins the last point to the first, so the outline is closed without repeating a
         point. */
      const struct vec2 *p = &s->u.poly.pts[i], *q = &s->u.poly.pts[(i + 1) % s->u.poly.n];
      sum += p->x * q->y - q->x * p->y;
    }
    return fabs(sum) / 2;
  }
  case SH_ELLIPSE:
    return 3.14159265358979 * s->u.ellipse.rx * s->u.ellipse.ry;
  case SH_SEGMENT: {
    double dx = s->u.seg.b.x - s->u.seg.a.x, dy = s->u.seg.b.y - s->u.seg.a.y;
    return sqrt(dx * dx + dy * dy) * s->u.seg.width;
  }
  }
  return 0;
}

void shape_bounds(const struct shape *s, struct vec2 *lo, struct vec2 *hi) {
  switch (s->kind) {
  case SH_CIRCLE:
    lo->x = s->u.circle.c.x - s->u.circle.r;
    lo->y = s->u.circle.c.y - s->u.circle.r;
    hi->x = s->u.circle.c.x + s->u.circle.r;
    hi->y = s->u.circle.c.y + s->u.circle.r;
    break;
  case SH_RECT:
    *lo = s->u.rect.lo;
    *hi = s->u.rect.hi;
    break;
  case SH_ELLIPSE:
    lo->x = s->u.ellipse.c.x - s->u.ellipse.rx;
    lo->y = s->u.ellipse.c.y - s->u.ellipse.ry;
    hi->x = s->u.ellipse.c.x + s->u.ellipse.rx;
    hi->y = s->u.ellipse.c.y + s->u.ellipse.ry;
    break;
  default: {
    /* The remaining kinds are reduced to a list of points, with tmp holding those stored inside
       the shape. A polygon needs at least one point, because pts[0] seeds both corners. */
    const struct vec2 *pts;
    u32 n;
    struct vec2 tmp[3];
    if (s->kind == SH_TRIANGLE) {
      tmp[0] = s->u.tri.a;
      tmp[1] = s->u.tri.b;
      tmp[2] = s->u.tri.c;
      pts = tmp;
      n = 3;
    } else if (s->kind == SH_SEGMENT) {
      tmp[0] = s->u.seg.a;
      tmp[1] = s->u.seg.b;
      pts = tmp;
      n = 2;
    } else {
      pts = s->u.poly.pts;
      n = s->u.poly.n;
    }
    *lo = *hi = pts[0];
    for (u32 i = 1; i < n; i++) {
      if (pts[i].x < lo->x) lo->x = pts[i].x;
      if (pts[i].y < lo->y) lo->y = pts[i].y;
      if (pts[i].x > hi->x) hi->x = pts[i].x;
      if (pts[i].y > hi->y) hi->y = pts[i].y;
    }
  }
  }
}

int shape_contains(const struct shape *s, struct vec2 p) {
  switch (s->kind) {
  case SH_CIRCLE: {
    double dx = p.x - s->u.circle.c.x, dy = p.y - s->u.circle.c.y;
    /* Compares squares, which avoids the square root. Points on the rim count as inside. */
    return dx * dx + dy * dy <= s->u.circle.r * s->u.circle.r;
  }
  case SH_RECT:
    return p.x >= s->u.rect.lo.x && p.x <= s->u.rect.hi.x && p.y >= s->u.rect.lo.y && p.y <= s->u.rect.hi.y;
  case SH_ELLIPSE: {
    double dx = (p.x - s->u.ellipse.c.x) / s->u.ellipse.rx, dy = (p.y - s->u.ellipse.c.y) / s->u.ellipse.ry;
    return dx * dx + dy * dy <= 1;
  }
  case SH_TRIANGLE: {
    const struct vec2 *a = &s->u.tri.a, *b = &s->u.tri.b, *c = &s->u.tri.c;
    double d1 = (p.x - b->x) * (a->y - b->y) - (a->x - b->x) * (p.y - b->y);
    double d2 = (p.x - c->x) * (b->y - c->y) - (b->x - c->x) * (p.y - c->y);
    double d3 = (p.x - a->x) * (c->y - a->y) - (c->x - a->x) * (p.y - a->y);
    /* Each d tells on which side of an edge p lies. Mixed signs mean outside; a zero is on an edge
       line and counts for either side, and both corner orders work. */
    int neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
  }
  case SH_POLYGON: {
    int inside = 0;
    const struct vec2 *v = s->u.poly.pts;
    /* Starts j at the last point so the closing edge is tested too. Each edge crossed by a ray
       from p towards larger x flips inside. The first test also keeps the division from seeing an
       edge with equal y values. */
    for (u32 i = 0, j = s->u.poly.n - 1; i < s->u.poly.n; j = i++)
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    return inside;
  }
  case SH_SEGMENT: {
    double dx = s->u.seg.b.x - s->u.seg.a.x, dy = s->u.seg.b.y - s->u.seg.a.y;
    double len2 = dx * dx + dy * dy;
    /* t is the position of the nearest point along the line, 0 at a and 1 at b. A segment of zero
       length uses a. */
    double t = len2 > 0 ? ((p.x - s->u.seg.a.x) * dx + (p.y - s->u.seg.a.y) * dy) / len2 : 0;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    double ex = s->u.seg.a.x + t * dx - p.x, ey = s->u.seg.a.y + t * dy - p.y;
    /* The distance limit is half the width, and squared that is width * width / 4. Clamping t
       makes the ends round. */
    return ex * ex + ey * ey <= s->u.seg.width * s->u.seg.width / 4;
  }
  }
  return 0;
}

const char *shape_name(enum shape_kind k) {
  switch (k) {
  case SH_CIRCLE: return "circle";
  case SH_RECT: return "rectangle";
  case SH_TRIANGLE: return "triangle";
  case SH_POLYGON: return "polygon";
  case SH_ELLIPSE: return "ellipse";
  case SH_SEGMENT: return "segment";
  }
  return "unknown";
}

/* An HTTP/1.1 request line and header parser, as a state machine. */
enum http_method { M_GET, M_HEAD, M_POST, M_PUT, M_DELETE, M_OPTIONS, M_PATCH, M_TRACE, M_CONNECT, M_UNKNOWN };

struct http_header {
  /* Both point into the parsed buffer and have no terminator, so the lengths must be used. */
  const char *name, *value;
  u16 name_len, value_len;
};

struct http_request {
  enum http_method method;
  const char *path;
  size_t path_len;
  int version_minor;
  struct http_header headers[32];
  int nheaders;
  /* -1 when the request has no such header, which keeps it apart from a length of 0. */
  long content_length;
  int keep_alive, chunked;
};

enum http_state { S_METHOD, S_PATH, S_VERSION, S_LINE_END, S_HNAME, S_HVALUE_START, S_HVALUE, S_HLINE_END, S_DONE };

/* Chooses by length first, so each memcmp reads only the n bytes of the token. Methods are matched
   in upper case only. */
static enum http_method method_of(const char *s, size_t n) {
  switch (n) {
  case 3:
    if (!memcmp(s, "GET", 3)) return M_GET;
    if (!memcmp(s, "PUT", 3)) return M_PUT;
    break;
  case 4:
    if (!memcmp(s, "HEAD", 4)) return M_HEAD;
    if (!memcmp(s, "POST", 4)) return M_POST;
    break;
  case 5:
    if (!memcmp(s, "PATCH", 5)) return M_PATCH;
    if (!memcmp(s, "TRACE", 5)) return M_TRACE;
    break;
  case 6:
    if (!memcmp(s, "DELETE", 6)) return M_DELETE;
    break;
  case 7:
    if (!memcmp(s, "OPTIONS", 7)) return M_OPTIONS;
    if (!memcmp(s, "CONNECT", 7)) return M_CONNECT;
    break;
  }
  return M_UNKNOWN;
}

/* Folds the case of a only, so b must be given in lower case. The last test rejects an a that is
   merely a prefix of b. */
static int ieq(const char *a, size_t n, const char *b) {
  for (size_t i = 0; i < n; i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (x != y) return 0;
  }
  return b[n] == 0;
}

/* Returns the number of bytes up to and including the blank line, 0 when more input is needed, -1
   for malformed input and -2 for too many headers. No state survives between calls, so after a 0
   the caller passes the whole buffer again from its start. */
long http_parse(const char *buf, size_t len, struct http_request *r) {
  enum http_state st = S_METHOD;
  /* Start of the token being read. It moves forward whenever a token ends. */
  const char *mark = buf;
  memset(r, 0, sizeof *r);
  r->content_length = -1;
  for (size_t i = 0; i < len; i++) {
    char c = buf[i];
    switch (st) {
    case S_METHOD:
      if (c == ' ') {
        r->method = method_of(mark, (size_t)(buf + i - mark));
        if (r->method == M_UNKNOWN) return -1;
        mark = buf + i + 1;
        st = S_PATH;
      } else if (c < 'A' || c > 'Z')
        return -1;
      break;
    case S_PATH:
      if (c == ' ') {
        r->path = mark;
        r->path_len = (size_t)(buf + i - mark);
        mark = buf + i + 1;
        st = S_VERSION;
      } else if ((u8)c <= 32 || c == 127)
        return -1;
      break;
    case S_VERSION:
      if (c == '\r') {
        /* The version must be exactly 8 bytes, "HTTP/1." and one digit. */
        if (buf + i - mark != 8 || memcmp(mark, "HTTP/1.", 7) || mark[7] < '0' || mark[7] > '9') return -1;
        r->version_minor = mark[7] - '0';
        /* Connections persist by default from HTTP/1.1 on. A Connection header further down can
           override this. */
        r->keep_alive = r->version_minor >= 1;
        st = S_LINE_END;
      }
      break;
    case S_LINE_END:
    case S_HLINE_END:
      if (c != '\n') return -1;
      st = S_HNAME;
      mark = buf + i + 1;
      break;
    case S_HNAME:
      /* A carriage return at the very start of a header line is the blank line that ends the
         headers. */
      if (c == '\r' && mark == buf + i) {
        st = S_DONE;
        break;
      }
      if (c == '\n' && mark == buf + i - 1 && buf[i - 1] == '\r')
        return (long)(i + 1);
      if (c == ':') {
        /* Checked before the name is stored, so the array is never written beyond its 32 entries. */
        if (r->nheaders == 32) return -2;
        r->headers[r->nheaders].name = mark;
        r->headers[r->nheaders].name_len = (u16)(buf + i - mark);
        st = S_HVALUE_START;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return -1;
      break;
    case S_HVALUE_START:
      if (c == ' ' || c == '\t') break;
      /* The first character that isn't blank begins the value and is handled at once by the next
         case. For an empty value that is the carriage return itself, giving length 0. */
      mark = buf + i;
      st = S_HVALUE;
      /* fall through */
    case S_HVALUE:
      if (c == '\r') {
        /* The header counts only from here, once its value is complete. */
        struct http_header *h = &r->headers[r->nheaders++];
        h->value = mark;
        h->value_len = (u16)(buf + i - mark);
        /* Blanks before the line end aren't part of the value. */
        while (h->value_len && (h->value[h->value_len - 1] == ' ' || h->value[h->value_len - 1] == '\t'))
          h->value_len--;
        if (ieq(h->name, h->name_len, "content-length")) {
          long v = 0;
          for (u16 k = 0; k < h->value_len; k++) {
            if (h->value[k] < '0' || h->value[k] > '9') return -1;
            v = v * 10 + (h->value[k] - '0');
          }
          r->content_length = v;
        } else if (ieq(h->name, h->name_len, "connection")) {
          if (ieq(h->value, h->value_len, "close")) r->keep_alive = 0;
          else if (ieq(h->value, h->value_len, "keep-alive")) r->keep_alive = 1;
        } else if (ieq(h->name, h->name_len, "transfer-encoding")) {
          r->chunked = ieq(h->value, h->value_len, "chunked");
        }
        st = S_HLINE_END;
      }
      break;
    case S_DONE:
      return c == '\n' ? (long)(i + 1) : -1;
    }
  }
  /* The input ended before the blank line. r may be partly filled and shouldn't be used yet. */
  return 0;
}

const char *http_status_text(int code) {
  switch (code) {
  case 100: return "Continue";
  case 101: return "Switching Protocols";
  case 200: return "OK";
  case 201: return "Created";
  case 202: return "Accepted";
  case 204: return "No Content";
  case 206: return "Partial Content";
  case 301: return "Moved Permanently";
  case 302: return "Found";
  case 303: return "See Other";
  case 304: return "Not Modified";
  case 307: return "Temporary Redirect";
  case 308: return "Permanent Redirect";
  case 400: return "Bad Request";
  case 401: return "Unauthorized";
  case 403: return "Forbidden";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 406: return "Not Acceptable";
  case 408: return "Request Timeout";
  case 409: return "Conflict";
  case 410: return "Gone";
  case 411: return "Length Required";
  case 413: return "Payload Too Large";
  case 414: return "URI Too Long";
  case 415: return "Unsupported Media Type";
  case 416: return "Range Not Satisfiable";
  case 418: return "I'm a teapot";
  case 429: return "Too Many Requests";
  case 500: return "Internal Server Error";
  case 501: return "Not Implemented";
  case 502: return "Bad Gateway";
  case 503: return "Service Unavailable";
  case 504: return "Gateway Timeout";
  case 505: return "HTTP Version Not Supported";
  /* Codes in the valid range without an entry get a generic text, others NULL. */
  default: return code >= 100 && code < 600 ? "Unknown" : NULL;
  }
}

/* Calendar arithmetic on the proleptic Gregorian calendar. */
struct date {
  i32 year;
  u8 month, day;
};

struct datetime {
  struct date d;
  u8 hour, minute, second;
  /* Minutes ahead of UTC; the other fields hold local time. */
  i16 utc_offset_minutes;
};

int is_leap(i32 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(i32 y, int m) {
  switch (m) {
  case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
  case 4: case 6: case 9: case 11: return 30;
  case 2: return is_leap(y) ? 29 : 28;
  default: return 0;
  }
}

/* Returns days since 1970-01-01. Years are counted from March, so that a leap day falls at the end
   of the year and doesn't shift the months. */
i64 days_from_civil(i32 y, unsigned m, unsigned d) {
  y -= m <= 2;
  /* An era is 400 years, or 146097 days, after which the calendar repeats. The y - 399 makes the
     division round down for negative years. */
  i64 era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = (unsigned)(y - era * 400);
  /* The expression gives the days before each month counted from March: 0, 31, 61, 92 and so on. */
  unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  /* 719468 is the number of days from 0000-03-01 to 1970-01-01. For that date era is 4 and doe is
     135080, so 584388 + 135080 - 719468 gives 0. */
  return era * 146097 + (i64)doe - 719468;
}

/* Inverse of days_from_civil, taking the same steps backwards. */
struct date civil_from_days(i64 z) {
  z += 719468;
  i64 era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = (unsigned)(z - era * 146097);
  /* Removes the leap days before dividing by 365. With doe 135080 this is (135080 - 92 + 3 - 0) /
     365, which is 369. */
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  i64 y = (i64)yoe + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  unsigned m = mp < 10 ? mp + 3 : mp - 9;
  /* January and February belong to the March-based year before, so the year goes up by one for
     them. */
  struct date r = {(i32)(y + (m <= 2)), (u8)m, (u8)d};
  return r;
}

/* Sunday is 0. Day 0 was a Thursday, hence the 4. The second form keeps the result within 0 to 6
   for negative counts, where % would go below zero: z = -5 gives 6. */
int weekday(struct date d) {
  i64 z = days_from_civil(d.year, d.month, d.day);
  return (int)(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

/* Counts from 1, so January 1st is day 1. */
int day_of_year(struct date d) {
  int n = d.day;
  for (int m = 1; m < d.month; m++)
    n += days_in_month(d.year, m);
  return n;
}

/* ISO weeks start on Monday, and week 1 is the one holding the first Thursday. The week may belong
   to a neighbouring year, which is stored in week_year. */
int iso_week(struct date d, i32 *week_year) {
  /* Turns Sunday-based days into Monday = 0. */
  int wd = (weekday(d) + 6) % 7;
  int doy = day_of_year(d) - 1;
  int w = (doy - wd + 10) / 7;
  *week_year = d.year;
  /* The day lies in the last week of the year before, which is the week of that year's December
     31st. For 2021-01-01 w is 0, and the second call returns 53 for 2020. That day never gives w <
     1, so the recursion ends there. */
  if (w < 1) {
    *week_year = d.year - 1;
    struct date last = {d.year - 1, 12, 31};
    return iso_week(last, week_year);
  }
  if (w == 53) {
    int jan1 = (weekday((struct date){d.year, 1, 1}) + 6) % 7;
    /* A year has 53 weeks only if it starts on a Thursday, or on a Wednesday in a leap year.
       Otherwise the day is in week 1 of the next year, as 2018-12-31 is. */
    if (!(jan1 == 3 || (jan1 == 2 && is_leap(d.year)))) {
      *week_year = d.year + 1;
      return 1;
    }
  }
  return w;
}

i64 datetime_to_unix(const struct datetime *t) {
  /* The fields are local time, so the offset is taken away to reach UTC: 01:00 at +60 is 00:00
     UTC. */
  return days_from_civil(t->d.year, t->d.month, t->d.day) * 86400 + t->hour * 3600 + t->minute * 60 + t->second -
         t->utc_offset_minutes * 60;
}

void unix_to_datetime(i64 s, struct datetime *t) {
  /* Rounds down for times before 1970, so rem stays within 0 to 86399. For s = -1 days is -1 and
     rem 86399, which is 23:59:59 on 1969-12-31. */
  i64 days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  i64 rem = s - days * 86400;
  t->d = civil_from_days(days);
  t->hour = (u8)(rem / 3600);
  t->minute = (u8)(rem / 60 % 60);
  t->second = (u8)(rem % 60);
  /* The fields are in UTC; an earlier offset in t is overwritten. */
  t->utc_offset_minutes = 0;
}

static const char *const month_names[] = {"January", "February", "March", "April", "May", "June", "July",
                                          "August", "September", "October", "November", "December"};
static const char *const day_names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

/* Expands fmt into out, cuts the text when it doesn't fit and returns the length written. cap must
   be at least 1, since the terminator is written in any case. */
size_t format_date(const struct datetime *t, const char *fmt, char *out, size_t cap) {
  size_t n = 0;
/* Keeps one byte free for the terminator and drops what doesn't fit. */
#define OUT(c) do { if (n + 1 < cap) out[n++] = (c); } while (0)
/* Collects digits lowest first, adds zeros up to width w and writes them in reverse: 7 with width
   2 gives 07. */
#define NUM(v, w) do { int _v = (v); char _t[8]; int _k = 0; do { _t[_k++] = (char)('0' + _v % 10); _v /= 10; } while (_v || _k < (w)); while (_k) OUT(_t[--_k]); } while (0)
  for (; *fmt; fmt++) {
    if (*fmt != '%') {
      OUT(*fmt);
      continue;
    }
    const char *s = NULL;
    switch (*++fmt) {
    case 'Y': NUM(t->d.year, 4); break;
    case 'm': NUM(t->d.month, 2); break;
    case 'd': NUM(t->d.day, 2); break;
    case 'H': NUM(t->hour, 2); break;
    case 'M': NUM(t->minute, 2); break;
    case 'S': NUM(t->second, 2); break;
    case 'j': NUM(day_of_year(t->d), 3); break;
    case 'B': s = month_names[(t->d.month - 1) % 12]; break;
    case 'A': s = day_names[weekday(t->d)]; break;
    case 'b':
      for (int k = 0; k < 3; k++) OUT(month_names[(t->d.month - 1) % 12][k]);
      break;
    case 'a':
      for (int k = 0; k < 3; k++) OUT(day_names[weekday(t->d)][k]);
      break;
    case 'z': {
      int off = t->utc_offset_minutes;
      /* The sign is written first, because an offset of -30 has 0 hours and would lose it. The
         result is -0030. */
      OUT(off < 0 ? '-' : '+');
      if (off < 0) off = -off;
      NUM(off / 60, 2);
      NUM(off % 60, 2);
      break;
    }
    case '%': OUT('%'); break;
    /* The format ends in a lone %. Stepping back lets the loop's own increment land on the
       terminator again instead of beyond it. */
    case 0: fmt--; break;
    default: OUT('%'); OUT(*fmt);
    }
    if (s)
      while (*s) OUT(*s++);
  }
  out[n] = 0;
  return n;
#undef OUT
#undef NUM
}

/* A JSON tokenizer and a validator over its tokens. */
enum json_tok { J_EOF, J_LBRACE, J_RBRACE, J_LBRACK, J_RBRACK, J_COLON, J_COMMA, J_STRING, J_NUMBER, J_TRUE, J_FALSE, J_NULL, J_ERROR };

struct json_lexer {
  const char *p, *end;
  /* Start of the latest token in the input; a string's token includes both quotes. */
  const char *tok_start;
  size_t tok_len;
  /* Written only for J_NUMBER, and otherwise holds the value of an earlier number. */
  double number;
};

/* Skips blanks, reads one token and moves p past it. Escapes in strings are checked but not
   decoded. A character that starts no token leaves p in place, so a caller should stop at the
   first J_ERROR. */
enum json_tok json_next(struct json_lexer *lx) {
  const char *p = lx->p;
  while (p < lx->end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
    p++;
  lx->tok_start = p;
  if (p == lx->end) {
    lx->p = p;
    return J_EOF;
  }
  enum json_tok t;
  switch (*p) {
  case '{': t = J_LBRACE; p++; break;
  case '}': t = J_RBRACE; p++; break;
  case '[': t = J_LBRACK; p++; break;
  case ']': t = J_RBRACK; p++; break;
  case ':': t = J_COLON; p++; break;
  case ',': t = J_COMMA; p++; break;
  case '"':
    /* Counts as an error until the closing quote is found, which covers input that ends early and
       raw control characters. */
    t = J_ERROR;
    for (p++; p < lx->end; p++) {
      if (*p == '"') {
        p++;
        t = J_STRING;
        break;
      }
      if (*p == '\\') {
        if (++p == lx->end) break;
        switch (*p) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
        case 'u':
          for (int k = 0; k < 4; k++) {
            if (++p == lx->end) goto bad;
            char c = *p;
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) goto bad;
          }
          break;
        default: goto bad;
        }
      } else if ((u8)*p < 32)
        break;
    }
    break;
  case 't':
    t = lx->end - p >= 4 && !memcmp(p, "true", 4) ? J_TRUE : J_ERROR;
    p += 4;
    break;
  case 'f':
    t = lx->end - p >= 5 && !memcmp(p, "false", 5) ? J_FALSE : J_ERROR;
    p += 5;
    break;
  case 'n':
    t = lx->end - p >= 4 && !memcmp(p, "null", 4) ? J_NULL : J_ERROR;
    p += 4;
    break;
  default: {
    const char *s = p;
    double v = 0, sign = 1;
    if (p < lx->end && *p == '-') { sign = -1; p++; }
    if (p == lx->end || *p < '0' || *p > '9') goto bad;
    /* Nothing may follow a leading zero in the whole part, so "012" is read as two numbers, 0 and
       12. */
    if (*p == '0') p++;
    else while (p < lx->end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    if (p < lx->end && *p == '.') {
      double f = 0.1;
      /* A decimal point needs at least one digit after it, as the exponent does below. */
      if (++p == lx->end || *p < '0' || *p > '9') goto bad;
      while (p < lx->end && *p >= '0' && *p <= '9') { v += (*p++ - '0') * f; f /= 10; }
    }
    if (p < lx->end && (*p == 'e' || *p == 'E')) {
      int e = 0, en = 0;
      p++;
      if (p < lx->end && (*p == '+' || *p == '-')) en = *p++ == '-';
      if (p == lx->end || *p < '0' || *p > '9') goto bad;
      while (p < lx->end && *p >= '0' && *p <= '9') e = e * 10 + (*p++ - '0');
      while (e--) v = en ? v / 10 : v * 10;
    }
    (void)s;
    lx->number = sign * v;
    t = J_NUMBER;
  }
  }
  lx->tok_len = (size_t)(p - lx->tok_start);
  lx->p = p;
  return t;
bad:
  lx->p = p;
  return J_ERROR;
}

/* Runs the tokens through a small state machine. expect_value says that a value may come next,
   after_key that a string was just read as a key. max_depth gets the deepest nesting, 0 for a
   single scalar. */
int json_validate(const char *s, size_t n, int *max_depth) {
  struct json_lexer lx = {s, s + n, NULL, 0, 0};
  char stack[256];
  int sp = 0, expect_value = 1, after_key = 0;
  *max_depth = 0;
  for (;;) {
    enum json_tok t = json_next(&lx);
    switch (t) {
    case J_EOF:
      /* Input must end outside all brackets and after a value, so empty input fails. */
      return sp == 0 && !expect_value ? 0 : -1;
    case J_ERROR:
      return -1;
    case J_LBRACE:
    case J_LBRACK:
      /* The stack holds 256 levels; deeper nesting is refused. */
      if (!expect_value || sp == 256) return -1;
      stack[sp++] = t == J_LBRACE ? '{' : '[';
      if (sp > *max_depth) *max_depth = sp;
      expect_value = t == J_LBRACK;
      after_key = 0;
      /* An object begins with a key, not a value. */
      if (t == J_LBRACE) expect_value = 0;
      break;
    case J_RBRACE:
    case J_RBRACK:
      if (!sp || stack[sp - 1] != (t == J_RBRACE ? '{' : '[')) return -1;
      sp--;
      expect_value = 0;
      break;
    case J_COLON:
      if (!after_key) return -1;
      after_key = 0;
      expect_value = 1;
      break;
    case J_COMMA:
      if (expect_value || !sp) return -1;
      if (stack[sp - 1] == '[') expect_value = 1;
      break;
    case J_STRING:
      /* Inside an object, a string where no value is due is taken as a key. Elsewhere it is
         handled like any other value. */
      if (sp && stack[sp - 1] == '{' && !expect_value) {
        after_key = 1;
        break;
      }
      /* fall through */
    case J_NUMBER:
    case J_TRUE:
    case J_FALSE:
    case J_NULL:
      /* This also refuses a second value at top level, as in "1 2". */
      if (!expect_value) return -1;
      expect_value = 0;
      break;
    }
  }
}

/* Arbitrary-precision unsigned integers in 32-bit limbs. */
struct bigint {
  /* Lowest limb first. n counts the limbs in use and the top one is never 0, so zero has n = 0.
     big_cmp relies on this. */
  u32 limb[64];
  int n;
};

void big_from_u64(struct bigint *r, u64 v) {
  r->n = 0;
  while (v) {
    r->limb[r->n++] = (u32)v;
    v >>= 32;
  }
}

int big_cmp(const struct bigint *a, const struct bigint *b) {
  /* Without leading zero limbs, the number with more limbs is the larger one. */
  if (a->n != b->n) return a->n < b->n ? -1 : 1;
  for (int i = a->n - 1; i >= 0; i--)
    if (a->limb[i] != b->limb[i]) return a->limb[i] < b->limb[i] ? -1 : 1;
  return 0;
}

/* r may be the same object as a or b, since each limb is read before it is written and n is set
   last. Returns -1 when the sum needs a 65th limb. */
int big_add(struct bigint *r, const struct bigint *a, const struct bigint *b) {
  int n = a->n > b->n ? a->n : b->n;
  u64 carry = 0;
  for (int i = 0; i < n; i++) {
    u64 s = carry + (i < a->n ? a->limb[i] : 0) + (i < b->n ? b->limb[i] : 0);
    r->limb[i] = (u32)s;
    carry = s >> 32;
  }
  if (carry) {
    if (n == 64) return -1;
    r->limb[n++] = (u32)carry;
  }
  r->n = n;
  return 0;
}

int big_sub(struct bigint *r, const struct bigint *a, const struct bigint *b) {
  /* The type has no sign, so a smaller a is refused, and r is left untouched. */
  if (big_cmp(a, b) < 0) return -1;
  i64 borrow = 0;
  for (int i = 0; i < a->n; i++) {
    i64 d = (i64)a->limb[i] - (i < b->n ? b->limb[i] : 0) - borrow;
    borrow = d < 0;
    /* Adds 2^32 back when the difference went below zero: -1 becomes 0xffffffff with a borrow of
       1. */
    r->limb[i] = (u32)(d + (borrow << 32));
  }
  r->n = a->n;
  while (r->n && !r->limb[r->n - 1]) r->n--;
  return 0;
}

int big_mul(struct bigint *r, const struct bigint *a, const struct bigint *b) {
  /* The product is built apart from r, so r may be the same object as a or b. */
  u32 t[128] = {0};
  /* Decided by the limb counts alone, so a product that might just fit in 64 limbs can be refused
     as well. */
  if (a->n + b->n > 64) return -1;
  for (int i = 0; i < a->n; i++) {
    u64 carry = 0;
    for (int j = 0; j < b->n; j++) {
      /* Can't overflow: the largest product plus two full limbs is exactly 2^64 - 1. */
      u64 p = (u64)a->limb[i] * b->limb[j] + t[i + j] + carry;
      t[i + j] = (u32)p;
      carry = p >> 32;
    }
    t[i + b->n] = (u32)carry;
  }
  r->n = a->n + b->n;
  memcpy(r->limb, t, sizeof(u32) * (size_t)r->n);
  while (r->n && !r->limb[r->n - 1]) r->n--;
  return 0;
}

/* Divides a in place and returns the remainder. d must not be 0. */
u32 big_divmod_small(struct bigint *a, u32 d) {
  u64 rem = 0;
  for (int i = a->n - 1; i >= 0; i--) {
    /* rem is smaller than d, so the quotient of this 64-bit value always fits in one limb. */
    u64 cur = rem << 32 | a->limb[i];
    a->limb[i] = (u32)(cur / d);
    rem = cur % d;
  }
  while (a->n && !a->limb[a->n - 1]) a->n--;
  return (u32)rem;
}

size_t big_to_decimal(const struct bigint *a, char *out) {
  struct bigint t = *a;
  /* 64 limbs are 2048 bits, or at most 617 decimal digits. */
  char tmp[700];
  size_t n = 0;
  if (!t.n) tmp[n++] = '0';
  while (t.n) {
    /* Takes off nine digits per division, as 10^9 is the largest power of ten in a u32. */
    u32 r = big_divmod_small(&t, 1000000000);
    for (int k = 0; k < 9; k++) {
      tmp[n++] = (char)('0' + r % 10);
      r /= 10;
      /* Stops early only in the highest group. Lower groups keep their zeros: 5000000000 gives
         nine zeros and then 5. */
      if (!t.n && !r) break;
    }
  }
  for (size_t i = 0; i < n; i++) out[i] = tmp[n - 1 - i];
  out[n] = 0;
  return n;
}

void big_shift_left(struct bigint *a, unsigned bits) {
  unsigned words = bits / 32, s = bits % 32;
  if (!a->n) return;
  int n = a->n + (int)words + 1;
  /* Bits shifted beyond limb 64 are lost without a report. */
  if (n > 64) n = 64;
  /* Goes from the top down, because each limb is built from lower ones that must not be
     overwritten yet. */
  for (int i = n - 1; i >= 0; i--) {
    int src = i - (int)words;
    u64 hi = src >= 0 && src < a->n ? a->limb[src] : 0;
    u64 lo = src - 1 >= 0 && src - 1 < a->n ? a->limb[src - 1] : 0;
    a->limb[i] = (u32)(s ? (hi << s | lo >> (32 - s)) : hi);
  }
  a->n = n;
  while (a->n && !a->limb[a->n - 1]) a->n--;
}

/* Multiplies by doubling and adding, so no step needs more than 64 bits. m must not be 0. */
u64 mulmod(u64 a, u64 b, u64 m) {
  u64 r = 0;
  a %= m;
  while (b) {
    /* Comparing with m - a gives the sum modulo m without forming r + a, which could overflow. It
       needs both r and a below m, hence the reduction at the start. */
    if (b & 1) r = r >= m - a ? r - (m - a) : r + a;
    a = a >= m - a ? a - (m - a) : a + a;
    b >>= 1;
  }
  return r;
}

u64 powmod(u64 b, u64 e, u64 m) {
  /* Gives 0 for m = 1, where each result must be 0. */
  u64 r = 1 % m;
  while (e) {
    if (e & 1) r = mulmod(r, b, m);
    b = mulmod(b, b, m);
    e >>= 1;
  }
  return r;
}

/* Miller-Rabin test. With these twelve bases the answer is exact for every 64-bit number, not just
   probable. */
int is_prime_u64(u64 n) {
  static const u64 bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  if (n < 2) return 0;
  for (size_t i = 0; i < COUNT(bases); i++) {
    if (n == bases[i]) return 1;
    /* Also removes all even numbers above 2, so n - 1 below is even and the loop that halves it
       has work to do. */
    if (n % bases[i] == 0) return 0;
  }
  u64 d = n - 1;
  int s = 0;
  /* Writes n - 1 as d * 2^s with d odd; for 41 that is 5 * 2^3. */
  while (!(d & 1)) { d >>= 1; s++; }
  for (size_t i = 0; i < COUNT(bases); i++) {
    u64 x = powmod(bases[i], d, n);
    /* This base gives no proof that n is composite. Otherwise repeated squaring must reach n - 1,
       or n isn't prime. */
    if (x == 1 || x == n - 1) continue;
    int composite = 1;
    for (int r = 1; r < s; r++) {
      x = mulmod(x, x, n);
      if (x == n - 1) { composite = 0; break; }
    }
    if (composite) return 0;
  }
  return 1;
}

/* Binary gcd using shifts and subtraction. The zero cases come first because __builtin_ctzll is
   undefined for 0. */
u64 gcd_u64(u64 a, u64 b) {
  if (!a) return b;
  if (!b) return a;
  /* The power of two shared by both numbers is set aside and put back at the end. For 48 and 36 it
     is 2, the odd parts lead to 3, and 3 << 2 is 12. */
  int shift = __builtin_ctzll(a | b);
  a >>= __builtin_ctzll(a);
  do {
    b >>= __builtin_ctzll(b);
    if (a > b) { u64 t = a; a = b; b = t; }
    /* Both are odd here, so the difference is even and the next round can shift it. */
    b -= a;
  } while (b);
  return a << shift;
}

/* A pool allocator of fixed-size blocks, with a free list per pool. */
struct pool {
  u8 *memory;
  size_t block, count;
  /* Each free block stores the address of the next free one in its first bytes, so the list needs
     no extra memory. */
  void *free_list;
  size_t used, peak;
};

int pool_init(struct pool *p, size_t block, size_t count) {
  /* A block must be able to hold the list pointer while it is free. Sizes are then rounded up to a
     multiple of 8, so 12 becomes 16. */
  if (block < sizeof(void *)) block = sizeof(void *);
  block = (block + 7) & ~(size_t)7;
  p->memory = malloc(block * count);
  if (!p->memory) return -1;
  p->block = block;
  p->count = count;
  p->free_list = NULL;
  /* Built from the last block to the first, so allocation hands out the lowest address first. */
  for (size_t i = count; i-- > 0;) {
    void **b = (void **)(p->memory + i * block);
    *b = p->free_list;
    p->free_list = b;
  }
  p->used = p->peak = 0;
  return 0;
}

/* Returns NULL when the pool is used up; it doesn't grow. Blocks aren't cleared and still hold old
   bytes. */
void *pool_alloc(struct pool *p) {
  void **b = p->free_list;
  if (!b) return NULL;
  p->free_list = *b;
  if (++p->used > p->peak) p->peak = p->used;
  return b;
}

void pool_free(struct pool *p, void *ptr) {
  if (!ptr) return;
  /* The pointer must lie in this pool and at the start of a block. Anything else ends the program,
     as it would corrupt the list. */
  if ((u8 *)ptr < p->memory || (u8 *)ptr >= p->memory + p->block * p->count || ((u8 *)ptr - p->memory) % p->block)
    abort();
  *(void **)ptr = p->free_list;
  p->free_list = ptr;
  p->used--;
}

/* An arena with alignment. */
struct arena {
  u8 *base;
  size_t size, top;
};

void *arena_alloc(struct arena *a, size_t n, size_t align) {
  /* Rounds top up to align, which must be a power of two: 13 with align 8 becomes 16. The offset
     is aligned, not the address, so base needs that alignment itself. */
  size_t at = (a->top + align - 1) & ~(align - 1);
  /* Subtracting instead of adding n keeps a huge n from wrapping. top isn't changed on failure. */
  if (at > a->size || n > a->size - at) return NULL;
  a->top = at + n;
  return a->base + at;
}

/* Bit sets. */
struct bitset {
  u64 *w;
  size_t nbits;
};

/* These three don't compare i with nbits, so the caller must keep it in range. */
void bs_set(struct bitset *b, size_t i) { b->w[i / 64] |= 1ull << (i % 64); }
void bs_clear(struct bitset *b, size_t i) { b->w[i / 64] &= ~(1ull << (i % 64)); }
int bs_test(const struct bitset *b, size_t i) { return (int)(b->w[i / 64] >> (i % 64) & 1); }

size_t bs_count(const struct bitset *b) {
  size_t n = 0;
  /* Counts whole words, so unused bits of the last word must be 0. */
  for (size_t i = 0; i < (b->nbits + 63) / 64; i++) n += (size_t)__builtin_popcountll(b->w[i]);
  return n;
}

/* Returns the first set bit at or after from, or -1. Passing the last result plus 1 walks through
   all set bits. */
long bs_next(const struct bitset *b, size_t from) {
  size_t words = (b->nbits + 63) / 64;
  for (size_t i = from / 64; i < words; i++) {
    u64 w = b->w[i];
    /* Hides bits below from, in the first word only. */
    if (i == from / 64) w &= ~0ull << (from % 64);
    if (w) {
      size_t r = i * 64 + (size_t)__builtin_ctzll(w);
      return r < b->nbits ? (long)r : -1;
    }
  }
  return -1;
}

/* r sets the length, so a and b need at least as many words. r may be one of them. */
void bs_and(struct bitset *r, const struct bitset *a, const struct bitset *b) {
  for (size_t i = 0; i < (r->nbits + 63) / 64; i++) r->w[i] = a->w[i] & b->w[i];
}

void bs_or(struct bitset *r, const struct bitset *a, const struct bitset *b) {
  for (size_t i = 0; i < (r->nbits + 63) / 64; i++) r->w[i] = a->w[i] | b->w[i];
}

/* Counts the primes below n. The bit set must start cleared and hold at least n bits; for n = 10
   the result is 4. */
size_t sieve(struct bitset *composite, size_t n) {
  size_t count = 0;
  for (size_t i = 2; i < n; i++) {
    if (bs_test(composite, i)) continue;
    count++;
    /* Smaller multiples of i have a smaller prime factor and are marked already. */
    for (size_t j = i * i; j < n; j += i) bs_set(composite, j);
  }
  return count;
}

/* CSV fields with quotes. */
int csv_split(const char *line, char *buf, const char **fields, int max) {
  int n = 0;
  const char *p = line;
  char *o = buf;
  while (n < max) {
    /* Fields are copied one after another into buf, each with a terminator. A buffer as long as
       the line plus its terminator is enough. */
    fields[n++] = o;
    if (*p == '"') {
      for (p++;; p++) {
        if (!*p) return -1;
        if (*p == '"') {
          /* Two quotes in a row inside a quoted field stand for one quote; a single one closes the
             field. */
          if (p[1] == '"') { *o++ = '"'; p++; }
          else { p++; break; }
        } else *o++ = *p;
      }
    } else
      while (*p && *p != ',' && *p != '\n') *o++ = *p++;
    *o++ = 0;
    /* Only a comma leads to another field, so "a," gives "a" and an empty one. */
    if (*p != ',') break;
    p++;
  }
  return n;
}

/* A tiny regular expression matcher: literals, '.', '*', '+', '?', '^', '$'. */
static int re_here(const char *re, const char *s);

/* Takes as many characters as c allows, then gives them back one at a time until the rest of the
   pattern fits. For "a*ab" on "aaab" it takes three and returns one. min is 0 for '*' and 1 for
   '+'. */
static int re_repeat(char c, int min, const char *re, const char *s) {
  const char *t = s;
  while (*t && (*t == c || c == '.')) t++;
  for (; t >= s + min; t--)
    if (re_here(re, t)) return 1;
  return 0;
}

/* Matches re at exactly this place in s. An empty pattern matches, so trailing text is allowed
   unless the pattern ends in '$'. */
static int re_here(const char *re, const char *s) {
  if (!re[0]) return 1;
  if (re[1] == '*') return re_repeat(re[0], 0, re + 2, s);
  if (re[1] == '+') return re_repeat(re[0], 1, re + 2, s);
  if (re[1] == '?') {
    /* Tries with the optional character first, then without it. */
    if (*s && (re[0] == '.' || re[0] == *s) && re_here(re + 2, s + 1)) return 1;
    return re_here(re + 2, s);
  }
  if (re[0] == '$' && !re[1]) return !*s;
  if (*s && (re[0] == '.' || re[0] == *s)) return re_here(re + 1, s + 1);
  return 0;
}

int re_match(const char *re, const char *s) {
  if (re[0] == '^') return re_here(re + 1, s);
  /* The test comes after the attempt, so the empty end of s is tried too. Patterns like "$" or
     "x*" need that on empty text. */
  do {
    if (re_here(re, s)) return 1;
  } while (*s++);
  return 0;
}
