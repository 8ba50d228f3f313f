/* A small language: lexer, recursive-descent compiler to bytecode, a stack
   virtual machine with a big dispatch switch, and a disassembler. */
#include "rt.h"

/* Translates source text to bytecode in a single pass, with no syntax tree, and executes it on a
   stack machine. The parsing functions pull one token at a time from lex_next and emit code as
   they recognise it; forward jumps get a zero operand that is patched once the target is known.
   The resulting bytes can be given to peephole, run or disassemble, which all rely on the same
   little-endian operand layout. Jump and call targets are absolute byte offsets, so instructions
   cannot be moved without rewriting them. The first parse error is kept in the compiler state and
   stops the main loops. */
enum tok {
  T_EOF, T_NUM, T_IDENT, T_STR, T_LPAREN, T_RPAREN, T_LBRACE, T_RBRACE, T_LBRACK, T_RBRACK,
  T_COMMA, T_SEMI, T_PLUS, T_MINUS, T_STAR, T_SLASH, T_PERCENT, T_AMP, T_PIPE, T_CARET,
  T_TILDE, T_BANG, T_LT, T_GT, T_LE, T_GE, T_EQ, T_NE, T_ASSIGN, T_ANDAND, T_OROR, T_SHL,
  T_SHR, T_QUESTION, T_COLON, T_IF, T_ELSE, T_WHILE, T_FOR, T_RETURN, T_VAR, T_FUNC,
  T_BREAK, T_CONTINUE, T_PRINT, T_ERROR
};

/* Holds the current token and the position after it. It is a plain value, so copying the struct
   saves a position and copying it back rewinds. */
struct lexer {
  const char *src, *p;
  int line;
  enum tok tok;
  /* Meaningful only while tok is T_NUM. */
  i64 num;
  /* Points into the source text, which is not copied, so the token is not terminated and needs
     len. */
  const char *start;
  size_t len;
};

/* Searched in order for each identifier; a word missing here is an ordinary name. */
static const struct {
  const char *word;
  enum tok tok;
} keywords[] = {{"if", T_IF},         {"else", T_ELSE},     {"while", T_WHILE}, {"for", T_FOR},
                {"return", T_RETURN}, {"var", T_VAR},       {"func", T_FUNC},   {"break", T_BREAK},
                {"continue", T_CONTINUE}, {"print", T_PRINT}};

/* Accepts digits too. lex_next tests for a number first, so a name still cannot begin with one. */
static int is_ident(int c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

/* Skips blanks and comments, reads the longest token that matches, and records its text, length
   and kind. */
enum tok lex_next(struct lexer *lx) {
  const char *p = lx->p;
  /* Starts over after each comment, because more blanks or comments may follow it. */
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
      if (*p == '\n')
        lx->line++;
      p++;
    }
    if (p[0] == '/' && p[1] == '/') {
      while (*p && *p != '\n')
        p++;
      continue;
    }
    if (p[0] == '/' && p[1] == '*') {
      p += 2;
      /* Also stops at the terminator, so an unclosed comment leads to T_EOF instead of reading
         beyond the text. */
      while (*p && !(p[0] == '*' && p[1] == '/')) {
        if (*p == '\n')
          lx->line++;
        p++;
      }
      if (*p)
        p += 2;
      continue;
    }
    break;
  }
  lx->start = p;
  enum tok t;
  char c = *p++;
  switch (c) {
  /* Steps back onto the terminator, so further calls keep returning T_EOF. */
  case 0: t = T_EOF; p--; break;
  case '(': t = T_LPAREN; break;
  case ')': t = T_RPAREN; break;
  case '{': t = T_LBRACE; break;
  case '}': t = T_RBRACE; break;
  case '[': t = T_LBRACK; break;
  case ']': t = T_RBRACK; break;
  case ',': t = T_COMMA; break;
  case ';': t = T_SEMI; break;
  case '+': t = T_PLUS; break;
  case '-': t = T_MINUS; break;
  case '*': t = T_STAR; break;
  case '/': t = T_SLASH; break;
  case '%': t = T_PERCENT; break;
  case '^': t = T_CARET; break;
  case '~': t = T_TILDE; break;
  case '?': t = T_QUESTION; break;
  case ':': t = T_COLON; break;
  /* The comma expression consumes the second character only when it belongs to the operator. */
  case '&': t = *p == '&' ? (p++, T_ANDAND) : T_AMP; break;
  case '|': t = *p == '|' ? (p++, T_OROR) : T_PIPE; break;
  case '!': t = *p == '=' ? (p++, T_NE) : T_BANG; break;
  case '=': t = *p == '=' ? (p++, T_EQ) : T_ASSIGN; break;
  case '<':
    t = *p == '=' ? (p++, T_LE) : *p == '<' ? (p++, T_SHL) : T_LT;
    break;
  case '>':
    t = *p == '=' ? (p++, T_GE) : *p == '>' ? (p++, T_SHR) : T_GT;
    break;
  case '"':
    /* A backslash takes the next character with it, so an escaped quote does not end the string.
       The p[1] test keeps a trailing backslash from jumping over the terminator. */
    while (*p && *p != '"')
      p += *p == '\\' && p[1] ? 2 : 1;
    t = *p ? T_STR : T_ERROR;
    if (*p)
      p++;
    break;
  default:
    if (c >= '0' && c <= '9') {
      i64 v = c - '0';
      if (c == '0' && (*p == 'x' || *p == 'X')) {
        p++;
        v = 0;
        for (;; p++) {
          /* ORing 32 maps upper-case letters to lower case, so one range test covers both. For
             0x1F the digits 1 and 15 give 31. */
          int d = *p >= '0' && *p <= '9' ? *p - '0' : (*p | 32) >= 'a' && (*p | 32) <= 'f' ? (*p | 32) - 'a' + 10 : -1;
          if (d < 0)
            break;
          v = v * 16 + d;
        }
      } else
        while (*p >= '0' && *p <= '9')
          v = v * 10 + (*p++ - '0');
      lx->num = v;
      t = T_NUM;
    } else if (is_ident((u8)c)) {
      while (is_ident((u8)*p))
        p++;
      t = T_IDENT;
      size_t n = (size_t)(p - lx->start);
      /* Comparing lengths as well as bytes keeps a name such as "iffy" from matching "if". */
      for (size_t i = 0; i < COUNT(keywords); i++)
        if (strlen(keywords[i].word) == n && !memcmp(keywords[i].word, lx->start, n)) {
          t = keywords[i].tok;
          break;
        }
    } else
      t = T_ERROR;
  }
  lx->len = (size_t)(p - lx->start);
  lx->p = p;
  return lx->tok = t;
}

