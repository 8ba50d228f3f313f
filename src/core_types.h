// Types every core module and backend shares. Included by each backend's cpu.h
// after it has fixed RUVO_TADDR_BITS, so the width of taddr follows the build.
#pragma once
#include <cstddef>
#include <cstdint>

#ifndef RUVO_TADDR_BITS
#error "cpu.h must define RUVO_TADDR_BITS before including core_types.h"
#endif

#if RUVO_TADDR_BITS == 64
using taddr = int64_t;
using taddr_unsigned = uint64_t;
#elif RUVO_TADDR_BITS == 32
using taddr = int32_t;
using taddr_unsigned = uint32_t;
#elif RUVO_TADDR_BITS == 16
using taddr = int16_t;
using taddr_unsigned = uint16_t;
#else
#error "unsupported taddr width"
#endif

// The host's widest floating type, for floating-point constants.
using floatval = long double;

struct expr;
struct symbol;
struct section;
struct atom;
struct source;
struct hash_table;
struct macro;
struct reloc_node;
struct data_block;
