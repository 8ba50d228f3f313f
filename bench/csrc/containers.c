/* Containers per element type: growable vectors, binary heaps, ring-buffer
   deques, doubly linked lists and AVL trees. */
#include "containers.h"

/* Each comparison macro parenthesises its arguments and must be a strict less-than. The templates
   have no separate equality test: two values count as equal when neither is less than the other,
   so swapping in a <= comparison would make a value unequal to itself and break find and the
   trees. */
#define LT(a, b) ((a) < (b))
/* Each line stamps out a full set of types and functions under its prefix, such as c_i8_vec_push
   and c_i8_heap_pop. Most of those functions have external linkage, so a prefix must not be reused
   elsewhere in the program. */
DEFINE_VEC(c_i8, i8, LT)
DEFINE_VEC(c_u8, u8, LT)
DEFINE_VEC(c_i16, i16, LT)
DEFINE_VEC(c_u16, u16, LT)
DEFINE_VEC(c_i32, i32, LT)
DEFINE_VEC(c_u32, u32, LT)
DEFINE_VEC(c_i64, i64, LT)
DEFINE_VEC(c_u64, u64, LT)
DEFINE_VEC(c_f32, float, LT)
DEFINE_VEC(c_f64, double, LT)
typedef const char *cstr;
/* Orders by string contents, but the containers store just the pointer. The characters must stay
   alive and unchanged while an element is held, and freeing a container releases its own storage,
   not the strings. */
#define STR_LT(a, b) (strcmp((a), (b)) < 0)
DEFINE_VEC(c_str, cstr, STR_LT)
typedef void *ptr;
/* Goes through uintptr_t because C leaves < undefined for pointers into unrelated objects. The
   resulting order reflects addresses, not what is pointed to, so it can differ from run to run. */
#define PTR_LT(a, b) ((uintptr_t)(a) < (uintptr_t)(b))
DEFINE_VEC(c_ptr, ptr, PTR_LT)

struct event {
  u64 time;
  u32 kind;
  u32 target;
  i32 payload[2];
};
/* Time decides first and kind breaks ties: (5, 2) precedes (5, 3), and both precede (6, 0). Target
   and payload are ignored, so a tree keeps one event per time and kind pair, while a heap or
   vector keeps them all. Both arguments are evaluated more than once and must have no side
   effects. */
#define EVENT_LT(a, b) ((a).time < (b).time || ((a).time == (b).time && (a).kind < (b).kind))
DEFINE_VEC(c_event, struct event, EVENT_LT)

struct edge {
  u32 from, to;
  double weight;
};
/* Weight alone is compared, so a find matches any edge of equal weight whatever its endpoints. A
   heap still keeps all such ties, in no promised order. */
#define EDGE_LT(a, b) ((a).weight < (b).weight)
DEFINE_VEC(c_edge, struct edge, EDGE_LT)

struct span {
  u16 line, col;
  u32 offset;
};
/* Position in the order comes from offset alone; two spans with the same offset are equal even if
   line and col differ. */
#define SPAN_LT(a, b) ((a).offset < (b).offset)
DEFINE_VEC(c_span, struct span, SPAN_LT)

/* Graph algorithms on these containers. */
struct graph {
  /* Vertices are numbered 0 to n - 1, and the per-vertex arrays used by the algorithms below need
     n entries. */
  u32 n;
  /* Adjacency lists threaded through arrays: first is indexed by vertex, while next, to and w are
     indexed by edge. (u32)-1 ends a list. If vertex 0 owns edges 2 and 0, then first[0] = 2,
     next[2] = 0 and next[0] = (u32)-1. */
  u32 *first, *next, *to;
  double *w;
  u32 nedges;
};

/* A heap entry is a snapshot: d is the distance at the time of the push and may since have been
   beaten by a smaller dist[v]. */
struct dist_node {
  double d;
  u32 v;
};
#define DIST_LT(a, b) ((a).d < (b).d)
DEFINE_VEC(c_dist, struct dist_node, DIST_LT)

int dijkstra(const struct graph *g, u32 src, double *dist, u32 *prev) {
  /* A zeroed heap is a valid empty one; its buffer is allocated on the first push. */
  struct c_dist_heap h = {{0}};
  for (u32 i = 0; i < g->n; i++) {
    /* 1e300 stands for "not reached" and any real path length must be below it to register.
       Vertices that src cannot reach keep this value and a prev of (u32)-1, which is also the prev
       of src. */
    dist[i] = 1e300;
    prev[i] = (u32)-1;
  }
  dist[src] = 0;
  struct dist_node s = {0, src};
  if (c_dist_heap_push(&h, s))
    return -1;
  struct dist_node cur;
  while (!c_dist_heap_pop(&h, &cur)) {
    /* The heap cannot lower the key of an entry in place, so an improved vertex is pushed again
       and the old entry is dropped here. If a vertex was pushed at 7 and then at 4, the 4 pops
       first and is expanded; the 7 later fails this test against dist = 4. */
    if (cur.d > dist[cur.v])
      continue;
    for (u32 e = g->first[cur.v]; e != (u32)-1; e = g->next[e]) {
      double nd = cur.d + g->w[e];
      /* Strict comparison keeps the first of several equally short paths and avoids pushing a
         vertex again for no gain. */
      if (nd < dist[g->to[e]]) {
        dist[g->to[e]] = nd;
        prev[g->to[e]] = cur.v;
        struct dist_node x = {nd, g->to[e]};
        if (c_dist_heap_push(&h, x)) {
          /* On failure dist and prev are left partly updated, so the caller must not read them as
             final distances. */
          c_dist_vec_free(&h.v);
          return -1;
        }
      }
    }
  }
  c_dist_vec_free(&h.v);
  return 0;
}

