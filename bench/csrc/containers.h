/* Generic code, instantiated per type by the benchmark sources. */
#ifndef BENCH_CONTAINERS_H
#define BENCH_CONTAINERS_H
#include "rt.h"

/* Zeroed structs are valid empty containers, and NULL is an empty tree. Vectors grow by half from
   8 (a request for 20 gives 8, 12, 18, 27); deque capacity stays a power of two because indexes
   wrap with a mask. Heaps pop the smallest element. Tree insert and erase rebalance on the way
   back up and return the new root, which the caller must store; height and count are refreshed
   child first, and nth and rank rely on count. Equal keys are not inserted twice. List sort merges
   runs of 1, 2, 4 and so on, taking the left on ties, so it is stable. */
#define DEFINE_VEC(P, T, LESS)                                                                \
  struct P##_vec {                                                                           \
    T *data;                                                                                 \
    size_t len, cap;                                                                         \
  };                                                                                         \
  int P##_vec_reserve(struct P##_vec *v, size_t cap) {                                       \
    if (cap <= v->cap)                                                                       \
      return 0;                                                                              \
    size_t c = v->cap ? v->cap : 8;                                                          \
    while (c < cap)                                                                          \
      c += c / 2;                                                                            \
    T *p = realloc(v->data, c * sizeof(T));                                                  \
    if (!p)                                                                                  \
      return -1;                                                                             \
    v->data = p;                                                                             \
    v->cap = c;                                                                              \
    return 0;                                                                                \
  }                                                                                          \
  int P##_vec_push(struct P##_vec *v, T x) {                                                 \
    if (v->len == v->cap && P##_vec_reserve(v, v->len + 1))                                  \
      return -1;                                                                             \
    v->data[v->len++] = x;                                                                   \
    return 0;                                                                                \
  }                                                                                          \
  int P##_vec_insert(struct P##_vec *v, size_t at, T x) {                                    \
    if (at > v->len || (v->len == v->cap && P##_vec_reserve(v, v->len + 1)))                 \
      return -1;                                                                             \
    memmove(v->data + at + 1, v->data + at, (v->len - at) * sizeof(T));                      \
    v->data[at] = x;                                                                         \
    v->len++;                                                                                \
    return 0;                                                                                \
  }                                                                                          \
  int P##_vec_erase(struct P##_vec *v, size_t at, size_t n) {                                \
    if (at > v->len || n > v->len - at)                                                      \
      return -1;                                                                             \
    memmove(v->data + at, v->data + at + n, (v->len - at - n) * sizeof(T));                  \
    v->len -= n;                                                                             \
    return 0;                                                                                \
  }                                                                                          \
  long P##_vec_find(const struct P##_vec *v, T x) {                                          \
    for (size_t i = 0; i < v->len; i++)                                                      \
      if (!LESS(v->data[i], x) && !LESS(x, v->data[i]))                                      \
        return (long)i;                                                                      \
    return -1;                                                                               \
  }                                                                                          \
  size_t P##_vec_remove_if(struct P##_vec *v, int (*pred)(const T *, void *), void *ctx) {   \
    size_t o = 0;                                                                            \
    for (size_t i = 0; i < v->len; i++)                                                      \
      if (!pred(&v->data[i], ctx))                                                           \
        v->data[o++] = v->data[i];                                                           \
    size_t removed = v->len - o;                                                             \
    v->len = o;                                                                              \
    return removed;                                                                          \
  }                                                                                          \
  void P##_vec_free(struct P##_vec *v) {                                                     \
    free(v->data);                                                                           \
    v->data = NULL;                                                                          \
    v->len = v->cap = 0;                                                                     \
  }                                                                                          \
  struct P##_heap {                                                                          \
    struct P##_vec v;                                                                        \
  };                                                                                         \
  int P##_heap_push(struct P##_heap *h, T x) {                                               \
    if (P##_vec_push(&h->v, x))                                                              \
      return -1;                                                                             \
    T *d = h->v.data;                                                                        \
    size_t i = h->v.len - 1;                                                                 \
    while (i > 0) {                                                                          \
      size_t parent = (i - 1) / 2;                                                           \
      if (!LESS(d[i], d[parent]))                                                            \
        break;                                                                               \
      T t = d[i];                                                                            \
      d[i] = d[parent];                                                                      \
      d[parent] = t;                                                                         \
      i = parent;                                                                            \
    }                                                                                        \
    return 0;                                                                                \
  }                                                                                          \
  int P##_heap_pop(struct P##_heap *h, T *out) {                                             \
    if (!h->v.len)                                                                           \
      return -1;                                                                             \
    T *d = h->v.data;                                                                        \
    *out = d[0];                                                                             \
    d[0] = d[--h->v.len];                                                                    \
    size_t n = h->v.len, i = 0;                                                              \
    for (;;) {                                                                               \
      size_t l = 2 * i + 1, r = l + 1, m = i;                                                \
      if (l < n && LESS(d[l], d[m]))                                                         \
        m = l;                                                                               \
      if (r < n && LESS(d[r], d[m]))                                                         \
        m = r;                                                                               \
      if (m == i)                                                                            \
        break;                                                                               \
      T t = d[i];                                                                            \
      d[i] = d[m];                                                                           \
      d[m] = t;                                                                              \
      i = m;                                                                                 \
    }                                                                                        \
    return 0;                                                                                \
  }                                                                                          \
  struct P##_deque {                                                                         \
    T *buf;                                                                                  \
    size_t head, len, cap;                                                                   \
  };                                                                                         \
  static int P##_deque_grow(struct P##_deque *q) {                                           \
    size_t cap = q->cap ? q->cap * 2 : 16;                                                   \
    T *p = malloc(cap * sizeof(T));                                                          \
    if (!p)                                                                                  \
      return -1;                                                                             \
    for (size_t i = 0; i < q->len; i++)                                                      \
      p[i] = q->buf[(q->head + i) & (q->cap - 1)];                                           \
    free(q->buf);                                                                            \
    q->buf = p;                                                                              \
    q->head = 0;                                                                             \
    q->cap = cap;                                                                            \
    return 0;                                                                                \
  }                                                                                          \
  int P##_deque_push_back(struct P##_deque *q, T x) {                                        \
    if (q->len == q->cap && P##_deque_grow(q))                                               \
      return -1;                                                                             \
    q->buf[(q->head + q->len++) & (q->cap - 1)] = x;                                         \
    return 0;                                                                                \
  }                                                                                          \
  int P##_deque_push_front(struct P##_deque *q, T x) {                                       \
    if (q->len == q->cap && P##_deque_grow(q))                                               \
      return -1;                                                                             \
    q->head = (q->head - 1) & (q->cap - 1);                                                  \
    q->buf[q->head] = x;                                                                     \
    q->len++;                                                                                \
    return 0;                                                                                \
  }                                                                                          \
  int P##_deque_pop_front(struct P##_deque *q, T *out) {                                     \
    if (!q->len)                                                                             \
      return -1;                                                                             \
    *out = q->buf[q->head];                                                                  \
    q->head = (q->head + 1) & (q->cap - 1);                                                  \
    q->len--;                                                                                \
    return 0;                                                                                \
  }                                                                                          \
  int P##_deque_pop_back(struct P##_deque *q, T *out) {                                      \
    if (!q->len)                                                                             \
      return -1;                                                                             \
    *out = q->buf[(q->head + --q->len) & (q->cap - 1)];                                      \
    return 0;                                                                                \
  }                                                                                          \
  struct P##_node {                                                                          \
    struct P##_node *left, *right;                                                           \
    T key;                                                                                   \
    int height;                                                                              \
    size_t count;                                                                            \
  };                                                                                         \
  static int P##_h(const struct P##_node *n) { return n ? n->height : 0; }                   \
  static size_t P##_c(const struct P##_node *n) { return n ? n->count : 0; }                 \
  static void P##_fix(struct P##_node *n) {                                                  \
    int hl = P##_h(n->left), hr = P##_h(n->right);                                           \
    n->height = (hl > hr ? hl : hr) + 1;                                                     \
    n->count = P##_c(n->left) + P##_c(n->right) + 1;                                         \
  }                                                                                          \
  static struct P##_node *P##_rot_right(struct P##_node *n) {                                \
    struct P##_node *l = n->left;                                                            \
    n->left = l->right;                                                                      \
    l->right = n;                                                                            \
    P##_fix(n);                                                                              \
    P##_fix(l);                                                                              \
    return l;                                                                                \
  }                                                                                          \
  static struct P##_node *P##_rot_left(struct P##_node *n) {                                 \
    struct P##_node *r = n->right;                                                           \
    n->right = r->left;                                                                      \
    r->left = n;                                                                             \
    P##_fix(n);                                                                              \
    P##_fix(r);                                                                              \
    return r;                                                                                \
  }                                                                                          \
  static struct P##_node *P##_balance(struct P##_node *n) {                                  \
    P##_fix(n);                                                                              \
    int bf = P##_h(n->left) - P##_h(n->right);                                               \
    if (bf > 1) {                                                                            \
      if (P##_h(n->left->left) < P##_h(n->left->right))                                      \
        n->left = P##_rot_left(n->left);                                                     \
      return P##_rot_right(n);                                                               \
    }                                                                                        \
    if (bf < -1) {                                                                           \
      if (P##_h(n->right->right) < P##_h(n->right->left))                                    \
        n->right = P##_rot_right(n->right);                                                  \
      return P##_rot_left(n);                                                                \
    }                                                                                        \
    return n;                                                                                \
  }                                                                                          \
  struct P##_node *P##_tree_insert(struct P##_node *n, T key, int *added) {                  \
    if (!n) {                                                                                \
      n = malloc(sizeof *n);                                                                 \
      if (!n)                                                                                \
        return NULL;                                                                         \
      n->left = n->right = NULL;                                                             \
      n->key = key;                                                                          \
      n->height = 1;                                                                         \
      n->count = 1;                                                                          \
      *added = 1;                                                                            \
      return n;                                                                              \
    }                                                                                        \
    if (LESS(key, n->key))                                                                   \
      n->left = P##_tree_insert(n->left, key, added);                                        \
    else if (LESS(n->key, key))                                                              \
      n->right = P##_tree_insert(n->right, key, added);                                      \
    else                                                                                     \
      return n;                                                                              \
    return P##_balance(n);                                                                   \
  }                                                                                          \
  static struct P##_node *P##_remove_min(struct P##_node *n, struct P##_node **min) {        \
    if (!n->left) {                                                                          \
      *min = n;                                                                              \
      return n->right;                                                                       \
    }                                                                                        \
    n->left = P##_remove_min(n->left, min);                                                  \
    return P##_balance(n);                                                                   \
  }                                                                                          \
  struct P##_node *P##_tree_erase(struct P##_node *n, T key, int *removed) {                 \
    if (!n)                                                                                  \
      return NULL;                                                                           \
    if (LESS(key, n->key))                                                                   \
      n->left = P##_tree_erase(n->left, key, removed);                                       \
    else if (LESS(n->key, key))                                                              \
      n->right = P##_tree_erase(n->right, key, removed);                                     \
    else {                                                                                   \
      struct P##_node *l = n->left, *r = n->right, *m;                                       \
      free(n);                                                                               \
      *removed = 1;                                                                          \
      if (!r)                                                                                \
        return l;                                                                            \
      r = P##_remove_min(r, &m);                                                             \
      m->right = r;                                                                          \
      m->left = l;                                                                           \
      return P##_balance(m);                                                                 \
    }                                                                                        \
    return P##_balance(n);                                                                   \
  }                                                                                          \
  const struct P##_node *P##_tree_find(const struct P##_node *n, T key) {                    \
    while (n) {                                                                              \
      if (LESS(key, n->key))                                                                 \
        n = n->left;                                                                         \
      else if (LESS(n->key, key))                                                            \
        n = n->right;                                                                        \
      else                                                                                   \
        return n;                                                                            \
    }                                                                                        \
    return NULL;                                                                             \
  }                                                                                          \
  const struct P##_node *P##_tree_nth(const struct P##_node *n, size_t k) {                  \
    while (n) {                                                                              \
      size_t lc = P##_c(n->left);                                                            \
      if (k < lc)                                                                            \
        n = n->left;                                                                         \
      else if (k == lc)                                                                      \
        return n;                                                                            \
      else {                                                                                 \
        k -= lc + 1;                                                                         \
        n = n->right;                                                                        \
      }                                                                                      \
    }                                                                                        \
    return NULL;                                                                             \
  }                                                                                          \
  size_t P##_tree_rank(const struct P##_node *n, T key) {                                    \
    size_t r = 0;                                                                            \
    while (n) {                                                                              \
      if (LESS(n->key, key)) {                                                               \
        r += P##_c(n->left) + 1;                                                             \
        n = n->right;                                                                        \
      } else                                                                                 \
        n = n->left;                                                                         \
    }                                                                                        \
    return r;                                                                                \
  }                                                                                          \
  size_t P##_tree_to_array(const struct P##_node *n, T *out, size_t max) {                   \
    const struct P##_node *stack[64];                                                        \
    size_t sp = 0, o = 0;                                                                    \
    while ((n || sp) && o < max) {                                                           \
      while (n && sp < 64) {                                                                 \
        stack[sp++] = n;                                                                     \
        n = n->left;                                                                         \
      }                                                                                      \
      n = stack[--sp];                                                                       \
      out[o++] = n->key;                                                                     \
      n = n->right;                                                                          \
    }                                                                                        \
    return o;                                                                                \
  }                                                                                          \
  void P##_tree_free(struct P##_node *n) {                                                   \
    while (n) {                                                                              \
      P##_tree_free(n->left);                                                                \
      struct P##_node *r = n->right;                                                         \
      free(n);                                                                               \
      n = r;                                                                                 \
    }                                                                                        \
  }                                                                                          \
  struct P##_link {                                                                          \
    struct P##_link *prev, *next;                                                            \
    T value;                                                                                 \
  };                                                                                         \
  struct P##_list {                                                                          \
    struct P##_link *head, *tail;                                                            \
    size_t len;                                                                              \
  };                                                                                         \
  struct P##_link *P##_list_append(struct P##_list *l, T x) {                                \
    struct P##_link *k = malloc(sizeof *k);                                                  \
    if (!k)                                                                                  \
      return NULL;                                                                           \
    k->value = x;                                                                            \
    k->next = NULL;                                                                          \
    k->prev = l->tail;                                                                       \
    if (l->tail)                                                                             \
      l->tail->next = k;                                                                     \
    else                                                                                     \
      l->head = k;                                                                           \
    l->tail = k;                                                                             \
    l->len++;                                                                                \
    return k;                                                                                \
  }                                                                                          \
  void P##_list_unlink(struct P##_list *l, struct P##_link *k) {                             \
    if (k->prev)                                                                             \
      k->prev->next = k->next;                                                               \
    else                                                                                     \
      l->head = k->next;                                                                     \
    if (k->next)                                                                             \
      k->next->prev = k->prev;                                                               \
    else                                                                                     \
      l->tail = k->prev;                                                                     \
    l->len--;                                                                                \
    free(k);                                                                                 \
  }                                                                                          \
  void P##_list_sort(struct P##_list *l) {                                                   \
    if (l->len < 2)                                                                          \
      return;                                                                                \
    for (size_t width = 1; width < l->len; width *= 2) {                                     \
      struct P##_link *p = l->head, *tail = NULL;                                            \
      l->head = NULL;                                                                        \
      while (p) {                                                                            \
        struct P##_link *q = p;                                                              \
        size_t psize = 0, qsize = width;                                                     \
        while (psize < width && q) {                                                         \
          psize++;                                                                           \
          q = q->next;                                                                       \
        }                                                                                    \
        while (psize || (qsize && q)) {                                                      \
          struct P##_link *e;                                                                \
          if (!psize) {                                                                      \
            e = q;                                                                           \
            q = q->next;                                                                     \
            qsize--;                                                                         \
          } else if (!qsize || !q || !LESS(q->value, p->value)) {                            \
            e = p;                                                                           \
            p = p->next;                                                                     \
            psize--;                                                                         \
          } else {                                                                           \
            e = q;                                                                           \
            q = q->next;                                                                     \
            qsize--;                                                                         \
          }                                                                                  \
          e->prev = tail;                                                                    \
          if (tail)                                                                          \
            tail->next = e;                                                                  \
          else                                                                               \
            l->head = e;                                                                     \
          tail = e;                                                                          \
        }                                                                                    \
        p = q;                                                                               \
      }                                                                                      \
      tail->next = NULL;                                                                     \
      l->tail = tail;                                                                        \
    }                                                                                        \
  }                                                                                          \
  void P##_list_reverse(struct P##_list *l) {                                                \
    struct P##_link *k = l->head;                                                            \
    l->tail = k;                                                                             \
    while (k) {                                                                              \
      struct P##_link *n = k->next;                                                          \
      k->next = k->prev;                                                                     \
      k->prev = n;                                                                           \
      if (!n)                                                                                \
        l->head = k;                                                                         \
      k = n;                                                                                 \
    }                                                                                        \
  }

#endif