/* These values are the bytecode itself and also index the two tables below, so a new opcode needs
   its entry in each. */
enum op {
  OP_HALT, OP_PUSH, OP_POP, OP_DUP, OP_SWAP, OP_LOAD, OP_STORE, OP_GLOAD, OP_GSTORE,
  OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_NEG, OP_AND, OP_OR, OP_XOR, OP_NOT, OP_SHL,
  OP_SHR, OP_LNOT, OP_LT, OP_GT, OP_LE, OP_GE, OP_EQ, OP_NE, OP_JMP, OP_JZ, OP_JNZ,
  OP_CALL, OP_RET, OP_PRINT, OP_ALOAD, OP_ASTORE, OP_INC, OP_DEC, OP_ADDI, OP_MULI, OP_LEN,
  OP_NEWARR, OP_ENTER, OP_NOP, OP_COUNT
};

/* Filled by position, so the order must follow enum op exactly. */
static const char *const op_names[OP_COUNT] = {
    "halt", "push", "pop", "dup", "swap", "load", "store", "gload", "gstore", "add", "sub",
    "mul", "div", "mod", "neg", "and", "or", "xor", "not", "shl", "shr", "lnot", "lt", "gt",
    "le", "ge", "eq", "ne", "jmp", "jz", "jnz", "call", "ret", "print", "aload", "astore",
    "inc", "dec", "addi", "muli", "len", "newarr", "enter", "nop"};

/* Number of operand bytes after each opcode; those not listed have 0. The emitting code, run,
   peephole and disassemble must agree on these widths, or operand bytes would be taken for
   opcodes. */
static const u8 op_operands[OP_COUNT] = {
    [OP_PUSH] = 8, [OP_LOAD] = 1, [OP_STORE] = 1, [OP_GLOAD] = 2, [OP_GSTORE] = 2,
    [OP_JMP] = 4, [OP_JZ] = 4, [OP_JNZ] = 4, [OP_CALL] = 5, [OP_INC] = 1, [OP_DEC] = 1,
    [OP_ADDI] = 4, [OP_MULI] = 4, [OP_ENTER] = 1};

struct code {
  u8 *bytes;
  size_t len, cap;
};

/* Capacity starts at 256 and doubles. Growth can move the buffer, so positions are remembered as
   offsets, not pointers. */
static void emit(struct code *c, u8 b) {
  if (c->len == c->cap) {
    c->cap = c->cap ? c->cap * 2 : 256;
    c->bytes = realloc(c->bytes, c->cap);
  }
  c->bytes[c->len++] = b;
}

static void emit32(struct code *c, u32 v) {
  for (int i = 0; i < 4; i++)
    emit(c, (u8)(v >> (8 * i)));
}

static void emit64(struct code *c, u64 v) {
  emit32(c, (u32)v);
  emit32(c, (u32)(v >> 32));
}

/* Overwrites four bytes that were already emitted. at is the offset of the operand, one past the
   opcode. */
static void patch32(struct code *c, size_t at, u32 v) {
  for (int i = 0; i < 4; i++)
    c->bytes[at + i] = (u8)(v >> (8 * i));
}

/* Inverse of emit32; reading by byte means operands need no alignment. */
static u32 get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

/* A slice of the source text, so the text must stay in place for the whole compile. */
struct name {
  const char *s;
  size_t len;
};

struct func {
  struct name name;
  /* Byte offset of the function's OP_ENTER, used as the call target. */
  u32 entry;
  u8 params;
};

struct compiler {
  struct lexer lx;
  struct code code;
  /* A name's index here is also its slot in the run-time frame. */
  struct name locals[64];
  int nlocals;
  struct name globals[128];
  int nglobals;
  struct func funcs[64];
  int nfuncs;
  /* Offsets of jump operands waiting for a target. Nested loops share both arrays as stacks. */
  size_t breaks[32], continues[32];
  int nbreaks, ncontinues;
  /* Line of the first error, or 0 while there is none. */
  int error;
  const char *message;
};

/* Keeps the first message, since later ones are often consequences of it. Lines start at 1, so
   storing the line also marks the failure. */
static void fail(struct compiler *c, const char *msg) {
  if (!c->error) {
    c->error = c->lx.line;
    c->message = msg;
  }
}

static int accept(struct compiler *c, enum tok t) {
  if (c->lx.tok != t)
    return 0;
  lex_next(&c->lx);
  return 1;
}

/* On a mismatch the token is not consumed, so loops that parse until some token must also check
   c->error. */
