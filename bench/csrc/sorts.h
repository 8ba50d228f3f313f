/* Generic code, instantiated per type by the benchmark sources. */
#ifndef BENCH_SORTS_H
#define BENCH_SORTS_H
#include "rt.h"

/* Generates a family of array algorithms for element type T, with names prefixed by P and the
   order supplied by LESS. The main sort splits ranges with a partition step, falls back to heap
   sort when its depth budget runs out, and finishes short ranges by insertion sort; selection of
   the k-th element reuses the same partition and insertion steps. The binary searches and
   duplicate removal expect input already arranged by the same LESS. Nothing is shared between
   calls, and the merge sort alone allocates memory. */
#define DEFINE_SORTS(P, T, LESS)                                                              \
  static inline void P##_swap(T *a, T *b) {                                                  \
    T t = *a;                                                                                \
    *a = *b;                                                                                 \
    *b = t;                                                                                  \
  }                                                                                          \
  void P##_insertion_sort(T *v, size_t n) {                                                  \
    for (size_t i = 1; i < n; i++) {                                                         \
      T x = v[i];                                                                            \
      size_t j = i;                                                                          \
      while (j > 0 && LESS(x, v[j - 1])) {                                                   \
        v[j] = v[j - 1];                                                                     \
        j--;                                                                                 \
      }                                                                                      \
      v[j] = x;                                                                              \
    }                                                                                        \
  }                                                                                          \
  void P##_shell_sort(T *v, size_t n) {                                                      \
    static const size_t gaps[] = {701, 301, 132, 57, 23, 10, 4, 1};                          \
    for (size_t g = 0; g < COUNT(gaps); g++) {                                               \
      size_t gap = gaps[g];                                                                  \
      for (size_t i = gap; i < n; i++) {                                                     \
        T x = v[i];                                                                          \
        size_t j = i;                                                                        \
        for (; j >= gap && LESS(x, v[j - gap]); j -= gap)                                    \
          v[j] = v[j - gap];                                                                 \
        v[j] = x;                                                                            \
      }                                                                                      \
    }                                                                                        \
  }                                                                                          \
  static void P##_sift_down(T *v, size_t root, size_t n) {                                   \
    for (;;) {                                                                               \
      size_t child = 2 * root + 1;                                                           \
      if (child >= n)                                                                        \
        return;                                                                              \
      if (child + 1 < n && LESS(v[child], v[child + 1]))                                     \
        child++;                                                                             \
      if (!LESS(v[root], v[child]))                                                          \
        return;                                                                              \
      P##_swap(&v[root], &v[child]);                                                         \
      root = child;                                                                          \
    }                                                                                        \
  }                                                                                          \
  void P##_heap_sort(T *v, size_t n) {                                                       \
    if (n < 2)                                                                               \
      return;                                                                                \
    for (size_t i = n / 2; i-- > 0;)                                                         \
      P##_sift_down(v, i, n);                                                                \
    for (size_t end = n - 1; end > 0; end--) {                                               \
      P##_swap(&v[0], &v[end]);                                                              \
      P##_sift_down(v, 0, end);                                                              \
    }                                                                                        \
  }                                                                                          \
  static size_t P##_partition(T *v, size_t n) {                                              \
    size_t mid = n / 2;                                                                      \
    if (LESS(v[mid], v[0]))                                                                  \
      P##_swap(&v[mid], &v[0]);                                                              \
    if (LESS(v[n - 1], v[0]))                                                                \
      P##_swap(&v[n - 1], &v[0]);                                                            \
    if (LESS(v[n - 1], v[mid]))                                                              \
      P##_swap(&v[n - 1], &v[mid]);                                                          \
    T pivot = v[mid];                                                                        \
    size_t i = 0, j = n - 1;                                                                 \
    for (;;) {                                                                               \
      while (LESS(v[i], pivot))                                                              \
        i++;                                                                                 \
      while (LESS(pivot, v[j]))                                                              \
        j--;                                                                                 \
      if (i >= j)                                                                            \
        return j + 1;                                                                        \
      P##_swap(&v[i], &v[j]);                                                                \
      i++;                                                                                   \
      j--;                                                                                   \
    }                                                                                        \
  }                                                                                          \
  static void P##_intro(T *v, size_t n, int depth) {                                         \
    while (n > 16) {                                                                         \
      if (!depth--) {                                                                        \
        P##_heap_sort(v, n);                                                                 \
        return;                                                                              \
      }                                                                                      \
      size_t k = P##_partition(v, n);                                                        \
      if (k < n - k) {                                                                       \
        P##_intro(v, k, depth);                                                              \
        v += k;                                                                              \
        n -= k;                                                                              \
      } else {                                                                               \
        P##_intro(v + k, n - k, depth);                                                      \
        n = k;                                                                               \
      }                                                                                      \
    }                                                                                        \
    P##_insertion_sort(v, n);                                                                \
  }                                                                                          \
  void P##_sort(T *v, size_t n) {                                                            \
    int depth = 0;                                                                           \
    for (size_t m = n; m; m >>= 1)                                                           \
      depth += 2;                                                                            \
    P##_intro(v, n, depth);                                                                  \
  }                                                                                          \
  int P##_merge_sort(T *v, size_t n) {                                                       \
    T *tmp = malloc(n * sizeof(T));                                                          \
    if (!tmp && n)                                                                           \
      return -1;                                                                             \
    for (size_t width = 1; width < n; width *= 2) {                                          \
      for (size_t lo = 0; lo < n; lo += 2 * width) {                                         \
        size_t mid = lo + width < n ? lo + width : n;                                        \
        size_t hi = lo + 2 * width < n ? lo + 2 * width : n;                                 \
        size_t a = lo, b = mid, o = lo;                                                      \
        while (a < mid && b < hi)                                                            \
          tmp[o++] = LESS(v[b], v[a]) ? v[b++] : v[a++];                                     \
        while (a < mid)                                                                      \
          tmp[o++] = v[a++];                                                                 \
        while (b < hi)                                                                       \
          tmp[o++] = v[b++];                                                                 \
      }                                                                                      \
      memcpy(v, tmp, n * sizeof(T));                                                         \
    }                                                                                        \
    free(tmp);                                                                               \
    return 0;                                                                                \
  }                                                                                          \
  size_t P##_lower_bound(const T *v, size_t n, T key) {                                      \
    size_t lo = 0, hi = n;                                                                   \
    while (lo < hi) {                                                                        \
      size_t mid = lo + (hi - lo) / 2;                                                       \
      if (LESS(v[mid], key))                                                                 \
        lo = mid + 1;                                                                        \
      else                                                                                   \
        hi = mid;                                                                            \
    }                                                                                        \
    return lo;                                                                               \
  }                                                                                          \
  size_t P##_upper_bound(const T *v, size_t n, T key) {                                      \
    size_t lo = 0, hi = n;                                                                   \
    while (lo < hi) {                                                                        \
      size_t mid = lo + (hi - lo) / 2;                                                       \
      if (LESS(key, v[mid]))                                                                 \
        hi = mid;                                                                            \
      else                                                                                   \
        lo = mid + 1;                                                                        \
    }                                                                                        \
    return lo;                                                                               \
  }                                                                                          \
  long P##_bsearch(const T *v, size_t n, T key) {                                            \
    size_t i = P##_lower_bound(v, n, key);                                                   \
    return i < n && !LESS(key, v[i]) ? (long)i : -1;                                         \
  }                                                                                          \
  int P##_is_sorted(const T *v, size_t n) {                                                  \
    for (size_t i = 1; i < n; i++)                                                           \
      if (LESS(v[i], v[i - 1]))                                                              \
        return 0;                                                                            \
    return 1;                                                                                \
  }                                                                                          \
  size_t P##_unique(T *v, size_t n) {                                                        \
    if (!n)                                                                                  \
      return 0;                                                                              \
    size_t o = 1;                                                                            \
    for (size_t i = 1; i < n; i++)                                                           \
      if (LESS(v[o - 1], v[i]) || LESS(v[i], v[o - 1]))                                      \
        v[o++] = v[i];                                                                       \
    return o;                                                                                \
  }                                                                                          \
  void P##_reverse(T *v, size_t n) {                                                         \
    for (size_t i = 0, j = n; i + 1 < j; i++, j--)                                           \
      P##_swap(&v[i], &v[j - 1]);                                                            \
  }                                                                                          \
  void P##_rotate(T *v, size_t n, size_t k) {                                                \
    if (!n)                                                                                  \
      return;                                                                                \
    k %= n;                                                                                  \
    P##_reverse(v, k);                                                                       \
    P##_reverse(v + k, n - k);                                                               \
    P##_reverse(v, n);                                                                       \
  }                                                                                          \
  T P##_nth(T *v, size_t n, size_t k) {                                                      \
    size_t lo = 0, hi = n;                                                                   \
    while (hi - lo > 16) {                                                                   \
      size_t p = lo + P##_partition(v + lo, hi - lo);                                        \
      if (k < p)                                                                             \
        hi = p;                                                                              \
      else                                                                                   \
        lo = p;                                                                              \
    }                                                                                        \
    P##_insertion_sort(v + lo, hi - lo);                                                     \
    return v[k];                                                                             \
  }                                                                                          \
  size_t P##_merge(const T *a, size_t na, const T *b, size_t nb, T *out) {                   \
    size_t i = 0, j = 0, o = 0;                                                              \
    while (i < na && j < nb)                                                                 \
      out[o++] = LESS(b[j], a[i]) ? b[j++] : a[i++];                                         \
    while (i < na)                                                                           \
      out[o++] = a[i++];                                                                     \
    while (j < nb)                                                                           \
      out[o++] = b[j++];                                                                     \
    return o;                                                                                \
  }                                                                                          \
  size_t P##_min_index(const T *v, size_t n) {                                               \
    size_t best = 0;                                                                         \
    for (size_t i = 1; i < n; i++)                                                           \
      if (LESS(v[i], v[best]))                                                               \
        best = i;                                                                            \
    return best;                                                                             \
  }                                                                                          \
  size_t P##_max_index(const T *v, size_t n) {                                               \
    size_t best = 0;                                                                         \
    for (size_t i = 1; i < n; i++)                                                           \
      if (LESS(v[best], v[i]))                                                               \
        best = i;                                                                            \
    return best;                                                                             \
  }                                                                                          \
  int P##_next_permutation(T *v, size_t n) {                                                 \
    if (n < 2)                                                                               \
      return 0;                                                                              \
    size_t i = n - 1;                                                                        \
    while (i > 0 && !LESS(v[i - 1], v[i]))                                                   \
      i--;                                                                                   \
    if (!i) {                                                                                \
      P##_reverse(v, n);                                                                     \
      return 0;                                                                              \
    }                                                                                        \
    size_t j = n - 1;                                                                        \
    while (!LESS(v[i - 1], v[j]))                                                            \
      j--;                                                                                   \
    P##_swap(&v[i - 1], &v[j]);                                                              \
    P##_reverse(v + i, n - i);                                                               \
    return 1;                                                                                \
  }

#endif
