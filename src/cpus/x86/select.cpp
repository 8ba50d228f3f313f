// x86 backend: row selection and size suffixes: the mnemonic's split into
// name and suffix, the suffix checks against the registers, the choice of
// the row an instruction is built from, and instruction_size, whose first
// call makes that choice.
#include <cstdint>
#include <cstring>

#include "reloc.h"
#include "ruvo.h"
#include "parse.h"
#include "symbol.h"
#include "build.h"

int suffix_from_registers(instruction *ip) {
  const mnemonic &row = row_of(ip);
  bool skip_io = ((row.operand_type[0] | row.operand_type[1]) & IOPortReg) != 0;
  // The second operand decides, then the first, then the third (imul's
  // destination); a shift count or port register never does.
  static const int order[] = {1, 0, 2};
  for (int i : order) {
    operand *op = ip->operands[i];
    if (!op || row.operand_type[i] == ShiftCntReg) continue;
    uint32_t g = op->given_type;
    if (skip_io && (g & IOPortReg)) continue;
    int c = size_letter(register_bits(g));
    if (c) {
      set_suffix(ip, c);
      return c;
    }
  }
  return suffix_letter(ip);
}

namespace {

// The registers against suffix c: a register the suffix cannot take is
// 2011; outside 64-bit code a general register of another size is replaced
// by its twin (2010), unless the size came from the registers themselves
// (implied), where a mix of sizes is an error.
void check_register_sizes(instruction *ip, int c, bool implied) {
  const mnemonic &row = row_of(ip);
  int mode = instruction_code_mode(ip);
  int n = operand_count(ip);
  if (c == 'b') {
    for (int i = 0; i < n; i++) {
      operand *op = ip->operands[i];
      if (!is_register(op)) continue;
      register_symbol *reg = op->base;
      // In 64-bit code no byte register stands in for a wider one (the REX
      // byte registers take their numbers), the accumulator included.
      bool wide = mode == CODE_MODE_64 && (reg->type & (Reg16 | Reg32 | Reg64)) &&
                  (op->type & (Acc | GENERAL_REGISTER_TYPES));
      if (!wide && (!(op->type & ANY_REGISTER_TYPES) || (op->type & Reg8))) continue;
      if (implied && !(op->type & GENERAL_REGISTER_TYPES)) continue;
      if (implied || wide || !(reg->type & (Reg16 | Reg32 | Reg64)) || reg->number > 3) {
        report_cpu(CMSG_REGISTER_WITH_SUFFIX, reg->name, c);
        suffix_from_registers(ip);
        return;
      }
      if (reg->type & Reg64) continue;
      register_symbol *byte = general_register(Reg8, reg->number);
      if (!byte) continue;
      report_cpu(CMSG_USING_REGISTER, byte->name, reg->name, c);
      op->base = byte;
      op->type = (op->type & ~GENERAL_REGISTER_TYPES) | Reg8;
      op->given_type = (op->given_type & ~GENERAL_REGISTER_TYPES) | Reg8;
    }
    return;
  }
  uint32_t own = c == 'w' ? Reg16 : c == 'l' ? Reg32 : Reg64;
  for (int i = 0; i < n; i++) {
    operand *op = ip->operands[i];
    if (!is_register(op)) continue;
    // lar and lsl read a selector of any register size.
    if (implied && i == 0 && (row.ext.opcode == 0x0f02 || row.ext.opcode == 0x0f03)) continue;
    register_symbol *reg = op->base;
    uint32_t t = row.operand_type[i];
    uint32_t cls = reg->type & GENERAL_REGISTER_TYPES;
    if (!cls || (cls & own)) continue;
    bool bad = (cls & Reg8) ? (t & (Acc | Reg16 | Reg32)) != 0
                            : (t & (Acc | own)) != 0 || (c == 'q' && (t & Reg32));
    if (!bad) continue;
    bool twin_ok = !implied && ((c == 'w' && cls == Reg32) || (c == 'l' && cls == Reg16));
    if (!twin_ok || mode == CODE_MODE_64) {
      report_cpu(CMSG_REGISTER_WITH_SUFFIX, reg->name, c);
      suffix_from_registers(ip);
      return;
    }
    register_symbol *twin = general_register(own, reg->number);
    if (!twin) continue;
    report_cpu(CMSG_USING_REGISTER, twin->name, reg->name, c);
    op->base = twin;
    op->type = (op->type & ~GENERAL_REGISTER_TYPES) | own;
    op->given_type = (op->given_type & ~GENERAL_REGISTER_TYPES) | own;
  }
}

// The general-register classes of the register operands, together.
uint32_t register_classes(const instruction *ip) {
  uint32_t classes = 0;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op) break;
    if (is_register(op)) classes |= op->base->type;
  }
  return classes & GENERAL_REGISTER_TYPES;
}