static void expect(struct compiler *c, enum tok t, const char *msg) {
  if (!accept(c, t))
    fail(c, msg);
}

/* Searches from the end so that the latest declaration wins: with x in slots 0 and 1, the inner
   one in slot 1 is found. */
static int find_name(const struct name *v, int n, const char *s, size_t len) {
  for (int i = n - 1; i >= 0; i--)
    if (v[i].len == len && !memcmp(v[i].s, s, len))
      return i;
  return -1;
}

static void expr(struct compiler *c);

/* Compiles a number, a parenthesised expression, a call, or a variable with an optional index. The
   generated code leaves one value on the stack. */
static void primary(struct compiler *c) {
  struct lexer *lx = &c->lx;
  switch (lx->tok) {
  case T_NUM:
    emit(&c->code, OP_PUSH);
    emit64(&c->code, (u64)lx->num);
    lex_next(lx);
    break;
  case T_LPAREN:
    lex_next(lx);
    expr(c);
    expect(c, T_RPAREN, "')' expected");
    break;
  case T_IDENT: {
    /* Copied out because the next lex_next replaces start and len. */
    const char *s = lx->start;
    size_t len = lx->len;
    lex_next(lx);
    if (lx->tok == T_LPAREN) {
      lex_next(lx);
      int args = 0;
      if (lx->tok != T_RPAREN)
        do {
          /* Arguments are pushed left to right, so the last one ends up on top; OP_CALL unloads
             them in reverse. */
          expr(c);
          args++;
        } while (accept(c, T_COMMA));
      expect(c, T_RPAREN, "')' expected after arguments");
      int f = -1;
      /* No break on a match, so a later function with the same name takes precedence. */
      for (int i = 0; i < c->nfuncs; i++)
        if (c->funcs[i].name.len == len && !memcmp(c->funcs[i].name.s, s, len))
          f = i;
      if (f < 0) {
        fail(c, "unknown function");
        return;
      }
      if (c->funcs[f].params != args)
        fail(c, "wrong number of arguments");
      emit(&c->code, OP_CALL);
      emit32(&c->code, c->funcs[f].entry);
      emit(&c->code, (u8)args);
      return;
    }
    /* Locals are tried before globals, so a local hides a global of the same name. */
    int l = find_name(c->locals, c->nlocals, s, len);
    if (l >= 0) {
      emit(&c->code, OP_LOAD);
      emit(&c->code, (u8)l);
    } else {
      int g = find_name(c->globals, c->nglobals, s, len);
      if (g < 0) {
        fail(c, "unknown variable");
        return;
      }
      emit(&c->code, OP_GLOAD);
      emit(&c->code, (u8)g);
      emit(&c->code, (u8)(g >> 8));
    }
    /* The array handle is already on the stack; the index goes above it, the order OP_ALOAD pops. */
    if (accept(c, T_LBRACK)) {
      expr(c);
      expect(c, T_RBRACK, "']' expected");
      emit(&c->code, OP_ALOAD);
    }
    break;
  }
  default:
    fail(c, "expression expected");
    /* Skipping the offending token guarantees that the parser moves forward. */
    lex_next(lx);
  }
}

/* Compiles the operand first and the operator after it, so in "-~x" the complement is applied
   before the negation. A unary plus emits nothing. */
static void unary(struct compiler *c) {
  switch (c->lx.tok) {
  case T_MINUS: lex_next(&c->lx); unary(c); emit(&c->code, OP_NEG); break;
  case T_TILDE: lex_next(&c->lx); unary(c); emit(&c->code, OP_NOT); break;
  case T_BANG: lex_next(&c->lx); unary(c); emit(&c->code, OP_LNOT); break;
  case T_PLUS: lex_next(&c->lx); unary(c); break;
  default: primary(c);
  }
}

/* Higher numbers bind tighter. The -1 for other tokens is below any min passed in, which ends the
   loop in binary. */
static int binary_prec(enum tok t, enum op *op) {
  switch (t) {
  case T_STAR: *op = OP_MUL; return 10;
  case T_SLASH: *op = OP_DIV; return 10;
  case T_PERCENT: *op = OP_MOD; return 10;
  case T_PLUS: *op = OP_ADD; return 9;
  case T_MINUS: *op = OP_SUB; return 9;
  case T_SHL: *op = OP_SHL; return 8;
  case T_SHR: *op = OP_SHR; return 8;
  case T_LT: *op = OP_LT; return 7;
  case T_GT: *op = OP_GT; return 7;
  case T_LE: *op = OP_LE; return 7;
  case T_GE: *op = OP_GE; return 7;
  case T_EQ: *op = OP_EQ; return 6;
  case T_NE: *op = OP_NE; return 6;
  case T_AMP: *op = OP_AND; return 5;
  case T_CARET: *op = OP_XOR; return 4;
  case T_PIPE: *op = OP_OR; return 3;
  default: return -1;
  }
}

/* Parses operators of strength min or higher. In 1 + 2 * 3 the plus has strength 9, so its right
   side is parsed with min 10 and takes 2 * 3 whole. */
static void binary(struct compiler *c, int min) {
  unary(c);
  for (;;) {
    enum op op = OP_NOP;
    int prec = binary_prec(c->lx.tok, &op);
    if (prec < min)
      return;
    lex_next(&c->lx);
    /* The + 1 stops the right side from taking an operator of equal strength, which groups to the
       left: 10 - 4 - 3 is (10 - 4) - 3 = 3. */
    binary(c, prec + 1);
    emit(&c->code, (u8)op);
  }
}

/* Handles && and || in one loop at equal strength, from left to right. The result is the operand
   that decided it, not 0 or 1: 1 && 5 leaves 5. */
