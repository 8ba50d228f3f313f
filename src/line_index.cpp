// The sparse index of line starts behind the message echo.
#include "line_index.h"

#include <cstring>

#include "supp.h"

size_t next_line_start(const char *text, size_t limit, size_t at, bool plain) {
  if (at >= limit) return no_line;
  if (plain) {
    const void *nl = memchr(text + at, '\n', limit - at);
    return nl ? size_t(static_cast<const char *>(nl) - text) + 1 : no_line;
  }
  size_t i = at;
  while (i < limit && text[i] != '\n' && text[i] != '\r') i++;
  if (i >= limit) return no_line;
  if (text[i++] == '\r' && i < limit && text[i] == '\n') i++;
  return i;
}

namespace {

void add_mark(line_index *ix, uint32_t at) {
  if (ix->count == ix->room) {
    ix->room = ix->room ? ix->room * 2 : 64;
    ix->marks = static_cast<uint32_t *>(realloc_mem(ix->marks, ix->room * sizeof(uint32_t)));
  }
  ix->marks[ix->count++] = at;
}

// Finds line starts beyond the furthest one known until `line` is reached
// or the line start passes `offset`; false once the text has no more lines.
bool extend(line_index *ix, indexed_text t, uint32_t line, size_t offset) {
  if (ix->last_line == 0) {
    if (t.size == 0) {
      ix->at_end = true;
      return false;
    }
    add_mark(ix, 0);
    ix->last_line = 1;
    ix->last_at = 0;
  }
  while (ix->last_line < line && ix->last_at < offset) {
    if (ix->at_end) return false;
    size_t next = next_line_start(t.text, t.size, ix->last_at, t.plain);
    if (next == no_line || next >= t.size) {
      ix->at_end = true;
      return false;
    }
    ix->last_line++;
    ix->last_at = uint32_t(next);
    if ((ix->last_line - 1) % line_index_stride == 0) add_mark(ix, ix->last_at);
  }
  return true;
}

}  // namespace

size_t line_start(line_index *ix, indexed_text t, uint32_t line) {
  if (line == 0) return no_line;
  if (line > ix->last_line && !extend(ix, t, line, SIZE_MAX)) return no_line;
  uint32_t k = (line - 1) / line_index_stride;
  size_t at = ix->marks[k];
  // Every line up to last_line is known to start below the size.
  for (uint32_t n = k * line_index_stride + 1; n < line; n++)
    at = next_line_start(t.text, t.size, at, t.plain);
  return at;
}

uint32_t line_starting_at(line_index *ix, indexed_text t, size_t offset) {
  if (offset >= t.size) return 0;
  if ((ix->last_line == 0 || offset > ix->last_at) && !extend(ix, t, UINT32_MAX, offset) &&
      offset > ix->last_at)
    return 0;
  // The last mark at or before the offset.
  uint32_t lo = 0, hi = ix->count;
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (ix->marks[mid] <= offset)
      lo = mid;
    else
      hi = mid;
  }
  uint32_t line = lo * line_index_stride + 1;
  size_t at = ix->marks[lo];
  while (at < offset) {
    at = next_line_start(t.text, t.size, at, t.plain);
    line++;
  }
  return at == offset ? line : 0;
}
