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

// The packed record of an instruction of size bytes read in src; src is
// left out (null) when the record before it in the same run names the same
// source. Null when the instruction cannot be packed (a tree too large, an
// operand record shared by two slots, a backend that does not list its
// trees): the caller then keeps the instruction and packs that.
const uint8_t *pack_pending(const instruction *ip, const source *src, uint32_t size);
// A record that holds a kept instruction (its own, as keep_instruction made it).
const uint8_t *pack_kept_pending(instruction *kept, const source *src, uint32_t size);
// The instruction of a record: into, with its operand records in operands
// (one per slot) and its trees on the heap, or the kept instruction; *src is
// set when the record names a source, else left as the run's previous one.
instruction *unpack_pending(const uint8_t *rec, const source **src, uint32_t *size,
                            instruction *into, operand *operands);
// Gives back the memory of every record: after the final pass.
void free_pending_records();