static void logical(struct compiler *c) {
  binary(c, 0);
  while (c->lx.tok == T_ANDAND || c->lx.tok == T_OROR) {
    int is_and = c->lx.tok == T_ANDAND;
    lex_next(&c->lx);
    /* The jump pops one copy to test and the other stays as the result if the right side is
       skipped. Otherwise OP_POP discards it before the right side is evaluated. */
    emit(&c->code, OP_DUP);
    emit(&c->code, is_and ? OP_JZ : OP_JNZ);
    size_t at = c->code.len;
    emit32(&c->code, 0);
    emit(&c->code, OP_POP);
    binary(c, 0);
    /* The target is also where the next operator's code begins, so in a && b || c a zero a still
       goes on to the || test. */
    patch32(&c->code, at, (u32)c->code.len);
  }
}

/* Adds the conditional operator on top of logical. Only one branch runs, so exactly one value is
   left either way. */
static void expr(struct compiler *c) {
  logical(c);
  if (accept(c, T_QUESTION)) {
    emit(&c->code, OP_JZ);
    size_t else_at = c->code.len;
    emit32(&c->code, 0);
    expr(c);
    emit(&c->code, OP_JMP);
    size_t end_at = c->code.len;
    emit32(&c->code, 0);
    expect(c, T_COLON, "':' expected");
    /* Patched after the jump that ends the first branch, so a false condition lands on the second
       branch itself. */
    patch32(&c->code, else_at, (u32)c->code.len);
    expr(c);
    patch32(&c->code, end_at, (u32)c->code.len);
  }
}

static void statement(struct compiler *c);

/* Restoring nlocals at the end hides the block's names and lets later declarations reuse their
   slots. */
static void block(struct compiler *c) {
  int saved = c->nlocals;
  expect(c, T_LBRACE, "'{' expected");
  /* Without the error test, a token that a failed expect left in place could keep this loop
     running forever. */
  while (c->lx.tok != T_RBRACE && c->lx.tok != T_EOF && !c->error)
    statement(c);
  expect(c, T_RBRACE, "'}' expected");
  c->nlocals = saved;
}

/* Called with the lexer already past the name, which is why its text arrives as s and len. */
static void assignment(struct compiler *c, const char *s, size_t len) {
  int l = find_name(c->locals, c->nlocals, s, len);
  int g = l < 0 ? find_name(c->globals, c->nglobals, s, len) : -1;
  if (l < 0 && g < 0) {
    fail(c, "unknown variable");
    return;
  }
  if (accept(c, T_LBRACK)) {
    /* The handle is pushed before index and value, because OP_ASTORE pops them in the opposite
       order. */
    if (l >= 0) {
      emit(&c->code, OP_LOAD);
      emit(&c->code, (u8)l);
    } else {
      emit(&c->code, OP_GLOAD);
      emit(&c->code, (u8)g);
      emit(&c->code, (u8)(g >> 8));
    }
    expr(c);
    expect(c, T_RBRACK, "']' expected");
    expect(c, T_ASSIGN, "'=' expected");
    expr(c);
    emit(&c->code, OP_ASTORE);
    return;
  }
  expect(c, T_ASSIGN, "'=' expected");
  expr(c);
  if (l >= 0) {
    emit(&c->code, OP_STORE);
    emit(&c->code, (u8)l);
  } else {
    emit(&c->code, OP_GSTORE);
    emit(&c->code, (u8)g);
    emit(&c->code, (u8)(g >> 8));
  }
}

