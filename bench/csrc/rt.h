/* What the benchmark sources need from a C library, declared here: the
   sources are only compiled to assembly, and a 32-bit build must not need
   the 32-bit C headers. */
#ifndef BENCH_RT_H
#define BENCH_RT_H

typedef signed char i8;
typedef unsigned char u8;
typedef short i16;
typedef unsigned short u16;
typedef int i32;
typedef unsigned int u32;
typedef long long i64;
typedef unsigned long long u64;
typedef __SIZE_TYPE__ size_t;
typedef __PTRDIFF_TYPE__ ptrdiff_t;
typedef __UINTPTR_TYPE__ uintptr_t;
typedef __builtin_va_list va_list;
#define va_start(ap, last) __builtin_va_start(ap, last)
#define va_arg(ap, type) __builtin_va_arg(ap, type)
#define va_end(ap) __builtin_va_end(ap)
#define NULL ((void *)0)

void *malloc(size_t n);
void *calloc(size_t n, size_t size);
void *realloc(void *p, size_t n);
void free(void *p);
void *memcpy(void *d, const void *s, size_t n);
void *memmove(void *d, const void *s, size_t n);
void *memset(void *d, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
size_t strlen(const char *s);
int strcmp(const char *a, const char *b);
int write(int fd, const void *buf, size_t n);
void abort(void);
double sqrt(double x);
double fabs(double x);
double floor(double x);
double exp(double x);
double log(double x);
double sin(double x);
double cos(double x);
float sqrtf(float x);

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

#endif