/* Writes vertices to order by increasing number of edges from src and returns how many were
   reached, or -1 if memory runs out. Both order and seen need room for g->n entries. */
long bfs_order(const struct graph *g, u32 src, u32 *order, u8 *seen) {
  struct c_u32_deque q = {0};
  long n = 0;
  memset(seen, 0, g->n);
  /* Vertices are marked when queued, not when taken out. Otherwise a vertex with two queued
     neighbours could enter the queue twice and overrun order. */
  seen[src] = 1;
  /* If this first push fails, the deque never obtained a buffer, so there is nothing to free. */
  if (c_u32_deque_push_back(&q, src))
    return -1;
  u32 v;
  while (!c_u32_deque_pop_front(&q, &v)) {
    order[n++] = v;
    for (u32 e = g->first[v]; e != (u32)-1; e = g->next[e])
      if (!seen[g->to[e]]) {
        seen[g->to[e]] = 1;
        if (c_u32_deque_push_back(&q, g->to[e])) {
          free(q.buf);
          return -1;
        }
      }
  }
  /* The deque template has no free function, so its buffer is released directly. */
  free(q.buf);
  return n;
}

/* Walks up to the root, the element that is its own parent, and points each visited element at its
   grandparent on the way. With the chain 3 -> 2 -> 1 -> 0, finding 3 sets parent[3] = 1, moves to
   1 and returns 0, so the next search from 3 is shorter. */
static u32 uf_find(u32 *parent, u32 x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

/* Takes edges from lightest to heaviest and keeps those that join two separate components. Kept
   edges are appended to out, which is not cleared first, and the return value sums their weights.
   A disconnected graph yields a spanning forest. The caller supplies parent and rank with n
   entries each. */
double kruskal(struct c_edge_vec *edges, u32 n, u32 *parent, u8 *rank, struct c_edge_vec *out) {
  double total = 0;
  for (u32 i = 0; i < n; i++) {
    parent[i] = i;
    rank[i] = 0;
  }
  /* The heap borrows the vector's buffer instead of copying the edges. Pops never reallocate, so
     the buffer stays put, but its contents are reordered. Writing h.v back at the end leaves the
     caller's vector with length 0 and its capacity intact, still owned by the caller. */
  struct c_edge_heap h = {*edges};
  for (size_t i = 0; i < h.v.len; i++) {
    size_t k = i;
    /* Builds the heap in place: before step i the first i edges already form a heap, and edge i
       rises past heavier parents. An edge at index 4 is compared with index 1, then with index 0. */
    while (k > 0 && EDGE_LT(h.v.data[k], h.v.data[(k - 1) / 2])) {
      struct edge t = h.v.data[k];
      h.v.data[k] = h.v.data[(k - 1) / 2];
      h.v.data[(k - 1) / 2] = t;
      k = (k - 1) / 2;
    }
  }
  struct edge e;
  while (!c_edge_heap_pop(&h, &e)) {
    u32 a = uf_find(parent, e.from), b = uf_find(parent, e.to);
    /* Equal roots mean the endpoints are already connected, so this edge would close a cycle. */
    if (a == b)
      continue;
    /* After the swap a is the root of higher or equal rank, and the other tree is hung below it to
       keep paths short. */
    if (rank[a] < rank[b]) {
      u32 t = a;
      a = b;
      b = t;
    }
    parent[b] = a;
    /* The rank rises only on a tie, since hanging a lower-ranked tree under a does not raise its
       bound on depth. */
    if (rank[a] == rank[b])
      rank[a]++;
    total += e.weight;
    c_edge_vec_push(out, e);
  }
  *edges = h.v;
  return total;
}

/* Orders vertices so that each edge goes from an earlier to a later one. Returns -1 if a cycle
   prevents this, in which case order holds just the vertices that could be placed. The indeg array
   is scratch space of n entries and is used up by the run. */
int topo_sort(const struct graph *g, u32 *order, u32 *indeg) {
  /* In-degrees are counted from the flat edge array but lowered through the adjacency lists, so
     each edge below nedges must be linked in exactly one list. One that is not linked would keep
     its target above zero and look like a cycle. */
  memset(indeg, 0, g->n * sizeof *indeg);
  for (u32 e = 0; e < g->nedges; e++)
    indeg[g->to[e]]++;
  /* The order array doubles as the queue: entries before head are finished, and those from head to
     tail are ready but not yet expanded. A vertex is added just once, when its in-degree is zero,
     so n slots are enough. */
  u32 head = 0, tail = 0;
  for (u32 v = 0; v < g->n; v++)
    if (!indeg[v])
      order[tail++] = v;
  while (head < tail) {
    u32 v = order[head++];
    for (u32 e = g->first[v]; e != (u32)-1; e = g->next[e])
      if (!--indeg[g->to[e]])
        order[tail++] = g->to[e];
  }
  /* Vertices on a cycle, or reachable from one, never drop to in-degree zero, so tail stops short
     of n. */
  return tail == g->n ? 0 : -1;
}