// check_suffix, given the register_classes of the instruction.
inline int check_suffix_of(instruction *ip, uint32_t classes);

}  // namespace

int check_suffix(instruction *ip) { return check_suffix_of(ip, register_classes(ip)); }

namespace {

[[gnu::always_inline]] inline int check_suffix_of(instruction *ip, uint32_t classes) {
  const mnemonic &row = row_of(ip);
  uint32_t mod = row.ext.opcode_modifier;
  int c = suffix_letter(ip);
  if (!c && (mod & MOD_NO_SUFFIX) == MOD_NO_SUFFIX) return 1;
  if (mod & FIXED_SIZE) {
    c = (mod & MOD_SIZE16) ? 'w' : (mod & MOD_SIZE64) ? 'q' : 'l';
    set_suffix(ip, c);
  } else if (source_sized(row)) {
    // Only the source takes the suffix; the destination sets the size.
    const operand *src = ip->operands[0];
    int from_register = is_register(src) ? size_letter(register_bits(src->base->type)) : 0;
    if (!c) {
      if (from_register) set_suffix(ip, from_register);
      return 1;
    }
    if (from_register && from_register != c)
      report_cpu(CMSG_REGISTER_WITH_SUFFIX, src->base->name, c);
    return 1;
  } else if (ip->encoding.flags & ENC_REGISTER_OPERAND) {
    switch (c) {
      case 0:
        c = suffix_from_registers(ip);
        if (c) check_register_sizes(ip, c, true);
        break;
      case 'w':
      case 'l':
      case 'q':
        // Registers of the suffix's own size, the usual case, need no walk:
        // each register has one class.
        if (!(classes & ~(c == 'w' ? Reg16 : c == 'l' ? Reg32 : Reg64))) return 1;
        check_register_sizes(ip, c, false);
        return 1;
      case 'b':
        check_register_sizes(ip, c, false);
        return 1;
      default:
        if (mod & MOD_ANY_SIZE) return 1;
        suffix_from_registers(ip);
        report_cpu(CMSG_ILLEGAL_SUFFIX, c);
        return 0;
    }
  }
  if (c) return 1;
  if (mod & MOD_SIZE_BIT) {
    report_cpu(CMSG_SIZE_UNKNOWN);
    set_suffix(ip, 'b');
    return 0;
  }
  return 1;
}

}  // namespace

