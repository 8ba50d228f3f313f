// The passes after parsing: resolve iterates sizes and label addresses of
// each section to a fixed point, the final pass makes finished bytes and runs
// the checks that need final addresses, check_symbols gives the symbols their
// final form.
#include <cstring>

#include "pending.h"
#include "ruvo.h"
#include "reloc.h"

int final_pass_flag;
int resolve_stable;
stabs_record *stabs_list;
stabs_record *stabs_list_tail;

namespace {

const char *const module_name = "resolve";

taddr add_size(taddr pc, size_t size) {
  return taddr(taddr_unsigned(taddr_unsigned(pc) + taddr_unsigned(size)));
}

unsigned long low32(taddr v) { return static_cast<unsigned long>(uint32_t(taddr_unsigned(v))); }

// Messages of the passes name the atom's position.
void enter_atom(const atom *a) {
  current_source = a->source;
  if (a->source) a->source->line = a->line;
}

// A relocated org block of one pass over a section.
struct rorg_state {
  bool open;
  taddr saved_pc;
  taddr start;
};

void begin_rorg_block(rorg_state *r, section *sec, taddr address) {
  r->saved_pc = sec->pc;
  r->open = true;
  r->start = address;
  sec->flags |= SEC_ABSOLUTE;
  sec->pc = address;
}

// Back to the real pc: the block's length added to where it began.
void end_rorg_block(rorg_state *r, section *sec) {
  sec->pc = taddr(taddr_unsigned(taddr_unsigned(sec->pc) - taddr_unsigned(r->start) +
                                 taddr_unsigned(r->saved_pc)));
  r->open = false;
  if (sec->flags & SEC_WAS_ABSOLUTE)
    sec->flags |= SEC_ABSOLUTE;
  else
    sec->flags &= ~SEC_ABSOLUTE;
}

size_t size_with_warn_flag(atom *a, section *sec, taddr pc) {
  if (a->changes <= RESOLVE_WARN_CHANGES) return size_of_atom(a, sec, pc);
  if (debug_mode)
    printf("setting resolve-warning flag for atom type %d at %lu\n", int(a->type), low32(pc));
  sec->flags |= SEC_RESOLVE_WARN;
  size_t size = size_of_atom(a, sec, pc);
  sec->flags &= ~SEC_RESOLVE_WARN;
  return size;
}

// Sizing half of a pass: every atom is sized at the address it had after the
// previous pass, against label values of that same layout. Sizing at the new
// address against labels not yet moved would see every forward distance grow
// by what the atoms before it shrank in this pass, so the shrinking could
// advance only about one short-branch range per pass through a long section.
// Returns the no-growth flag.
bool size_atoms(section *sec, bool fast) {
  bool no_growth = fast;
  sec->pc = sec->org;
  rorg_state rorg{false, 0, 0};
  for (atom *a = sec->first; a; a = a->next) {
    sec->pc = atom_aligned_pc(a, sec->pc);
    enter_atom(a);
    if (a->type == ATOM_RORG) {
      if (rorg.open) report_general(GMSG_RORG_ALREADY_SET);
      begin_rorg_block(&rorg, sec, *a->content.rorg);
    } else if (a->type == ATOM_RORG_END) {
      if (rorg.open) end_rorg_block(&rorg, sec);
    }
    size_t old_size = a->last_size;
    // Once something changed in a slow pass, instructions further on keep
    // their size, so that changes cannot chase each other through the section.
    if (fast || resolve_stable || a->type != ATOM_INST) {
      size_t size = size_with_warn_flag(a, sec, sec->pc);
      if (size != old_size) {
        if (debug_mode)
          printf("modify size of atom type %d at %lu from %lu to %lu\n", int(a->type),
                 low32(sec->pc), static_cast<unsigned long>(old_size),
                 static_cast<unsigned long>(size));
        resolve_stable = 0;
        if (!fast)
          a->changes++;
        else if (size > old_size)
          no_growth = false;
        a->last_size = size;
      }
    }
    sec->pc = add_size(sec->pc, old_size);
  }
  if (rorg.open) end_rorg_block(&rorg, sec);
  return no_growth;
}

void place_label(const atom *a, symbol *sym, taddr pc) {
  if (sym->type != SYM_LAB) {
    enter_atom(a);
    internal_error(1, module_name);
  }
  if (sym->value != pc) {
    if (debug_mode)
      printf("moving label %s from %lu to %lu\n", sym->name, low32(sym->value), low32(pc));
    resolve_stable = 0;
    sym->value = pc;
  }
}

// Layout half of a pass: the labels move to the addresses the new sizes give.
void place_labels(section *sec) {
  sec->pc = sec->org;
  rorg_state rorg{false, 0, 0};
  for (atom *a = sec->first; a; a = a->next) {
    sec->pc = atom_aligned_pc(a, sec->pc);
    if (a->type == ATOM_RORG) {
      begin_rorg_block(&rorg, sec, *a->content.rorg);
    } else if (a->type == ATOM_RORG_END) {
      if (rorg.open) end_rorg_block(&rorg, sec);
    } else if (a->type == ATOM_LABEL) {
      place_label(a, a->content.label, sec->pc);
    } else if (a->type == ATOM_DATA && a->content.data->marks) {
      // Labels kept inside a run of settled code.
      const run_marks *rm = a->content.data->marks;
      for (uint32_t i = 0; i < rm->count; i++)
        if (rm->entry[i].kind == MARK_LABEL)
          place_label(a, rm->entry[i].label(), add_size(sec->pc, rm->entry[i].offset));
    }
    sec->pc = add_size(sec->pc, a->last_size);
  }
  if (rorg.open) end_rorg_block(&rorg, sec);
}

// One pass over the section's atoms; returns the no-growth flag.
bool resolve_pass(section *sec, int pass, bool fast) {
  if (debug_mode) printf("resolve_section(%s) pass %d%s", sec->name, pass, fast ? " (fast)\n" : "\n");
  bool no_growth = size_atoms(sec, fast);
  place_labels(sec);
  return no_growth;
}

// Warnings for padding that the assembler put before an instruction or data
// on its own; a label alone gives none, a label with code on its line speaks
// for that code.
void check_auto_alignment(const atom *a, taddr aligned, taddr prev_pc) {
  if (aligned == prev_pc) return;
  atom_type kind = a->type;
  if (kind == ATOM_LABEL && a->next && a->next->line == a->line) kind = a->next->type;
  if (kind == ATOM_INST)
    report_general(GMSG_INST_ALIGNED);
  else if (kind == ATOM_DATA || kind == ATOM_DATADEF)
    report_general(GMSG_DATA_ALIGNED);
}

void final_roffs(atom *a, section *sec) {
  taddr target = 0;
  if (!compute_expr(a->content.roffs, &target, sec, sec->pc)) {
    report_general(GMSG_NOT_CONSTANT);
    return;
  }
  taddr fill = taddr(taddr_unsigned(taddr_unsigned(target) + taddr_unsigned(sec->org) -
                                    taddr_unsigned(sec->pc)));
  if (fill < 0) report_general(GMSG_OFFSET_BELOW_PC);
  a->type = ATOM_SPACE;
  a->content.space = new_space_block(num_leaf(fill), 1, nullptr);
}

void final_assert(const assert_block *ab, section *sec) {
  const char *message = ab->message ? ab->message : "";
  if (!ab->expr) {
    report_general(GMSG_FAIL, message);
    return;
  }
  taddr value = 0;
  compute_expr(ab->expr, &value, sec, sec->pc);
  if (value == 0) report_general(GMSG_ASSERT_FAILED, ab->expr_text ? ab->expr_text : "", message);
}

void final_nlist(const nlist_block *nl, section *sec) {
  stabs_record *r = static_cast<stabs_record *>(alloc_zeroed(sizeof(stabs_record)));
  r->name = nl->name;
  r->type = nl->type;
  r->other = nl->other;
  r->desc = nl->desc;
  if (nl->value && !compute_expr(nl->value, &r->value, sec, sec->pc)) {
    symbol *base = nullptr;
    base_kind kind = locate_base(nl->value, &base, sec, sec->pc);
    if (kind == BASE_SYMBOL) {
      r->base = base;
      base->flags |= REF;
    } else if (kind != BASE_ABSOLUTE) {
      report_general(GMSG_ILLEGAL_RELOC);
    }
  }
  if (stabs_list_tail)
    stabs_list_tail->next = r;
  else
    stabs_list = r;
  stabs_list_tail = r;
}

void check_block(data_block *db) {
  if (!db) internal_error(2, module_name);
  if (pic_mode) check_pic_relocs(db->relocs);
}

// A row for the line that holds the instruction's text: inside a macro or
// repeat body that is the definition's file and line, not the expansion's.
void add_line_row(const source *src, int line, section *sec) {
  while (src && !src->srcfile && src->defsrc) {
    line += src->defline;
    src = src->defsrc;
  }
  if (!src || !src->srcfile || line <= 0) return;
  dwarf_add_row(&dwarf_run_state, sec, src->srcfile->index, line);
}

void final_inst(atom *a, section *sec) {
  instruction *ip = a->content.inst;
  current_listing = a->listing;
  data_block *db = eval_instruction(ip, sec, sec->pc);
  check_block(db);
  current_listing = nullptr;
  if (debug_mode) {
    size_t size = ip->code < 0 ? 0 : instruction_size(ip, sec, sec->pc);
    if (size != db->size) internal_error(3, module_name);
  }
  if (dwarf_version) add_line_row(a->source, a->line, sec);
  // The instruction's block is big enough for the bytes of most
  // instructions: it takes them, so that the final pass needs no memory
  // beyond what the program already holds.
  if (db->data == reinterpret_cast<uint8_t *>(db + 1) &&
      sizeof(data_block) + db->size <= sizeof(instruction)) {
    data_block *in_place = reinterpret_cast<data_block *>(ip);
    memcpy(static_cast<void *>(in_place), db, sizeof(data_block) + db->size);
    in_place->data = reinterpret_cast<uint8_t *>(in_place + 1);
    free_mem(db);
    db = in_place;
  } else {
    free_mem(ip);
  }
  a->content.data = db;
  a->type = ATOM_DATA;
}

void final_datadef(atom *a, section *sec) {
  datadef_block *dd = a->content.datadef;
  current_listing = a->listing;
  data_block *db = eval_datadef(dd->operand, dd->bits, sec, sec->pc);
  check_block(db);
  current_listing = nullptr;
  free_mem(dd);
  a->content.data = db;
  a->type = ATOM_DATA;
}

// A pending instruction of a run (its record rec, in the stream s or
// marked), encoded at its offset: its bytes go into the run and its
// relocations, moved to offsets in the run, join the run's list in offset
// order behind *tail; the first of them. *src is the run's source so far.
// A streamed record gives its place: *offset is the previous one's on entry
// and its own on return, start the run's address.
reloc_node *final_pending(pending_stream *s, const uint8_t *rec, int line, uint32_t *offset,
                          data_block *rb, listing *lst, section *sec, taddr start,
                          reloc_node ***tail, const source **src) {
  uint32_t size = 0;
  pending_place place{0, line};
  instruction *ip = open_pending(s, rec, src, &size, &place);
  if (s) *offset += place.offset_step;
  taddr at = add_size(start, *offset);
  current_source = const_cast<source *>(*src);
  if (current_source) current_source->line = place.line;
  current_listing = lst;
  sec->pc = at;
  data_block *db = eval_instruction(ip, sec, at);
  check_block(db);
  current_listing = nullptr;
  if (db->size != size) internal_error(3, module_name);
  memcpy(rb->data + *offset, db->data, db->size);
  reloc_node *first = db->relocs;
  for (reloc_node *rn = db->relocs; rn; rn = rn->next) {
    rn->reloc->byte_offset += *offset;
    **tail = rn;
    *tail = &rn->next;
  }
  free_data_block(db);
  // Its operands are not needed any more: their memory serves what follows.
  release_instruction(ip);
  return first;
}

// The line table rows a run keeps in compact form, added at their addresses.
void final_rows(const run_rows *rows, section *sec, taddr start) {
  const uint8_t *p = rows->bytes, *end = rows->bytes + rows->size;
  uint32_t offset = 0;
  int64_t line = 0;
  const source *src = nullptr;
  while (p < end) {
    offset += uint32_t(read_uleb128(&p));
    int64_t v = read_sleb128(&p);
    line += v >> 1;
    if (v & 1) {
      memcpy(&src, p, sizeof(void *));
      p += sizeof(void *);
    }
    sec->pc = add_size(start, offset);
    add_line_row(src, int(line), sec);
  }
}

// A run of settled code holds the lines of many instructions: each gets its
// line row and its listing address at its own offset, and the ones waiting
// for the final pass are encoded.
void final_run(atom *run, section *sec, taddr start) {
  data_block *rb = run->content.data;
  run_marks *rm = rb->marks;
  reloc_node **tail = &rb->relocs;
  while (*tail) tail = &(*tail)->next;
  const source *pending_source = nullptr;
  for (uint32_t i = 0; i < rm->count; i++) {
    run_mark &m = rm->entry[i];
    taddr at = add_size(start, m.offset);
    if (m.kind == MARK_LINE && dwarf_version && !mark_run_rows) {
      sec->pc = at;
      add_line_row(static_cast<const source *>(m.what), m.line, sec);
    } else if (m.kind == MARK_LISTING) {
      listing *rec = static_cast<listing *>(m.what);
      if (listing_atom(rec) != run) continue;
      set_listing_place(rec, sec, add_size(start, rec->run_offset));
    } else if (m.kind == MARK_PENDING) {
      // The listing record marked at the same place is the line's.
      const run_mark *before = i ? &rm->entry[i - 1] : nullptr;
      bool listed = before && before->kind == MARK_LISTING && before->offset == m.offset;
      uint32_t offset = m.offset;
      m.what = final_pending(nullptr, static_cast<const uint8_t *>(m.what), m.line, &offset, rb,
                             listed ? static_cast<listing *>(before->what) : nullptr, sec, start,
                             &tail, &pending_source);
      m.kind = MARK_ENCODED;
    }
  }
  // The records without marks, from the section's stream.
  uint32_t offset = 0;
  uint32_t streamed = pending_marked() ? 0 : rm->pending.streamed.count;
  for (uint32_t k = 0; k < streamed; k++)
    final_pending(sec->pending, next_pending_record(sec->pending), 0, &offset, rb, nullptr, sec,
                  start, &tail, &pending_source);
  if (const run_rows *rows = rm->rows) final_rows(rows, sec, start);
  sec->pc = start;
}

void final_section(section *sec) {
  taddr pc = sec->org;
  sec->pc = pc;
  bool bss = strchr(sec->attr, 'u') != nullptr;
  rorg_state rorg{false, 0, 0};
  bool data_line_known = false;
  source *data_source = nullptr;
  int data_line = 0;
  bool ended_at_zero = false;
  for (atom *a = sec->first; a; a = a->next) {
    taddr aligned = atom_aligned_pc(a, pc);
    sec->pc = aligned;
    enter_atom(a);
    // Under a listing nearly every atom names its line's record, read here
    // for the first time since its line: it is fetched while the atom is
    // encoded, and given its address after.
    if (a->listing) __builtin_prefetch(a->listing, 1);
    if (a->changes > RESOLVE_WARN_CHANGES) sec->flags |= SEC_RESOLVE_WARN;
    check_auto_alignment(a, aligned, pc);

    switch (a->type) {
      case ATOM_RORG:
        begin_rorg_block(&rorg, sec, *a->content.rorg);
        break;
      case ATOM_RORG_END:
        if (rorg.open)
          end_rorg_block(&rorg, sec);
        else
          report_general(GMSG_RORG_NOT_SET);
        break;
      case ATOM_INST:
        final_inst(a, sec);
        break;
      case ATOM_DATA:
        if (a->content.data->marks) final_run(a, sec, aligned);
        break;
      case ATOM_DATADEF:
        final_datadef(a, sec);
        break;
      case ATOM_TEXT:
        if (!dependencies_only) printf("%s", a->content.text);
        break;
      case ATOM_EXPR:
        if (!dependencies_only) dump_expr_value(a->content.exprb, sec, sec->pc);
        break;
      case ATOM_ROFFS:
        final_roffs(a, sec);
        break;
      case ATOM_ASSERT:
        final_assert(a->content.assertion, sec);
        break;
      case ATOM_NLIST:
        final_nlist(a->content.nlist, sec);
        break;
      default:
        break;
    }

    if (a->listing && listing_atom(a->listing) == a)
      set_listing_place(a->listing, sec, add_size(aligned, a->listing->run_offset));

    // One warning per source line, however many atoms the line made.
    if (a->type == ATOM_DATA && bss &&
        (!data_line_known || a->source != data_source || a->line != data_line)) {
      if (!(sec->flags & SEC_UNALLOCATED)) report_general(GMSG_DATA_IN_BSS);
      data_line_known = true;
      data_source = a->source;
      data_line = a->line;
    }

    taddr new_pc = add_size(sec->pc, size_of_atom(a, sec, sec->pc));
    if (new_pc != sec->pc) {
      // Ran past the top of the object's addresses, or starts again after
      // ending at 0.
      uint64_t top = address_width_mask();
      uint64_t start = uint64_t(taddr_unsigned(sec->pc)) & top;
      uint64_t size = uint64_t(taddr_unsigned(taddr_unsigned(new_pc) - taddr_unsigned(sec->pc)));
      if (size - 1 > top - start || ended_at_zero) report_general(GMSG_ADDRESS_OVERFLOW);
      ended_at_zero = (uint64_t(taddr_unsigned(new_pc)) & top) == 0;
    }
    sec->pc = new_pc;
    pc = new_pc;
    sec->flags &= ~SEC_RESOLVE_WARN;
  }
  if (rorg.open) end_rorg_block(&rorg, sec);
  sec->flags &= ~SEC_RESOLVE_WARN;
  if (dwarf_version) dwarf_end_section(&dwarf_run_state, sec);
}

// Labels of offset and structure sections are plain numbers from now on.
void fix_unallocated_labels() {
  for (symbol *sym = symbol_list; sym; sym = sym->next) {
    if (sym->type != SYM_LAB || !sym->section || !(sym->section->flags & SEC_UNALLOCATED))
      continue;
    sym->type = SYM_EXPR;
    sym->expr = num_leaf(sym->value);
    sym->section = nullptr;
  }
}

void drop_unallocated_sections() {
  section **link = &section_list;
  section *last = nullptr;
  while (*link) {
    section *sec = *link;
    if (sec->flags & SEC_UNALLOCATED) {
      *link = sec->next;
    } else {
      last = sec;
      link = &sec->next;
    }
  }
  section_list_tail = last;
}

void check_imports() {
  for (symbol *sym = symbol_list; sym; sym = sym->next) {
    if (sym->type != SYM_IMP) continue;
    if (!import_undefined && !(sym->flags & (EXPORT | COMMON | WEAK)))
      report_general(GMSG_UNDEFINED_SYMBOL, sym->name);
    else if (!(sym->flags & REF))
      report_general(GMSG_IMPORT_UNUSED, sym->name);
  }
}

// An address that no longer moves: the label becomes a constant.
void make_constant(symbol *sym) {
  sym->type = SYM_EXPR;
  sym->expr = &held_value;
  sym->flags &= ~(OBJTYPE_MASK | COMMON);
  sym->section = nullptr;
  if (symbol_extra *extra = sym->extra) {
    extra->size = nullptr;
    extra->align = 0;
  }
}

// A label plus or minus a constant is a label at that address; an equate
// based on anything else (an import among them) has no address to take.
void check_equate(symbol *sym) {
  taddr value = 0;
  expr held;
  expr *tree = symbol_tree(sym, &held);
  if (compute_expr(tree, &value, nullptr, 0)) return;
  symbol *base = nullptr;
  if (locate_base(tree, &base, nullptr, 0) != BASE_SYMBOL || !base ||
      base->type != SYM_LAB) {
    report_general(GMSG_NON_RELOCATABLE_EQU, sym->name);
    return;
  }
  sym->type = SYM_LAB;
  sym->section = base->section;
  sym->value = value;
  symbol_extra_of(sym)->align = 1;
  // At an absolute address it is final, as the absolute labels are.
  if (base->flags & ABS) {
    sym->flags |= ABS;
    make_constant(sym);
  }
}

}  // namespace

