// RUOF relocatable object output.
#include <cstring>

#include "reloc.h"
#include "ruvo.h"

namespace {

constexpr uint8_t RUOF_BIG_ENDIAN = 1;
constexpr uint8_t RUOF_LITTLE_ENDIAN = 2;

// 1 when the low n bytes of value give it back, read as signed or unsigned.
bool fits_bytes(taddr value, size_t n) {
  if (n >= sizeof(taddr)) return true;
  uint64_t u = uint64_t(taddr_unsigned(value));
  uint64_t full = uint64_t(taddr_unsigned(~taddr_unsigned(0)));
  uint64_t low = u & ((uint64_t{1} << (8 * n)) - 1);
  uint64_t sign = uint64_t{1} << (8 * n - 1);
  uint64_t extended = ((low ^ sign) - sign) & full;
  return u == low || u == extended;
}

// Values up to 127 (unsigned, taddr width) take one byte; anything else a
// count byte 0x80 + n and the low n bytes, least significant first. A value
// that n = bytes_per_taddr bytes cannot hold (an addend or size of the z80
// build, whose taddr is wider than its addresses) takes all bytes of taddr,
// so that a reader gets it back whole.
void write_packed_number(FILE *f, taddr value) {
  if (taddr_unsigned(value) <= 0x7f) {
    file_put8(f, uint32_t(taddr_unsigned(value)));
    return;
  }
  uint8_t buf[1 + sizeof(taddr)];
  size_t n = size_t(bytes_per_taddr) < sizeof(taddr) ? size_t(bytes_per_taddr) : sizeof(taddr);
  if (!fits_bytes(value, n)) n = sizeof(taddr);
  buf[0] = uint8_t(0x80 + n);
  for (size_t i = 0; i < n; i++) {
    buf[1 + i] = uint8_t(taddr_unsigned(value) & 0xff);
    value = taddr(value >> 8);
  }
  file_put_block(f, buf, 1 + n);
}

void write_cstring(FILE *f, const char *text) {
  if (text) file_put_block(f, text, strlen(text));
  file_put8(f, 0);
}

// Symbols an object never names: the assembler's own blank-named ones and
// the internal ones.
bool unnamed_symbol(const symbol *sym) {
  return (sym->name && sym->name[0] == ' ') || (sym->flags & INTERNAL);
}

taddr count_ruof_relocs(reloc_node *list) {
  taddr n = 0;
  for (reloc_node *rn = list; rn; rn = rn->next) {
    if (rn->type > LAST_STANDARD_RELOC) {
      report_unsupported_reloc(rn);
      continue;
    }
    const symbol *sym = rn->reloc->symbol;
    if (sym->type == SYM_IMP && unnamed_symbol(sym)) {
      report_unsupported_reloc(rn);
      continue;
    }
    n = taddr(taddr_unsigned(n) + 1);
  }
  return n;
}

void write_ruof_relocs(FILE *f, taddr offset, reloc_node *list) {
  for (reloc_node *rn = list; rn; rn = rn->next) {
    if (rn->type > LAST_STANDARD_RELOC) continue;
    const reloc *r = rn->reloc;
    const symbol *sym = r->symbol;
    uint32_t index = sym->index;
    if (index == 0) {
      if (sym->type == SYM_IMP) continue;  // reported while counting
      // A label the object does not name is reached through its section.
      if (!sym->section) internal_error(__LINE__, "output_ruof");
      index = sym->section->idx;
    }
    write_packed_number(f, taddr(rn->type));
    write_packed_number(f, taddr(taddr_unsigned(taddr_unsigned(r->byte_offset) +
                                                taddr_unsigned(offset))));
    write_packed_number(f, taddr(r->bit_offset));
    write_packed_number(f, taddr(r->bit_size));
    write_packed_number(f, r->mask);
    write_packed_number(f, r->addend);
    write_packed_number(f, taddr(index));
  }
}

reloc_node *atom_relocs(const atom *a) {
  if (a->type == ATOM_DATA) return a->content.data->relocs;
  if (a->type == ATOM_SPACE) return a->content.space->relocs;
  return nullptr;
}

bool fill_is_nonzero(const space_block *sb) {
  for (size_t i = 0; i < sb->element_size && i < sizeof sb->fill; i++)
    if (sb->fill[i]) return true;
  return false;
}

// The atom's size is taken at its real address, org included, so that a
// count that depends on the current pc comes out as in the final pass.
taddr atom_size(atom *a, section *sec, taddr offset) {
  taddr pc = taddr(taddr_unsigned(taddr_unsigned(sec->org) + taddr_unsigned(offset)));
  return taddr(size_of_atom(a, sec, pc));
}

taddr advance(taddr offset, taddr size) {
  return taddr(taddr_unsigned(taddr_unsigned(offset) + taddr_unsigned(size)));
}

void write_section(FILE *f, section *sec) {
  write_cstring(f, sec->name);
  write_cstring(f, sec->attr);
  write_packed_number(f, taddr(sec->flags));
  write_packed_number(f, sec->align);

  taddr offset = 0, data_end = 0, nrelocs = 0;
  for (atom *a = sec->first; a; a = a->next) {
    offset = atom_aligned_pc(a, offset);
    offset = advance(offset, atom_size(a, sec, offset));
    if (a->type == ATOM_DATA) {
      nrelocs = advance(nrelocs, count_ruof_relocs(a->content.data->relocs));
      data_end = offset;
    } else if (a->type == ATOM_SPACE) {
      const space_block *sb = a->content.space;
      if (sb->relocs) {
        nrelocs = advance(nrelocs, count_ruof_relocs(sb->relocs));
        data_end = offset;
      } else if (fill_is_nonzero(sb)) {
        data_end = offset;
      }
    }
  }
  write_packed_number(f, offset);
  write_packed_number(f, nrelocs);
  write_packed_number(f, data_end);

  if (data_end != 0) {
    // Trailing zero fill and alignment gaps stay out of the file.
    offset = 0;
    for (atom *a = sec->first; a && taddr_unsigned(offset) < taddr_unsigned(data_end); a = a->next) {
      offset = file_put_padding(f, a, sec, offset);
      offset = advance(offset, atom_size(a, sec, offset));
      if (a->type == ATOM_DATA)
        file_put_block(f, a->content.data->data, a->content.data->size);
      else if (a->type == ATOM_SPACE)
        file_put_space(f, a->content.space);
    }
  }

  offset = 0;
  for (atom *a = sec->first; a; a = a->next) {
    offset = atom_aligned_pc(a, offset);
    if (reloc_node *list = atom_relocs(a)) write_ruof_relocs(f, offset, list);
    offset = advance(offset, atom_size(a, sec, offset));
  }
}

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  // Every section gets a symbol of its own, chained ahead of the symbol list.
  symbol *chain = first_symbol;
  symbol **link = &chain;
  uint32_t nsections = 0;
  for (section *sec = first_section; sec; sec = sec->next) {
    sec->idx = ++nsections;
    symbol *sym = static_cast<symbol *>(alloc_zeroed(sizeof(symbol)));
    sym->name = sec->name;
    sym->type = SYM_LAB;
    sym->flags = OBJ_SECTION;
    sym->section = sec;
    sym->next = first_symbol;
    *link = sym;
    link = &sym->next;
  }

  uint32_t counter = 1;
  for (symbol *sym = chain; sym; sym = sym->next) sym->index = unnamed_symbol(sym) ? 0 : counter++;

  file_put_block(f, "RUOF", 4);
  file_put8(f, RUVO_BIG_ENDIAN ? RUOF_BIG_ENDIAN : RUOF_LITTLE_ENDIAN);
  write_packed_number(f, taddr(bits_per_byte));
  write_packed_number(f, taddr(bytes_per_taddr));
  write_cstring(f, cpu_name);
  write_packed_number(f, taddr(nsections));
  write_packed_number(f, taddr(counter - 1));

  for (symbol *sym = chain; sym; sym = sym->next) {
    if (sym->index == 0) continue;
    write_cstring(f, sym->name);
    write_packed_number(f, taddr(sym->type));
    write_packed_number(f, taddr(sym->flags));
    write_packed_number(f, taddr(sym->section ? sym->section->idx : 0));
    write_packed_number(f, get_symbol_value(sym));
    write_packed_number(f, get_symbol_size(sym));
  }

  for (section *sec = first_section; sec; sec = sec->next) write_section(f, sec);
}

int parse_output_option(char *) { return 0; }

}  // namespace

int setup_ruof_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo ruof output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