int find_matching_instruction(instruction *ip) {
  const mnemonic &cur = row_of(ip);
  int mode = instruction_code_mode(ip);
  bool trace = (cpu_debug & DEBUG_MATCHING) != 0;
  if (trace) {
    printf("Finding next matching instruction for (opcode=0x%x):\n",
           static_cast<unsigned>(ip->encoding.opcode));
    if (!(cpu_debug & DEBUG_INSTRUCTION)) print_instruction(ip, nullptr);
  }
  for (unsigned idx = unsigned(ip->code) + 1; idx < mnemonic_count; idx++) {
    const mnemonic &row = mnemonic_table[idx];
    // The rows of one name usually share one string.
    if (row.name != cur.name && strcmp(row.name, cur.name)) break;
    bool fits = true;
    for (int k = 0; k < MAX_OPERANDS && fits; k++) {
      uint32_t t = row.operand_type[k];
      const operand *op = ip->operands[k];
      fits = t ? op && operand_type_fits(t, op->given_type) : !op;
    }
    if (!fits) continue;
    bool suffix_ok = !forbids_suffix(row, suffix_letter(ip), mode);
    bool cpu_ok = row_available(row, mode);
    if (trace) printf("\toperands match, suffixOK=%d, cpuOK=%d\n", suffix_ok, cpu_ok);
    if (!suffix_ok || !cpu_ok) continue;
    for (int k = 0; k < MAX_OPERANDS; k++) {
      operand *op = ip->operands[k];
      if (!op) continue;
      uint32_t t = row.operand_type[k] & op->given_type;
      if (trace) {
        printf("\tnew op %d: ", k + 1);
        trace_types(op->given_type);
        printf(" & ");
        trace_types(row.operand_type[k]);
        printf(" = ");
        trace_types(t);
        putchar('\n');
      }
      op->type = t;
    }
    ip->code = int(idx);
    ip->encoding.opcode = row.ext.opcode;
    if (trace) printf("\tNew opcode=0x%x!\n", static_cast<unsigned>(row.ext.opcode));
    check_suffix(ip);
    ip->encoding.plain_jump = is_plain_jump(ip);
    return 1;
  }
  if (trace) printf("\tNo matching instruction found!\n");
  return 0;
}

