// Relocation records and lists, the pc-relative and -pic checks, the
// unsupported-relocation messages and the debug printout.
#include "reloc.h"

#include "atom.h"
#include "ruvo.h"
#include "symbol.h"

const char *const reloc_names[LAST_STANDARD_RELOC + 1] = {
    "none",    // RELOC_NONE
    "abs",     // RELOC_ABS
    "pc",      // RELOC_PC
    "got",     // RELOC_GOT
    "gotrel",  // RELOC_GOTREL
    "gotoff",  // RELOC_GOTOFF
    "globdat", // RELOC_GLOBDAT
    "plt",     // RELOC_PLT
    "pltrel",  // RELOC_PLTREL
    "pltoff",  // RELOC_PLTOFF
    "sd",      // RELOC_SD
    "uabs",    // RELOC_UABS
    "localpc", // RELOC_LOCALPC
    "loadrel", // RELOC_LOADREL
    "copy",    // RELOC_COPY
    "jmpslot", // RELOC_JMPSLOT
    "secoff",  // RELOC_SECOFF
};

reloc *alloc_reloc() {
  reloc *r = static_cast<reloc *>(alloc_zeroed(sizeof(reloc)));
  r->mask = taddr(~taddr_unsigned(0));
  return r;
}

int reloc_is_pcrel(reloc_type type) {
  return type == RELOC_PC || type == RELOC_PLTREL || type == RELOC_LOCALPC;
}

reloc_node *add_reloc(reloc_node **head, symbol *sym, taddr addend, reloc_type type,
                      size_t bit_offset, size_t bit_size, size_t byte_offset) {
  // An ABS label's address is final and already in the bytes; but the
  // distance to it from code that is itself relocatable is not, so a
  // pc-relative reference keeps its relocation.
  if ((sym->flags & ABS) && !reloc_is_pcrel(type)) return nullptr;
  sym->flags |= REF;
  reloc *r = alloc_reloc();
  r->addend = addend;
  r->symbol = sym;
  r->byte_offset = byte_offset;
  r->bit_offset = bit_offset;
  r->bit_size = bit_size;
  reloc_node *node = static_cast<reloc_node *>(alloc_zeroed(sizeof(reloc_node)));
  node->reloc = r;
  node->type = type;
  node->next = *head;
  *head = node;
  return node;
}

reloc_node *add_masked_reloc(reloc_node **head, symbol *sym, taddr addend, reloc_type type,
                             size_t bit_offset, size_t bit_size, size_t byte_offset, taddr mask) {
  reloc_node *node = add_reloc(head, sym, addend, type, bit_offset, bit_size, byte_offset);
  if (node) node->reloc->mask = mask;
  return node;
}

int pcrel_needs_reloc(symbol *sym, section *sec) {
  if (sym->type == SYM_IMP) return 1;
  if (sym->flags & WEAK) return 1;
  if (sym->type == SYM_LAB) {
    if (sym->section == sec) return 0;
    if (sym->flags & ABS) return sec && (sec->flags & SEC_ABSOLUTE) ? 0 : 1;
    return 1;
  }
  internal_error(76, "reloc");
}

void check_pic_relocs(reloc_node *first) {
  for (reloc_node *n = first; n; n = n->next)
    if (n->type == RELOC_ABS || n->type == RELOC_UABS) report_general(GMSG_RELOC_NOT_ALLOWED);
}

taddr reloc_symbol_offset(reloc *r) {
  if (r->symbol && r->symbol->type == SYM_LAB)
    return taddr(taddr_unsigned(taddr_unsigned(r->addend) - taddr_unsigned(r->symbol->value)));
  return r->addend;
}

namespace {

// Messages pass mask and addend as 32-bit numbers: their low 32 bits,
// sign-extended first in the 16-bit builds.
unsigned long low32(taddr v) { return static_cast<unsigned long>(uint32_t(int64_t(v))); }

// The range a pc-relative field of that width may hold. A 16-bit distance
// may also be an unsigned one, as 16-bit code wraps around its segment.
bool pcrel_distance_fits(int64_t d, size_t bits, int address_bits) {
  if (bits >= 64 || int(bits) >= address_bits) return true;
  int64_t low = -(int64_t(1) << (bits - 1));
  int64_t high = bits == 16 ? (int64_t(1) << bits) - 1 : (int64_t(1) << (bits - 1)) - 1;
  return d >= low && d <= high;
}

}  // namespace

void resolve_pcrel_fields(atom *a, taddr address) {
  if (a->type != ATOM_DATA) return;
  data_block *db = a->content.data;
  int address_bits = bytes_per_taddr * bits_per_byte;
  for (reloc_node *n = db->relocs; n; n = n->next) {
    reloc *r = n->reloc;
    // Imports have no address here; their own message is the writer's.
    if (!reloc_is_pcrel(n->type) || !r->symbol || r->symbol->type == SYM_IMP) continue;
    if (r->bit_offset != 0 || r->bit_size % 8 != 0 || r->bit_size == 0 ||
        r->byte_offset + r->bit_size / 8 > db->size)
      continue;
    taddr_unsigned at = taddr_unsigned(address) + r->byte_offset;
    uint64_t d = uint64_t(taddr_unsigned(taddr_unsigned(r->addend) - at)) & addr_mask;
    // Sign-extended from the address width, so that a backward distance is negative.
    if (address_bits < 64 && (d >> (address_bits - 1)) & 1) d |= ~addr_mask;
    if (!pcrel_distance_fits(int64_t(d), r->bit_size, address_bits))
      report_output_at_atom(OMSG_RELOC_FIELD_FIT, a, n->type, low32(r->mask), r->symbol->name, low32(r->addend),
                            unsigned(r->bit_size));
    write_value(RUVO_BIG_ENDIAN, db->data + r->byte_offset, r->bit_size / 8, d);
  }
}


void report_unsupported_reloc(reloc_node *node) {
  if (node->type < 0 || node->type > LAST_STANDARD_RELOC) {
    report_output(OMSG_RELOC_TYPE_NOT_SUPPORTED, node->type);
    return;
  }
  reloc *r = node->reloc;
  report_output(OMSG_RELOC_NOT_SUPPORTED, node->type, static_cast<unsigned>(r->bit_size), low32(r->mask),
                r->symbol ? r->symbol->name : "", low32(r->addend));
}

void dump_reloc(FILE *f, reloc_type type, reloc *r) {
  if (type >= 0 && type <= LAST_STANDARD_RELOC) {
    uint64_t mask = uint64_t(taddr_unsigned(r->mask)) & addr_mask;
    uint64_t addend = uint64_t(taddr_unsigned(r->addend)) & addr_mask;
    fprintf(f, "r%s(%u,%u-%u,0x%llx,0x%llx,", reloc_names[type], unsigned(r->byte_offset),
            unsigned(r->bit_offset), unsigned(r->bit_offset + r->bit_size - 1),
            static_cast<unsigned long long>(mask), static_cast<unsigned long long>(addend));
  } else {
    fprintf(f, "unknown reloc(");
  }
  dump_symbol(f, r->symbol);
  fprintf(f, ") ");
}