void resolve_section(section *sec) {
  resolve_stable = 1;
  int pass = 1;
  int limit = RESOLVE_FAST_PASSES;
  for (;;) {
    bool fast = pass <= limit;
    if (resolve_pass(sec, pass, fast)) limit++;
    if (error_count || resolve_stable) return;
    pass++;
    resolve_stable = 1;
    if (pass > RESOLVE_MAX_PASSES) {
      report_general(GMSG_MAX_PASSES, sec->name);
      // Reached only when the repeat filter swallowed the fatal message.
      error_count++;
      exit_program();
    }
  }
}

void resolve() {
  final_pass_flag = 0;
  if (debug_mode) printf("resolve()\n");
  for (section *sec = section_list; sec; sec = sec->next) resolve_section(sec);
}

void final_pass() {
  fix_unallocated_labels();
  if (dwarf_version) {
    dwarf_run_state.version = dwarf_version;
    dwarf_run_state.producer = dwarf_producer_name(core_banner);
    dwarf_setup(&dwarf_run_state, include_dir_list, source_text_list);
  }
  final_pass_flag = 1;
  for (section *sec = section_list; sec; sec = sec->next) final_section(sec);
  current_source = nullptr;
  free_pending_records();
  drop_unallocated_sections();
  if (dwarf_version) dwarf_close(&dwarf_run_state);
}

void check_symbols() {
  current_source = nullptr;
  if (!error_count) check_imports();
  // Nothing moves any more: equates built on earlier ones are checked in
  // linear time.
  begin_settled_evaluations();
  for (symbol *sym = symbol_list; sym; sym = sym->next) {
    // The current-pc symbol is moved by every evaluation: it stays a label.
    if (sym == pc_dummy_symbol) continue;
    if (sym->type == SYM_LAB && (sym->flags & ABS))
      make_constant(sym);
    else if (sym->type == SYM_EXPR && sym->expr)
      check_equate(sym);
  }
  end_settled_evaluations();
}