namespace {

bool is_suffix_letter(char c) {
  return c == 'b' || c == 'l' || c == 'q' || c == 's' || c == 'w' || c == 'x';
}

// 0 when the len characters at s, of key key (mnemonic_words), name no
// mnemonic in any case, with or without a last suffix letter; 1 when they
// name one; 2 when all but the last (a suffix letter) do.
int mnemonic_form(const char *s, size_t len, uint64_t key) {
  const mnemonic_word_table &t = mnemonic_words;
  for (uint32_t slot = mnemonic_word_slot(key, len); t.slots[slot];
       slot = (slot + 1) & (MNEMONIC_WORD_SLOTS - 1)) {
    const mnemonic_word &w = t.words[t.slots[slot] - 1];
    if (w.key != key || w.len != len) continue;
    // Past the key's eight characters, the rest of the name and the suffix.
    const char *n = mnemonic_table[w.row].name;
    size_t k = 8;
    for (; k < len; k++) {
      char c = w.suffix && k + 1 == len ? w.suffix : n[k];
      if (lower(static_cast<unsigned char>(s[k])) != c) break;
    }
    if (k >= len) return w.suffix ? 2 : 1;
  }
  return 0;
}

[[gnu::noinline]] void trace_parsed_instruction(const char *s, int len, const char *suffix) {
  printf("\tinst=\"%.*s\" suffix=\"%.*s\"\n", len, s, suffix ? 1 : 0, suffix ? suffix : "");
}

// Ends of a mnemonic word: the end of the text and the blanks.
constexpr bool word_end_char(unsigned char c) {
  return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Each character in lower case (A-Z only), 0 for the ends of a word: one
// look a character makes the key and finds the end.
struct word_char_table {
  uint8_t folded[256];
  constexpr word_char_table() : folded() {
    for (int i = 0; i < 256; i++)
      folded[i] = word_end_char(uint8_t(i)) ? 0 : uint8_t(lower(i));
  }
};
constexpr word_char_table word_chars;
static_assert(!word_end_char(0x80) && word_chars.folded[0x80] != 0, "only the ends fold to 0");

}  // namespace

char *parse_instruction(char *s, int *inst_len, char **ext, int *ext_len, int *ext_cnt) {
  if (cpu_debug & DEBUG_PARSE_INSTRUCTION) printf("parse_instruction: \"%s\"\n", s);
  char *p = s;
  // The key of mnemonic_words: the first eight characters in lower case.
  uint64_t key = 0;
  for (unsigned shift = 0; shift < 64; shift += 8, p++) {
    uint8_t c = word_chars.folded[static_cast<uint8_t>(*p)];
    if (!c) break;
    key |= uint64_t(c) << shift;
  }
  if (p - s == 8)
    while (!word_end_char(static_cast<unsigned char>(*p))) p++;
  int len = int(p - s);
  *inst_len = len;
  char *suffix = nullptr;
  // A suffix letter comes off a word that is no mnemonic as written when the
  // rest is a mnemonic or a macro (which then sees the letter as its
  // qualifier): any other word stays whole, for the message that names it.
  int form;
  if (len > 1 && *ext_cnt < MAX_QUALIFIERS && is_suffix_letter(s[len - 1]) &&
      (form = mnemonic_form(s, size_t(len), key)) != 1 &&
      (form == 2 || lookup_macro(s, len - 1))) {
    suffix = s + len - 1;
    ext[*ext_cnt] = suffix;
    ext_len[*ext_cnt] = 1;
    (*ext_cnt)++;
    *inst_len = len - 1;
  }
  if (cpu_debug & DEBUG_PARSE_INSTRUCTION) trace_parsed_instruction(s, *inst_len, suffix);
  return p;
}

int fill_default_qualifiers(char **, int *) { return 0; }

namespace {

// The first sizing fixes the row: suffix, one-operand shifts, and a later row
// when the suffix, processor or code mode rules this one out. Inline in
// instruction_size, its one caller.
[[gnu::always_inline]] inline void choose_row(instruction *ip, section *sec, taddr pc) {
  instruction_encoding *enc = &ip->encoding;
  if (cpu_debug & DEBUG_INSTRUCTION) {
    printf("instruction_size():\n");
    print_instruction(ip, &pc);
  }
  enc->opcode = row_of(ip).ext.opcode;
  uint32_t classes = 0;
  for (int k = 0; k < MAX_OPERANDS && ip->operands[k]; k++) {
    const operand *op = ip->operands[k];
    if (!(op->flags & OPF_REGISTER)) continue;
    enc->flags |= ENC_REGISTER_OPERAND;
    if (op->base) classes |= op->base->type;
  }
  check_suffix_of(ip, classes & GENERAL_REGISTER_TYPES);
  enc->flags |= ENC_ROW_CHOSEN;
  int mode = instruction_code_mode(ip);

  // A constant 1 takes the shift-by-one row before the Imm8 one.
  const mnemonic &row = row_of(ip);
  operand *count = ip->operands[0];
  if (ip->code > 0 && row.operand_type[0] == Imm8 && count && (count->type & IMMEDIATE_TYPES)) {
    const mnemonic &prev = mnemonic_table[ip->code - 1];
    taddr v = 0;
    if (!strcmp(prev.name, row.name) && prev.operand_type[0] == Imm1 &&
        prev.operand_type[1] == row.operand_type[1] && count->value &&
        compute_expr(count->value, &v, sec, pc) && v == 1 &&
        !forbids_suffix(prev, suffix_letter(ip), mode) && row_available(prev, mode)) {
      ip->code--;
      enc->opcode = prev.ext.opcode;
      count->type = Imm1;
    }
  }

  int c = suffix_letter(ip);
  if (c == 'q' && mode != CODE_MODE_64) {
    report_cpu(CMSG_ILLEGAL_SUFFIX, c);
  } else {
    const mnemonic &now = row_of(ip);
    if (forbids_suffix(now, c, mode) || !row_available(now, mode)) {
      if (!find_matching_instruction(ip)) report_cpu(CMSG_NOT_SUPPORTED);
    }
  }
  enc->plain_jump = is_plain_jump(ip);
}

}  // namespace

// Sizing. instruction_size builds a settled instruction in place (that build
// is its final one) and every other on a copy; it is here, beside the row
// choice that its first call makes, so that the choice is made inline.

namespace {

// An instruction whose operands hold only registers and numbers, and that
// is no jump, gets the same size at every address and in every pass.
bool size_is_fixed(const instruction *ip) {
  if (modifiers(ip) & JUMP_ROWS) return false;
  for (int k = 0; k < MAX_OPERANDS; k++) {
    const operand *op = ip->operands[k];
    if (!op) continue;
    if (op->value && op->value->type != EXPR_NUM) return false;
    if (op->scale && op->scale->type != EXPR_NUM) return false;
  }
  return true;
}

// What a build can change in an operand: its types and flags, its scale
// code, and (a suffix replacing a register by its twin) its register.
struct saved_operand {
  uint32_t type, given_type, flags, scale_code;
  register_symbol *base;
};
inline saved_operand save_operand(const operand &op) {
  return {op.type, op.given_type, op.flags, op.scale_code, op.base};
}
inline void restore_operand(operand *op, const saved_operand &s) {
  op->type = s.type;
  op->given_type = s.given_type;
  op->flags = s.flags;
  op->scale_code = s.scale_code;
  op->base = s.base;
}

// Sizes a jump or call whose only operand is a target as build_instruction
// would, without changing the instruction.
int plain_jump_size(const instruction *ip, section *sec, taddr pc) {
  uint32_t opcode = row_of(ip).ext.opcode;
  uint32_t t = jump_field(ip, ip->operands[0], sec, pc, 0, &opcode);
  return opcode_bytes(opcode) + operand_bytes(t);
}

// The flags and last_size of a sizing that gave size.
void note_size(instruction_encoding *enc, int size) {
  if (enc->last_size >= 0 && size != enc->last_size) {
    if (size > enc->last_size)
      enc->flags |= ENC_GREW;
    else
      enc->flags |= ENC_SHRANK;
  }
  enc->last_size = int16_t(size);
}

}  // namespace

size_t instruction_size(instruction *ip, section *sec, taddr pc) {
  if (ip->code < 0) return 0;
  instruction_encoding *enc = &ip->encoding;
  // Sizing runs at parse time and in every resolve pass; a size that cannot
  // change is built once. Under -cpudebug every sizing still traces.
  if ((enc->flags & ENC_SIZE_FIXED) && !cpu_debug) return size_t(enc->last_size);
  // A plain jump, sized again in every pass, takes the short way.
  if ((enc->flags & ENC_ROW_CHOSEN) && plain_jump(ip) && !cpu_debug) {
    int size = plain_jump_size(ip, sec, pc);
    note_size(enc, size);
    return size_t(size);
  }
  int before_row = error_count + warning_count;
  if (!(enc->flags & ENC_ROW_CHOSEN)) choose_row(ip, sec, pc);
  bool fixed = size_is_fixed(ip);
  int messages = error_count + warning_count;

  // The build works on a copy: the row and operands it reads stay as they are.
  final_message_pending = false;
  int size;
  if (!fixed && !cpu_debug && plain_jump(ip)) {
    size = plain_jump_size(ip, sec, pc);
  } else if (fixed) {
    // Built in place: the build of a settled instruction is kept as it
    // stands, and the saved record puts back one that cannot be kept.
    instruction saved = *ip;
    saved_operand saved_operands[MAX_OPERANDS];
    for (int k = 0; k < MAX_OPERANDS; k++)
      if (ip->operands[k]) saved_operands[k] = save_operand(*ip->operands[k]);
    size = build_instruction(ip, sec, pc, 0);
    if (!final_message_pending && before_row == error_count + warning_count) {
      ip->encoding.built = 1;
    } else {
      *ip = saved;
      for (int k = 0; k < MAX_OPERANDS; k++)
        if (ip->operands[k]) restore_operand(ip->operands[k], saved_operands[k]);
    }
  } else {
    instruction copy = *ip;
    operand operands[MAX_OPERANDS];
    for (int k = 0; k < MAX_OPERANDS; k++) {
      if (!ip->operands[k]) continue;
      operands[k] = *ip->operands[k];
      copy.operands[k] = &operands[k];
    }
    size = build_instruction(&copy, sec, pc, 0);
  }
  if (cpu_debug & DEBUG_SIZES) {
    if (enc->last_size >= 0 && size < enc->last_size)
      printf(" (%d bytes gained)\n", enc->last_size - size);
    else if (enc->last_size >= 0 && size > enc->last_size)
      printf(" (%d bytes lost)\n", size - enc->last_size);
    else
      putchar('\n');
  }
  note_size(enc, size);
  // A sizing that reported something is left to report again later.
  if (messages == error_count + warning_count && fixed) {
    enc->flags |= ENC_SIZE_FIXED;
    if (!final_message_pending && before_row == messages) enc->flags |= ENC_BYTES_FIXED;
  }
  return size_t(size);
}