/* Each kind of statement removes what it pushed, so the value stack is as deep after it as before. */
static void statement(struct compiler *c) {
  struct lexer *lx = &c->lx;
  switch (lx->tok) {
  case T_LBRACE:
    block(c);
    break;
  case T_VAR: {
    lex_next(lx);
    if (lx->tok != T_IDENT) {
      fail(c, "name expected");
      return;
    }
    if (c->nlocals == 64) {
      fail(c, "too many locals");
      return;
    }
    /* The name is written now but counted only when the store is emitted, so in "var x = x;" the
       right side still means an earlier x. */
    c->locals[c->nlocals].s = lx->start;
    c->locals[c->nlocals].len = lx->len;
    lex_next(lx);
    if (accept(c, T_ASSIGN))
      expr(c);
    else {
      /* A declaration without a value stores 0, so a reused slot does not show its old content. */
      emit(&c->code, OP_PUSH);
      emit64(&c->code, 0);
    }
    emit(&c->code, OP_STORE);
    emit(&c->code, (u8)c->nlocals++);
    expect(c, T_SEMI, "';' expected");
    break;
  }
  case T_IF: {
    lex_next(lx);
    expect(c, T_LPAREN, "'(' expected");
    expr(c);
    expect(c, T_RPAREN, "')' expected");
    emit(&c->code, OP_JZ);
    size_t else_at = c->code.len;
    emit32(&c->code, 0);
    statement(c);
    if (accept(c, T_ELSE)) {
      /* Lets the first branch jump over the else part; the false jump is then aimed just behind
         this instruction. */
      emit(&c->code, OP_JMP);
      size_t end_at = c->code.len;
      emit32(&c->code, 0);
      patch32(&c->code, else_at, (u32)c->code.len);
      statement(c);
      patch32(&c->code, end_at, (u32)c->code.len);
    } else
      patch32(&c->code, else_at, (u32)c->code.len);
    break;
  }
  case T_WHILE: {
    lex_next(lx);
    /* The condition is part of each round, so both the back jump and continue return here. */
    size_t top = c->code.len;
    /* Remembers how many jumps outer loops already have pending, so only those added by this body
       are patched below. */
    int b0 = c->nbreaks, c0 = c->ncontinues;
    expect(c, T_LPAREN, "'(' expected");
    expr(c);
    expect(c, T_RPAREN, "')' expected");
    emit(&c->code, OP_JZ);
    size_t exit_at = c->code.len;
    emit32(&c->code, 0);
    statement(c);
    emit(&c->code, OP_JMP);
    emit32(&c->code, (u32)top);
    patch32(&c->code, exit_at, (u32)c->code.len);
    /* Breaks land behind the back jump, at the same place as a false condition. */
    while (c->nbreaks > b0)
      patch32(&c->code, c->breaks[--c->nbreaks], (u32)c->code.len);
    while (c->ncontinues > c0)
      patch32(&c->code, c->continues[--c->ncontinues], (u32)top);
    break;
  }
  case T_BREAK:
  case T_CONTINUE: {
    int is_break = lx->tok == T_BREAK;
    lex_next(lx);
    emit(&c->code, OP_JMP);
    /* The recorded offset is that of the operand emitted just below; the enclosing loop fills it
       in later. */
    if (is_break ? c->nbreaks == 32 : c->ncontinues == 32)
      fail(c, "too many jumps");
    else if (is_break)
      c->breaks[c->nbreaks++] = c->code.len;
    else
      c->continues[c->ncontinues++] = c->code.len;
    emit32(&c->code, 0);
    expect(c, T_SEMI, "';' expected");
    break;
  }
  case T_RETURN:
    lex_next(lx);
    /* A bare return gives 0, so a call always yields a value for the surrounding expression. */
    if (lx->tok == T_SEMI) {
      emit(&c->code, OP_PUSH);
      emit64(&c->code, 0);
    } else
      expr(c);
    emit(&c->code, OP_RET);
    expect(c, T_SEMI, "';' expected");
    break;
  case T_PRINT:
    lex_next(lx);
    expr(c);
    emit(&c->code, OP_PRINT);
    expect(c, T_SEMI, "';' expected");
    break;
  case T_IDENT: {
    const char *s = lx->start;
    size_t len = lx->len;
    /* One token cannot tell an assignment from an expression, so the lexer is copied, moved one
       token ahead, and put back if neither '=' nor '[' follows. */
    struct lexer save = *lx;
    lex_next(lx);
    if (lx->tok == T_ASSIGN || lx->tok == T_LBRACK) {
      assignment(c, s, len);
    } else {
      *lx = save;
      expr(c);
      /* An expression used as a statement leaves a value that must be dropped. */
      emit(&c->code, OP_POP);
    }
    expect(c, T_SEMI, "';' expected");
    break;
  }
  case T_SEMI:
    lex_next(lx);
    break;
  default:
    expr(c);
    emit(&c->code, OP_POP);
    expect(c, T_SEMI, "';' expected");
  }
}

/* Compiles one function in place, in the order entry marker, body, and a default return. */
static void function(struct compiler *c) {
  struct lexer *lx = &c->lx;
  lex_next(lx);
  if (lx->tok != T_IDENT || c->nfuncs == 64) {
    fail(c, "function name expected");
    return;
  }
  /* Added to the table before its body is compiled, which is what allows a function to call
     itself. */
  struct func *f = &c->funcs[c->nfuncs++];
  f->name.s = lx->start;
  f->name.len = lx->len;
  f->entry = (u32)c->code.len;
  lex_next(lx);
  expect(c, T_LPAREN, "'(' expected");
  c->nlocals = 0;
  if (lx->tok != T_RPAREN)
    do {
      if (lx->tok != T_IDENT) {
        fail(c, "parameter expected");
        return;
      }
      /* Parameters take the lowest slots, exactly where OP_CALL stores the arguments. */
      c->locals[c->nlocals].s = lx->start;
      c->locals[c->nlocals++].len = lx->len;
      lex_next(lx);
    } while (accept(c, T_COMMA));
  f->params = (u8)c->nlocals;
  expect(c, T_RPAREN, "')' expected");
  emit(&c->code, OP_ENTER);
  size_t frame_at = c->code.len;
  emit(&c->code, 0);
  block(c);
  /* Written through the offset because the buffer may have moved during the body. run skips this
     byte and gives each frame 64 slots. */
  c->code.bytes[frame_at] = 64;
  /* Reached when the body ends without a return; the call then yields 0. */
  emit(&c->code, OP_PUSH);
  emit64(&c->code, 0);
  emit(&c->code, OP_RET);
}

/* Returns 0 on success and -1 on a parse error, with *line set to the error line or 0. In both
   cases *out hands the malloc-family buffer to the caller. The compiler state is static, so it has
   to be cleared on each call. */
