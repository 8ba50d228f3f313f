// The listing file (-L) and the dependency list (-depend=, -dependall=):
// the per-line records the line reader makes, the listing switches the
// directives flip, and the two writers the driver calls at the end.
#pragma once
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

// One record per source line read while listing_on is set. A listing of a
// large source holds a million of these: a line read as it stands in the
// source text is not copied, the record points at it (texts stay until the
// end of the run), and the record names its source by id. A record is kept
// in as few of its parts as its line needs: every line has the first; a line
// that made an atom the second; a line whose address the final pass sets the
// third. Most lines are either without an atom (labels, comments,
// directives) or an unmarked piece of a run, whose address is the run's
// first line's plus its offset. A record made with all its parts (zeroed,
// as in a test) is a whole one.
struct listing {
  uint32_t source_id;  // listing_sourceless for a line of no source
  int line;
  uint32_t text_at;  // where the text starts in its source's, unless copied
  int16_t error;     // shown number of the last message printed for this line
  uint8_t txt_len;
  uint8_t piece_unmarked : 1;
  uint8_t text_copied : 1;  // the text is a copy behind the record's parts
  uint8_t no_piece : 1;     // the record ends before the second part
  uint8_t no_place : 1;     // the record ends before the third part
  // The atom is the run's, found through its first line's record (which
  // has the run's place), not kept in this one.
  uint8_t via_head : 1;

  // A line that made an atom: read and set through listing_atom and
  // set_listing_atom.
  union {
    struct atom *atom_;  // first atom made from the line
    listing *run_head;   // via_head: the first line of the run
  };
  uint32_t run_offset;  // where the line's bytes start in atom, a run of settled code
  union {
    uint32_t run_mark;  // index of the line's first mark in that run (0: not known)
    // With piece_unmarked: the line is one piece of that run, without a mark,
    // of run_len bytes (listing_open_piece: up to the run's end).
    uint32_t run_len;
  };

  // A line whose address the final pass sets (set_listing_place).
  section *sec;  // that atom's section
  taddr pc;      // that atom's address
};
static_assert(sizeof(listing) <= 48, "a listing keeps a record for every line");
constexpr uint32_t listing_sourceless = UINT32_MAX;
constexpr uint32_t listing_open_piece = UINT32_MAX;

inline struct atom *listing_atom(const listing *rec) {
  if (rec->no_piece) return nullptr;
  return rec->via_head ? rec->run_head->atom_ : rec->atom_;
}
// Gives rec (the last record made, or a whole one) its atom, and the part
// for its place: a line whose address the final pass sets or the listing
// takes from it.
void set_listing_atom(listing *rec, struct atom *a);
// Makes rec, the last record made, a piece of the run whose first line is
// head (which has the run's atom and place).
void set_listing_head(listing *rec, listing *head);
// The final pass's address of rec's atom.
void set_listing_place(listing *rec, section *sec, taddr pc);

// A listed line shows at most this many bytes of its text.
constexpr size_t listing_text_max = 120;

// Appends the record of a line of src and makes it the current one. Its
// text (cut to listing_text_max) is copied unless `stays`: then it is part
// of src->text, which is kept until the listing is written.
listing *append_listing_record(source *src, int line, const char *text, size_t len, bool stays);
// The record's source (the first listed one of its id), or null; its text,
// txt_len bytes.
source *listing_source(const listing *rec);
const char *listing_text(const listing *rec);

// The records in reading order: first_listing_record, then next_listing_record
// until null.
struct listing_walk {
  struct record_block *block;
  char *at;
};
listing *first_listing_record(listing_walk *w);
listing *next_listing_record(listing_walk *w);
// Frees every record (emit_listing does so when it has written them).
void free_listing_records();

// The record messages and appended atoms are attributed to.
extern listing *current_listing;
// The last record made, or null.
extern listing *listing_tail;

// Titles kept by listing_set_title, with the line each was given on; the
// listing format does not print them.
extern char **listing_titles;
extern int *listing_title_lines;
extern int listing_title_count;

// One file opened through the include search, in first-opened order.
struct dependency {
  dependency *next;
  char *name;  // own copy
};
extern dependency *dependency_list;
extern dependency *dependency_tail;

// listing_on := flag && listing_wanted (the list/nolist directives).
void listing_switch(int on);
// The list and nolist directives: listing_switch, the statement unread.
void directive_list(char *);
void directive_nolist(char *);
// Keeps a listing title (a copy of len characters) with the current line.
void listing_set_title(const char *text, int len);
// Writes the listing file and frees the records. A listing file whose writes
// or fclose fail is the fatal write error, never a silent success.
void emit_listing(const char *name);

// Adds a file opened through the include search to the dependency list
// (nothing without a dependency mode; a leading "./" is dropped; once each).
void record_dependency(const char *name);
// The list in the -depend= form: one name per line, or one make rule.
void write_dependencies(FILE *f);
// The make form's target and prerequisite texts, escaped as make reads them.
void write_make_name(FILE *f, const char *name, bool target);
