/* Sorting and searching, instantiated per element type and order, the way
   a generic C library does it with macros. */
#include "sorts.h"

/* Builds one family of sort and search functions per element type and order by passing strict
   less-than macros to DEFINE_SORTS, then adds byte-wise radix sorts for three unsigned types.
   Interval merging and the longest-increasing-subsequence search rest on two of the generated
   functions, ivl_sort and i32s_lower_bound, while inversion counting carries its own merge. The
   functions work on arrays owned by the caller. */
#define LT(a, b) ((a) < (b))
/* Given as LESS, this turns a family round: sort yields descending order, lower_bound expects
   descending input and min_index finds the largest value. */
#define GT(a, b) ((a) > (b))

DEFINE_SORTS(i8s, i8, LT)
DEFINE_SORTS(u8s, u8, LT)
DEFINE_SORTS(i16s, i16, LT)
DEFINE_SORTS(u16s, u16, LT)
DEFINE_SORTS(i32s, i32, LT)
DEFINE_SORTS(u32s, u32, LT)
DEFINE_SORTS(i64s, i64, LT)
DEFINE_SORTS(u64s, u64, LT)
DEFINE_SORTS(f32s, float, LT)
DEFINE_SORTS(f64s, double, LT)
DEFINE_SORTS(i32d, i32, GT)
DEFINE_SORTS(u64d, u64, GT)
DEFINE_SORTS(f64d, double, GT)

struct employee {
  u32 id;
  u16 dept;
  u8 grade;
  u8 flags;
  i64 salary;
  /* Needs a terminating zero within the 24 bytes, because BY_NAME hands it to strcmp. */
  char name[24];
};
#define BY_ID(a, b) ((a).id < (b).id)
/* Departments ascend while grades descend within one. Records equal in both tie, and only the
   insertion and merge sorts keep their input order. */
#define BY_DEPT_GRADE(a, b) ((a).dept != (b).dept ? (a).dept < (b).dept : (a).grade > (b).grade)
#define BY_SALARY(a, b) ((a).salary > (b).salary || ((a).salary == (b).salary && (a).id < (b).id))
#define BY_NAME(a, b) (strcmp((a).name, (b).name) < 0)
DEFINE_SORTS(emp_id, struct employee, BY_ID)
DEFINE_SORTS(emp_dept, struct employee, BY_DEPT_GRADE)
DEFINE_SORTS(emp_salary, struct employee, BY_SALARY)
DEFINE_SORTS(emp_name, struct employee, BY_NAME)

struct point3 {
  float x, y, z;
};
/* Squared lengths order like lengths, so no square root is needed. (3,0,0) and (0,3,0) tie, and
   pt_norm_unique would therefore drop one of them. */
#define BY_NORM(a, b) ((a).x * (a).x + (a).y * (a).y + (a).z * (a).z < (b).x * (b).x + (b).y * (b).y + (b).z * (b).z)
#define BY_XYZ(a, b) ((a).x != (b).x ? (a).x < (b).x : (a).y != (b).y ? (a).y < (b).y : (a).z < (b).z)
DEFINE_SORTS(pt_norm, struct point3, BY_NORM)
DEFINE_SORTS(pt_xyz, struct point3, BY_XYZ)

#define STR_LESS(a, b) (strcmp(a, b) < 0)
typedef const char *cstr;
/* Sorting moves the pointers and leaves the text in place. */
DEFINE_SORTS(cstrs, cstr, STR_LESS)

struct interval {
  i32 lo, hi;
};
#define BY_LO(a, b) ((a).lo < (b).lo || ((a).lo == (b).lo && (a).hi < (b).hi))
DEFINE_SORTS(ivl, struct interval, BY_LO)

/* Radix sorts for the unsigned types. */
#define DEFINE_RADIX(P, T, BYTES)                                                             \
  int P##_radix_sort(T *v, size_t n) {                                                       \
    T *tmp = malloc(n * sizeof(T));                                                          \
    if (!tmp && n)                                                                           \
      return -1;                                                                             \
    T *src = v, *dst = tmp;                                                                  \
    for (int pass = 0; pass < BYTES; pass++) {                                               \
      size_t count[257] = {0};                                                               \
      int shift = pass * 8;                                                                  \
      for (size_t i = 0; i < n; i++)                                                         \
        count[((src[i] >> shift) & 0xff) + 1]++;                                             \
      for (int b = 0; b < 256; b++)                                                          \
        count[b + 1] += count[b];                                                            \
      for (size_t i = 0; i < n; i++)                                                         \
        dst[count[(src[i] >> shift) & 0xff]++] = src[i];                                     \
      T *t = src;                                                                            \
      src = dst;                                                                             \
      dst = t;                                                                               \
    }                                                                                        \
    if (src != v)                                                                            \
      memcpy(v, src, n * sizeof(T));                                                         \
    free(tmp);                                                                               \
    return 0;                                                                                \
  }
DEFINE_RADIX(u16r, u16, 2)
DEFINE_RADIX(u32r, u32, 4)
DEFINE_RADIX(u64r, u64, 8)

/* Merging of overlapping intervals, once sorted. */
size_t merge_intervals(struct interval *v, size_t n) {
  /* With ascending lo, only the last interval written can still overlap the next one read. */
  ivl_sort(v, n);
  size_t o = 0;
  for (size_t i = 0; i < n; i++) {
    /* Shared endpoints count as overlap: {1,3} and {3,5} become {1,5}, while {1,3} and {4,6} stay
       apart. */
    if (o && v[i].lo <= v[o - 1].hi) {
      /* A contained interval, such as {2,4} after {1,9}, must not shrink the end. */
      if (v[i].hi > v[o - 1].hi)
        v[o - 1].hi = v[i].hi;
    } else
      v[o++] = v[i];
  }
  return o;
}

/* Counting inversions with a merge pass. */
u64 count_inversions(i32 *v, i32 *tmp, size_t n) {
  if (n < 2)
    return 0;
  size_t mid = n / 2;
  /* Both halves can use the start of tmp, since each call copies its result back before returning. */
  u64 c = count_inversions(v, tmp, mid) + count_inversions(v + mid, tmp, n - mid);
  size_t i = 0, j = mid, o = 0;
  while (i < mid && j < n) {
    if (v[j] < v[i]) {
      /* The left items still waiting all exceed v[j]. For {2,4,1,3}, 1 adds two and 3 adds one,
         giving 3. */
      c += mid - i;
      tmp[o++] = v[j++];
    } else
      tmp[o++] = v[i++];
  }
  while (i < mid)
    tmp[o++] = v[i++];
  while (j < n)
    tmp[o++] = v[j++];
  memcpy(v, tmp, n * sizeof(*v));
  return c;
}

/* Longest increasing subsequence in O(n log n). */
size_t lis_length(const i32 *v, size_t n, i32 *tails) {
  size_t len = 0;
  for (size_t i = 0; i < n; i++) {
    /* tails[k] holds the smallest end of an increasing run of k + 1 values, so tails stays sorted.
       Equal values overwrite: 1,2,2 gives length 2. */
    size_t k = i32s_lower_bound(tails, len, v[i]);
    tails[k] = v[i];
    if (k == len)
      len++;
  }
  return len;
}