int compile(const char *src, struct code *out, const char **message, int *line) {
  static struct compiler c;
  memset(&c, 0, sizeof c);
  c.lx.src = c.lx.p = src;
  c.lx.line = 1;
  /* Execution starts at offset 0, where function bodies follow, so the first instruction jumps
     over them. */
  emit(&c.code, OP_JMP);
  emit32(&c.code, 0);
  lex_next(&c.lx);
  /* Functions are accepted only ahead of the main program. */
  while (c.lx.tok == T_FUNC && !c.error)
    function(&c);
  /* Offset 1 is the operand of the opening jump, whose opcode sits at 0. */
  patch32(&c.code, 1, (u32)c.code.len);
  while (c.lx.tok != T_EOF && !c.error) {
    if (c.lx.tok == T_VAR) {
      lex_next(&c.lx);
      if (c.lx.tok == T_IDENT && c.nglobals < 128) {
        c.globals[c.nglobals].s = c.lx.start;
        c.globals[c.nglobals].len = c.lx.len;
        lex_next(&c.lx);
        if (accept(&c, T_ASSIGN))
          expr(&c);
        else {
          emit(&c.code, OP_PUSH);
          emit64(&c.code, 0);
        }
        emit(&c.code, OP_GSTORE);
        /* The index is used before the count goes up, so an initialiser cannot refer to the global
           being declared. */
        emit(&c.code, (u8)c.nglobals);
        emit(&c.code, (u8)(c.nglobals >> 8));
        c.nglobals++;
        expect(&c, T_SEMI, "';' expected");
      } else
        fail(&c, "global name expected");
    } else
      statement(&c);
  }
  emit(&c.code, OP_HALT);
  *out = c.code;
  *message = c.message;
  *line = c.error;
  return c.error ? -1 : 0;
}

/* Peephole pass: folds constant pushes followed by arithmetic. */
size_t peephole(u8 *code, size_t len) {
  size_t changed = 0;
  /* Two pushes of 9 bytes each and one operator make a window of 19 bytes. */
  for (size_t i = 0; i + 19 < len;) {
    if (code[i] == OP_PUSH && code[i + 9] == OP_PUSH) {
      i64 a = (i64)(get32(code + i + 1) | (u64)get32(code + i + 5) << 32);
      i64 b = (i64)(get32(code + i + 10) | (u64)get32(code + i + 14) << 32);
      i64 r;
      int ok = 1;
      switch (code[i + 18]) {
      case OP_ADD: r = (i64)((u64)a + (u64)b); break;
      case OP_SUB: r = (i64)((u64)a - (u64)b); break;
      case OP_MUL: r = (i64)((u64)a * (u64)b); break;
      case OP_AND: r = a & b; break;
      case OP_OR: r = a | b; break;
      case OP_XOR: r = a ^ b; break;
      /* Masks the count just as run does, so folded and executed shifts agree. */
      case OP_SHL: r = (i64)((u64)a << (b & 63)); break;
      case OP_SHR: r = a >> (b & 63); break;
      case OP_LT: r = a < b; break;
      case OP_GT: r = a > b; break;
      case OP_EQ: r = a == b; break;
      case OP_NE: r = a != b; break;
      /* Division and modulo land here too, which leaves a zero divisor for run to report. */
      default: ok = 0; r = 0;
      }
      if (ok) {
        for (int k = 0; k < 8; k++)
          code[i + 1 + k] = (u8)((u64)r >> (8 * k));
        /* Filling with OP_NOP instead of closing the gap keeps later code at its offsets. PUSH 2,
           PUSH 3, ADD becomes PUSH 5 and ten NOPs. */
        memset(code + i + 9, OP_NOP, 10);
        changed++;
        /* Looks at the same push again; a NOP now follows it, so the scan moves on. */
        continue;
      }
    }
    /* Steps over operands as well, so that a data byte is not mistaken for an opcode. An unknown
       opcode counts as one byte. */
    i += 1 + (code[i] < OP_COUNT ? op_operands[code[i]] : 0);
  }
  return changed;
}

struct array {
  i64 *v;
  i64 len;
};

/* run resets the stack, frame and call positions but not globals, arrays, output or steps, so
   those carry over and a fresh machine must be zeroed by its owner. */
struct vm {
  i64 stack[1024];
  /* Index of the next free entry; the top value is at sp - 1. */
  int sp;
  i64 frames[4096];
  /* fp is the first slot of the current frame and frame_top the first slot beyond it. */
  int fp, frame_top;
  /* Each entry packs a return offset in the low 20 bits and the caller's fp in the upper 12. */
  u32 calls[256];
  int ncalls;
  i64 globals[128];
  /* An array value in the language is an index into this table. */
  struct array arrays[64];
  int narrays;
  char out[4096];
  size_t outlen;
  u64 steps;
};

