// Instructions that wait inside a run of settled code for the final pass:
// their size is final, their bytes are not. A program has one for most of
// its jumps and calls, so each is kept as a few packed bytes rather than as
// an instruction record with operand records and expression nodes.
#pragma once
#include <cstdint>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

struct instruction;
struct operand;
struct pending_stream;

// Where a streamed record's instruction goes: the bytes from the previous
// streamed record's offset in its run (from the run's start for the first)
// and its line.
struct pending_place {
  uint32_t offset_step;
  int line;
};

// A section's records in the order they were made, which is the order the
// final pass reads them back in (runs in order, pieces by offset): they need
// no mark. Made on first use in *slot.
pending_stream *open_pending_stream(pending_stream **slot);

// The packed record of an instruction of size bytes read in src, written to
// the stream s with its place, or (s and place null) among the records that
// marks point to; src null there stands for the source of the run's record
// before it. Null when the instruction cannot be packed (a tree too large,
// an operand record shared by two slots, a backend that does not list its
// trees): the caller then keeps the instruction and packs that.
const uint8_t *pack_pending(pending_stream *s, const instruction *ip, const source *src,
                            uint32_t size, const pending_place *place);
// A record that holds a kept instruction (its own, as keep_instruction made it).
const uint8_t *pack_kept_pending(pending_stream *s, instruction *kept, const source *src,
                                 uint32_t size, const pending_place *place);
// The stream's next record.
const uint8_t *next_pending_record(pending_stream *s);
// The instruction of a record: into, with its operand records in operands
// (one per slot) and its trees on the heap, or the kept instruction; *src is
// set when the record names a source, else left as the previous one; place
// is set for a streamed record, which s (null for marked ones) then reads past.
instruction *unpack_pending(pending_stream *s, const uint8_t *rec, const source **src,
                            uint32_t *size, pending_place *place, instruction *into,
                            operand *operands);
// Gives back the memory of every record: after the final pass.
void free_pending_records();
