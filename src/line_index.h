// Where the lines of a source text start, for the message echo: a message far
// into a long file must not count the lines before it again each time.
#pragma once
#include <cstddef>
#include <cstdint>

// Every line_index_stride-th line start of one text. A text that no message
// names has none: the index is made on the first question and grows only as
// far as the questions reach, in one pass over the text overall.
struct line_index {
  uint32_t *marks;     // offset of line 1 + k * line_index_stride, k from 0
  uint32_t count;      // marks held
  uint32_t room;       // marks allocated
  uint32_t last_line;  // the furthest line whose start is known (0: none yet)
  uint32_t last_at;    // its offset
  bool at_end;         // no line starts after last_line
};

constexpr uint32_t line_index_stride = 32;

// Line ends as the line reader sees them: LF, CR, or CR LF as one. `plain`
// says that the text holds no CR, so that only LF needs looking for.
struct indexed_text {
  const char *text;
  size_t size;
  bool plain;
};

constexpr size_t no_line = SIZE_MAX;

// Offset of the first byte of `line` (from 1), or no_line when the text ends
// before a line starts there (a line starts only below `size`).
size_t line_start(line_index *ix, indexed_text t, uint32_t line);
// The line that starts exactly at `offset`, or 0 when none does.
uint32_t line_starting_at(line_index *ix, indexed_text t, size_t offset);
// Offset where the line after the one starting at `at` starts, or no_line
// when that line has no line end before `limit`.
size_t next_line_start(const char *text, size_t limit, size_t at, bool plain);
