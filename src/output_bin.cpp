// Flat binary output: section contents placed at their org.
#include <cstdlib>
#include <cstring>

#include "reloc.h"
#include "ruvo.h"

namespace {

int cbm_prg;

uint64_t section_start(const section *sec) { return uint64_t(taddr_unsigned(sec->org)) & addr_mask; }
uint64_t section_end(const section *sec) { return uint64_t(taddr_unsigned(sec->pc)) & addr_mask; }
bool section_empty(const section *sec) { return section_start(sec) == section_end(sec); }

// An empty section holds no byte, so it can never collide with another one.
bool sections_overlap(const section *a, const section *b) {
  if (section_empty(a) || section_empty(b)) return false;
  // The test asks whether a starts or ends inside b. When a encloses b on both sides the answer is
  // false, and emit_output finds that overlap because it also tries the pair the other way round.
  // Sections that merely touch do not overlap.
  uint64_t a_org = section_start(a), a_pc = section_end(a);
  uint64_t b_org = section_start(b), b_pc = section_end(b);
  return (a_org >= b_org && a_org < b_pc) || (a_pc > b_org && a_pc <= b_pc);
}

// qsort may leave sections with equal starts in either order. That is harmless for an empty one
// among them, which writes nothing and does not move the position.
int compare_section_org(const section *a, const section *b) {
  uint64_t x = section_start(a), y = section_start(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The position is an address, not a file offset. On return it is the address just behind the
// section's last atom.
void write_section(FILE *f, section *sec, uint64_t *position) {
  uint64_t pos = *position;
  for (atom *a = sec->first; a; a = a->next) {
    pos = uint64_t(taddr_unsigned(file_put_padding(f, a, sec, taddr(pos)))) & addr_mask;
    if (a->type == ATOM_DATA) {
      // These fields depend on the atom's address, which is known only after the padding, and they
      // must be filled in before the bytes go out.
      resolve_pcrel_fields(a, taddr(pos));
      file_put_block(f, a->content.data->data, a->content.data->size);
    } else if (a->type == ATOM_SPACE) {
      file_put_space(f, a->content.space);
    }
    pos = (pos + size_of_atom(a, sec, taddr(pos))) & addr_mask;
  }
  *position = pos;
}

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  if (!first_section) return;
  // A flat image carries no relocations for a linker to resolve, so an import still present here
  // is reported.
  for (symbol *sym = first_symbol; sym; sym = sym->next)
    if (sym->type == SYM_IMP) report_output(OMSG_UNDEFINED_SYMBOL, sym->name);

  size_t n = 0;
  for (section *sec = first_section; sec; sec = sec->next) n++;
  for (section *a = first_section; a; a = a->next)
    for (section *b = first_section; b; b = b->next)
      if (a != b && sections_overlap(a, b)) report_output(OMSG_SECTIONS_OVERLAP);

  section **sorted = static_cast<section **>(alloc_mem(n * sizeof(section *)));
  size_t i = 0;
  for (section *sec = first_section; sec; sec = sec->next) sorted[i++] = sec;
  if (n >= 2)
    qsort(sorted, n, sizeof(section *), [](const void *x, const void *y) {
      return compare_section_org(*static_cast<section *const *>(x),
                                 *static_cast<section *const *>(y));
    });

  // The file begins at the lowest start address, with nothing written for the space below it. With
  // -cbm-prg that address goes out first, low byte first: 0x0801 becomes 01 08.
  uint64_t position = section_start(sorted[0]);
  if (cbm_prg) {
    file_put8(f, uint32_t(position & 0xff));
    file_put8(f, uint32_t((position >> 8) & 0xff));
  }
  for (i = 0; i < n; i++) {
    section *sec = sorted[i];
    uint64_t org = section_start(sec);
    // Zeros fill the gap between sections: after an end at 0x1010, a start at 0x1020 takes 16 of
    // them.
    if (org > position) {
      file_put_zeros(f, size_t(org - position));
      position = org;
    } else if (!section_empty(sec)) {
      position = org;
    }
    // An empty section below the position holds nothing and must not pull
    // the position back, or the next gap would be filled twice.
    if (position == org) write_section(f, sec, &position);
  }
  free_mem(sorted);
}

int parse_output_option(char *opt) {
  if (strcmp(opt, "-cbm-prg") != 0) return 0;
  cbm_prg = 1;
  return 1;
}

}  // namespace

int setup_bin_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo binary output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