static void vm_print(struct vm *m, i64 v) {
  char tmp[24];
  int n = 0;
  /* Negating as unsigned also works for the smallest i64, whose positive counterpart does not
     exist. */
  u64 u = v < 0 ? (u64)0 - (u64)v : (u64)v;
  /* Digits come out lowest first and are copied backwards below. Testing at the end makes 0 print
     one digit. */
  do {
    tmp[n++] = (char)('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0)
    tmp[n++] = '-';
  /* Output that does not fit is dropped without an error, and the last byte of out is never
     written. */
  while (n && m->outlen < sizeof m->out - 1)
    m->out[m->outlen++] = tmp[--n];
  if (m->outlen < sizeof m->out - 1)
    m->out[m->outlen++] = '\n';
}

enum vm_status { VM_OK, VM_STACK, VM_DIV0, VM_BAD_OP, VM_BOUNDS, VM_STEPS, VM_CALLS };

/* Executes until a halt, an outermost return, the end of the code or a failure, and reports which
   kind of failure. The macros return from this function directly. */
enum vm_status run(struct vm *m, const u8 *code, size_t len, u64 max_steps) {
  size_t pc = 0;
  m->sp = 0;
  m->fp = 0;
  /* The first 64 slots belong to the main program, so the first call gets slots 64 to 127. */
  m->frame_top = 64;
  m->ncalls = 0;
#define NEED(n) if (m->sp < (n)) return VM_STACK
#define ROOM() if (m->sp >= (int)COUNT(m->stack)) return VM_STACK
/* Pops the right operand into b and replaces the left operand a with the result, so the passed
   expression refers to a and b by name. */
#define BIN(expr)                                                                            \
  do {                                                                                       \
    NEED(2);                                                                                 \
    i64 b = m->stack[--m->sp], a = m->stack[m->sp - 1];                                      \
    m->stack[m->sp - 1] = (expr);                                                            \
  } while (0)
  while (pc < len) {
    /* Counted before each instruction, so even an endless loop ends with VM_STEPS. */
    if (++m->steps > max_steps)
      return VM_STEPS;
    u8 op = code[pc++];
    switch (op) {
    case OP_HALT:
      return VM_OK;
    case OP_NOP:
      break;
    case OP_PUSH:
      ROOM();
      m->stack[m->sp++] = (i64)(get32(code + pc) | (u64)get32(code + pc + 4) << 32);
      pc += 8;
      break;
    case OP_POP:
      NEED(1);
      m->sp--;
      break;
    case OP_DUP:
      NEED(1);
      ROOM();
      m->stack[m->sp] = m->stack[m->sp - 1];
      m->sp++;
      break;
    case OP_SWAP: {
      NEED(2);
      i64 t = m->stack[m->sp - 1];
      m->stack[m->sp - 1] = m->stack[m->sp - 2];
      m->stack[m->sp - 2] = t;
      break;
    }
    case OP_LOAD:
      ROOM();
      m->stack[m->sp++] = m->frames[m->fp + code[pc++]];
      break;
    case OP_STORE:
      NEED(1);
      m->frames[m->fp + code[pc++]] = m->stack[--m->sp];
      break;
    case OP_GLOAD:
      ROOM();
      /* The mask keeps the index inside the 128 globals whatever the operand says. */
      m->stack[m->sp++] = m->globals[(code[pc] | code[pc + 1] << 8) & 127];
      pc += 2;
      break;
    case OP_GSTORE:
      NEED(1);
      m->globals[(code[pc] | code[pc + 1] << 8) & 127] = m->stack[--m->sp];
      pc += 2;
      break;
    case OP_ADD: BIN((i64)((u64)a + (u64)b)); break;
    case OP_SUB: BIN((i64)((u64)a - (u64)b)); break;
    case OP_MUL: BIN((i64)((u64)a * (u64)b)); break;
    case OP_DIV:
      NEED(2);
      /* Checked while both operands are still on the stack, because BIN evaluates the division at
         once. */
      if (!m->stack[m->sp - 1])
        return VM_DIV0;
      /* The smallest i64 divided by -1 does not fit and can trap on some processors, so the
         dividend is returned, as wrapping would give. */
      BIN(a == (i64)(1ull << 63) && b == -1 ? a : a / b);
      break;
    case OP_MOD:
      NEED(2);
      if (!m->stack[m->sp - 1])
        return VM_DIV0;
      /* The remainder for -1 is always 0; answering directly avoids the same overflow. */
      BIN(b == -1 ? 0 : a % b);
      break;
    case OP_AND: BIN(a & b); break;
    case OP_OR: BIN(a | b); break;
    case OP_XOR: BIN(a ^ b); break;
    /* C leaves shifts of 64 or more undefined, so a count of 65 acts as 1. */
    case OP_SHL: BIN((i64)((u64)a << (b & 63))); break;
    case OP_SHR: BIN(a >> (b & 63)); break;
    case OP_LT: BIN(a < b); break;
    case OP_GT: BIN(a > b); break;
    case OP_LE: BIN(a <= b); break;
    case OP_GE: BIN(a >= b); break;
    case OP_EQ: BIN(a == b); break;
    case OP_NE: BIN(a != b); break;
    case OP_NEG:
      NEED(1);
      m->stack[m->sp - 1] = (i64)((u64)0 - (u64)m->stack[m->sp - 1]);
      break;
    case OP_NOT:
      NEED(1);
      m->stack[m->sp - 1] = ~m->stack[m->sp - 1];
      break;
    case OP_LNOT:
      NEED(1);
      m->stack[m->sp - 1] = !m->stack[m->sp - 1];
      break;
    case OP_JMP:
      pc = get32(code + pc);
      break;
    case OP_JZ:
      NEED(1);
      /* When the jump is not taken, the four operand bytes still have to be skipped. */
      pc = m->stack[--m->sp] ? pc + 4 : get32(code + pc);
      break;
    case OP_JNZ:
      NEED(1);
      pc = m->stack[--m->sp] ? get32(code + pc) : pc + 4;
      break;
    case OP_CALL: {
      u32 target = get32(code + pc);
      u8 args = code[pc + 4];
      NEED(args);
      /* 4096 slots at 64 per frame, less the main program's frame, allow 63 nested calls, so this
         limit is met before the 256 return entries run out. */
      if (m->ncalls == (int)COUNT(m->calls) || m->frame_top + 64 > (int)COUNT(m->frames))
        return VM_CALLS;
      /* fp stays below 4096 and so fits in 12 bits; the return offset must be below 2^20. With pc
         at 100 and fp at 64 the entry holds 105 and 64. */
      m->calls[m->ncalls++] = (u32)(pc + 5) | (u32)m->fp << 20;
      m->fp = m->frame_top;
      m->frame_top += 64;
      /* The last argument is on top, so slots are filled from the highest down and the first
         argument lands in slot 0. */
      for (int i = args - 1; i >= 0; i--)
        m->frames[m->fp + i] = m->stack[--m->sp];
      pc = target;
      break;
    }
    case OP_RET: {
      /* A return outside any call ends the program normally. */
      if (!m->ncalls)
        return VM_OK;
      u32 r = m->calls[--m->ncalls];
      /* Gives up the callee's frame. The return value needs no copying, as it is already on top of
         the value stack. */
      m->frame_top = m->fp;
      m->fp = (int)(r >> 20);
      pc = r & 0xfffff;
      break;
    }
    case OP_ENTER:
      pc++;
      break;
    case OP_PRINT:
      NEED(1);
      vm_print(m, m->stack[--m->sp]);
      break;
    case OP_ALOAD: {
      NEED(2);
      i64 idx = m->stack[--m->sp], a = m->stack[m->sp - 1];
      if (a < 0 || a >= m->narrays || idx < 0 || idx >= m->arrays[a].len)
        return VM_BOUNDS;
      m->stack[m->sp - 1] = m->arrays[a].v[idx];
      break;
    }
    case OP_ASTORE: {
      NEED(3);
      /* Popped in the reverse of the order that assignment pushes: value, index, handle. */
      i64 v = m->stack[--m->sp], idx = m->stack[--m->sp], a = m->stack[--m->sp];
      if (a < 0 || a >= m->narrays || idx < 0 || idx >= m->arrays[a].len)
        return VM_BOUNDS;
      m->arrays[a].v[idx] = v;
      break;
    }
    case OP_NEWARR: {
      NEED(1);
      i64 n = m->stack[m->sp - 1];
      /* Limits an array to 2^20 elements and the machine to 64 arrays; both cases report
         VM_BOUNDS. */
      if (n < 0 || n > 1 << 20 || m->narrays == (int)COUNT(m->arrays))
        return VM_BOUNDS;
      /* Elements start at 0. Length 0 still requests one element, since calloc may return null for
         a size of zero. */
      m->arrays[m->narrays].v = calloc((size_t)n ? (size_t)n : 1, sizeof(i64));
      m->arrays[m->narrays].len = n;
      /* The length on the stack is replaced by the new array's handle. */
      m->stack[m->sp - 1] = m->narrays++;
      break;
    }
    case OP_LEN: {
      NEED(1);
      i64 a = m->stack[m->sp - 1];
      if (a < 0 || a >= m->narrays)
        return VM_BOUNDS;
      m->stack[m->sp - 1] = m->arrays[a].len;
      break;
    }
    case OP_INC:
      m->frames[m->fp + code[pc++]]++;
      break;
    case OP_DEC:
      m->frames[m->fp + code[pc++]]--;
      break;
    case OP_ADDI:
      NEED(1);
      /* The cast to i32 sign-extends the operand, so negative constants work. */
      m->stack[m->sp - 1] += (i32)get32(code + pc);
      pc += 4;
      break;
    case OP_MULI:
      NEED(1);
      m->stack[m->sp - 1] *= (i32)get32(code + pc);
      pc += 4;
      break;
    default:
      return VM_BAD_OP;
    }
  }
  return VM_OK;
#undef NEED
#undef ROOM
#undef BIN
}

const char *vm_status_text(enum vm_status s) {
  switch (s) {
  case VM_OK: return "ok";
  case VM_STACK: return "stack underflow or overflow";
  case VM_DIV0: return "division by zero";
  case VM_BAD_OP: return "bad opcode";
  case VM_BOUNDS: return "array index out of bounds";
  case VM_STEPS: return "step limit reached";
  case VM_CALLS: return "call depth exceeded";
  }
  return "?";
}

/* Writes one line per instruction, such as "000005 push 7", and returns the length without the
   terminator. cap must be at least 1, because the terminator is always stored. */
size_t disassemble(const u8 *code, size_t len, char *out, size_t cap) {
  size_t n = 0;
/* Keeps one byte free for the terminator; text beyond that is cut off while decoding continues. */
#define PUT(c) do { if (n + 1 < cap) out[n++] = (c); } while (0)
  for (size_t pc = 0; pc < len;) {
    u8 op = code[pc];
    /* Six hexadecimal digits, covering offsets below 2^24. */
    for (int shift = 20; shift >= 0; shift -= 4)
      PUT("0123456789abcdef"[(pc >> shift) & 15]);
    PUT(' ');
    const char *name = op < OP_COUNT ? op_names[op] : "???";
    while (*name)
      PUT(*name++);
    size_t w = op < OP_COUNT ? op_operands[op] : 0;
    if (w == 8) {
      i64 v = (i64)(get32(code + pc + 1) | (u64)get32(code + pc + 5) << 32);
      char tmp[24];
      int k = 0;
      u64 u = v < 0 ? (u64)0 - (u64)v : (u64)v;
      do {
        tmp[k++] = (char)('0' + u % 10);
        u /= 10;
      } while (u);
      PUT(' ');
      if (v < 0)
        PUT('-');
      while (k)
        PUT(tmp[--k]);
    } else if (w == 4 || w == 5) {
      u32 t = get32(code + pc + 1);
      PUT(' ');
      for (int shift = 20; shift >= 0; shift -= 4)
        PUT("0123456789abcdef"[(t >> shift) & 15]);
      if (w == 5) {
        PUT(',');
        PUT((char)('0' + code[pc + 5] % 10));
      }
    } else if (w) {
      u32 v = code[pc + 1] | (w == 2 ? code[pc + 2] << 8 : 0);
      PUT(' ');
      PUT('#');
      /* Leading zeros are left out, so slot 7 prints as #7 and global 127 as #127. */
      if (v >= 100)
        PUT((char)('0' + v / 100 % 10));
      if (v >= 10)
        PUT((char)('0' + v / 10 % 10));
      PUT((char)('0' + v % 10));
    }
    PUT('\n');
    pc += 1 + w;
  }
  out[n] = 0;
  return n;
#undef PUT
}
