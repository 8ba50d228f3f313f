/* Fixed-size matrix and vector math, per element type and dimension, plus
   dense routines on matrices of any size. */
#include "rt.h"

/* Macros generate a matrix type, a vector type and their functions for a given prefix, element
   type and size; ordinary functions for other numeric work follow. DEFINE_MAT must be expanded
   before DEFINE_MAT_REAL for the same prefix, since the second uses the first's types, identity,
   row swap and dot product. Product, transpose and apply build their result in a local and copy it
   out last, so the output may also be an operand, which power relies on when it squares in place.
   Storage belongs to the caller, and no state is kept between calls. */
#define DEFINE_MAT(P, T, N)                                                                   \
  typedef struct {                                                                           \
    T m[N][N];                                                                               \
  } P;                                                                                       \
  typedef struct {                                                                           \
    T v[N];                                                                                  \
  } P##_vec;                                                                                 \
  void P##_identity(P *r) {                                                                  \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++)                                                            \
        r->m[i][j] = (T)(i == j);                                                            \
  }                                                                                          \
  void P##_mul(P *r, const P *a, const P *b) {                                               \
    P t;                                                                                     \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++) {                                                          \
        T s = 0;                                                                             \
        for (int k = 0; k < N; k++)                                                          \
          s += a->m[i][k] * b->m[k][j];                                                      \
        t.m[i][j] = s;                                                                       \
      }                                                                                      \
    *r = t;                                                                                  \
  }                                                                                          \
  void P##_add(P *r, const P *a, const P *b) {                                               \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++)                                                            \
        r->m[i][j] = a->m[i][j] + b->m[i][j];                                                \
  }                                                                                          \
  void P##_scale(P *r, const P *a, T s) {                                                    \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++)                                                            \
        r->m[i][j] = a->m[i][j] * s;                                                         \
  }                                                                                          \
  void P##_transpose(P *r, const P *a) {                                                     \
    P t;                                                                                     \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++)                                                            \
        t.m[j][i] = a->m[i][j];                                                              \
    *r = t;                                                                                  \
  }                                                                                          \
  T P##_trace(const P *a) {                                                                  \
    T s = 0;                                                                                 \
    for (int i = 0; i < N; i++)                                                              \
      s += a->m[i][i];                                                                       \
    return s;                                                                                \
  }                                                                                          \
  void P##_apply(P##_vec *r, const P *a, const P##_vec *x) {                                 \
    P##_vec t;                                                                               \
    for (int i = 0; i < N; i++) {                                                            \
      T s = 0;                                                                               \
      for (int k = 0; k < N; k++)                                                            \
        s += a->m[i][k] * x->v[k];                                                           \
      t.v[i] = s;                                                                            \
    }                                                                                        \
    *r = t;                                                                                  \
  }                                                                                          \
  T P##_dot(const P##_vec *a, const P##_vec *b) {                                            \
    T s = 0;                                                                                 \
    for (int i = 0; i < N; i++)                                                              \
      s += a->v[i] * b->v[i];                                                                \
    return s;                                                                                \
  }                                                                                          \
  void P##_axpy(P##_vec *y, T alpha, const P##_vec *x) {                                     \
    for (int i = 0; i < N; i++)                                                              \
      y->v[i] += alpha * x->v[i];                                                            \
  }                                                                                          \
  int P##_equal(const P *a, const P *b) {                                                    \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++)                                                            \
        if (a->m[i][j] != b->m[i][j])                                                        \
          return 0;                                                                          \
    return 1;                                                                                \
  }                                                                                          \
  void P##_power(P *r, const P *a, unsigned e) {                                             \
    P base = *a, acc;                                                                        \
    P##_identity(&acc);                                                                      \
    while (e) {                                                                              \
      if (e & 1)                                                                             \
        P##_mul(&acc, &acc, &base);                                                          \
      P##_mul(&base, &base, &base);                                                          \
      e >>= 1;                                                                               \
    }                                                                                        \
    *r = acc;                                                                                \
  }                                                                                          \
  T P##_max_abs(const P *a) {                                                                \
    T best = 0;                                                                              \
    for (int i = 0; i < N; i++)                                                              \
      for (int j = 0; j < N; j++) {                                                          \
        T x = a->m[i][j] < 0 ? -a->m[i][j] : a->m[i][j];                                     \
        if (x > best)                                                                        \
          best = x;                                                                          \
      }                                                                                      \
    return best;                                                                             \
  }                                                                                          \
  void P##_row_swap(P *a, int i, int j) {                                                    \
    for (int k = 0; k < N; k++) {                                                            \
      T t = a->m[i][k];                                                                      \
      a->m[i][k] = a->m[j][k];                                                               \
      a->m[j][k] = t;                                                                        \
    }                                                                                        \
  }

/* Determinant and inverse by Gaussian elimination, for the real types. */
#define DEFINE_MAT_REAL(P, T, N)                                                              \
  T P##_det(const P *a) {                                                                    \
    P t = *a;                                                                                \
    T det = 1;                                                                               \
    for (int c = 0; c < N; c++) {                                                            \
      int piv = c;                                                                           \
      for (int r = c + 1; r < N; r++)                                                        \
        if ((t.m[r][c] < 0 ? -t.m[r][c] : t.m[r][c]) > (t.m[piv][c] < 0 ? -t.m[piv][c] : t.m[piv][c])) \
          piv = r;                                                                           \
      if (t.m[piv][c] == 0)                                                                  \
        return 0;                                                                            \
      if (piv != c) {                                                                        \
        P##_row_swap(&t, piv, c);                                                            \
        det = -det;                                                                          \
      }                                                                                      \
      det *= t.m[c][c];                                                                      \
      for (int r = c + 1; r < N; r++) {                                                      \
        T f = t.m[r][c] / t.m[c][c];                                                         \
        for (int k = c; k < N; k++)                                                          \
          t.m[r][k] -= f * t.m[c][k];                                                        \
      }                                                                                      \
    }                                                                                        \
    return det;                                                                              \
  }                                                                                          \
  int P##_inverse(P *r, const P *a) {                                                        \
    P t = *a, inv;                                                                           \
    P##_identity(&inv);                                                                      \
    for (int c = 0; c < N; c++) {                                                            \
      int piv = c;                                                                           \
      for (int i = c + 1; i < N; i++)                                                        \
        if ((t.m[i][c] < 0 ? -t.m[i][c] : t.m[i][c]) > (t.m[piv][c] < 0 ? -t.m[piv][c] : t.m[piv][c])) \
          piv = i;                                                                           \
      if (t.m[piv][c] == 0)                                                                  \
        return -1;                                                                           \
      P##_row_swap(&t, piv, c);                                                              \
      P##_row_swap(&inv, piv, c);                                                            \
      T d = t.m[c][c];                                                                       \
      for (int k = 0; k < N; k++) {                                                          \
        t.m[c][k] /= d;                                                                      \
        inv.m[c][k] /= d;                                                                    \
      }                                                                                      \
      for (int i = 0; i < N; i++)                                                            \
        if (i != c) {                                                                        \
          T f = t.m[i][c];                                                                   \
          for (int k = 0; k < N; k++) {                                                      \
            t.m[i][k] -= f * t.m[c][k];                                                      \
            inv.m[i][k] -= f * inv.m[c][k];                                                  \
          }                                                                                  \
        }                                                                                    \
    }                                                                                        \
    *r = inv;                                                                                \
    return 0;                                                                                \
  }                                                                                          \
  T P##_norm(const P##_vec *a) { return (T)sqrt((double)P##_dot(a, a)); }                     \
  void P##_normalize(P##_vec *a) {                                                           \
    T n = P##_norm(a);                                                                       \
    if (n > 0)                                                                               \
      for (int i = 0; i < N; i++)                                                            \
        a->v[i] /= n;                                                                        \
  }                                                                                          \
  void P##_gram_schmidt(P *q, const P *a) {                                                  \
    for (int j = 0; j < N; j++) {                                                            \
      T col[N];                                                                              \
      for (int i = 0; i < N; i++)                                                            \
        col[i] = a->m[i][j];                                                                 \
      for (int k = 0; k < j; k++) {                                                          \
        T d = 0;                                                                             \
        for (int i = 0; i < N; i++)                                                          \
          d += q->m[i][k] * a->m[i][j];                                                      \
        for (int i = 0; i < N; i++)                                                          \
          col[i] -= d * q->m[i][k];                                                          \
      }                                                                                      \
      T n = 0;                                                                               \
      for (int i = 0; i < N; i++)                                                            \
        n += col[i] * col[i];                                                                \
      n = (T)sqrt((double)n);                                                                \
      for (int i = 0; i < N; i++)                                                            \
        q->m[i][j] = n > 0 ? col[i] / n : 0;                                                 \
    }                                                                                        \
  }

/* The integer instances have no DEFINE_MAT_REAL line, since elimination divides by pivots and
   needs fractions. In the real instances both det and inverse pick the largest remaining entry of
   a column as pivot, working on a copy so the input is kept. A column with no nonzero candidate
   ends det with 0 and inverse with -1, and inverse then leaves its output unwritten. det flips its
   sign for each real row exchange; inverse applies the same row steps to an identity matrix, which
   becomes the result. */
DEFINE_MAT(mat2f, float, 2)
DEFINE_MAT(mat3f, float, 3)
DEFINE_MAT(mat4f, float, 4)
DEFINE_MAT(mat5f, float, 5)
DEFINE_MAT(mat6f, float, 6)
DEFINE_MAT(mat2d, double, 2)
DEFINE_MAT(mat3d, double, 3)
DEFINE_MAT(mat4d, double, 4)
DEFINE_MAT(mat5d, double, 5)
DEFINE_MAT(mat6d, double, 6)
DEFINE_MAT(mat7f, float, 7)
DEFINE_MAT(mat8f, float, 8)
DEFINE_MAT(mat7d, double, 7)
DEFINE_MAT(mat8d, double, 8)
DEFINE_MAT(mat2i, i32, 2)
DEFINE_MAT(mat3i, i32, 3)
DEFINE_MAT(mat4i, i32, 4)
DEFINE_MAT(mat5i, i32, 5)
DEFINE_MAT(mat6i, i32, 6)
DEFINE_MAT(mat8i, i32, 8)
DEFINE_MAT(mat2l, i64, 2)
DEFINE_MAT(mat3l, i64, 3)
DEFINE_MAT(mat4l, i64, 4)
DEFINE_MAT(mat5l, i64, 5)
DEFINE_MAT(mat6l, i64, 6)
DEFINE_MAT(mat2s, i16, 2)
DEFINE_MAT(mat3s, i16, 3)
DEFINE_MAT(mat4s, i16, 4)
DEFINE_MAT_REAL(mat2f, float, 2)
DEFINE_MAT_REAL(mat3f, float, 3)
DEFINE_MAT_REAL(mat4f, float, 4)
DEFINE_MAT_REAL(mat5f, float, 5)
DEFINE_MAT_REAL(mat6f, float, 6)
DEFINE_MAT_REAL(mat2d, double, 2)
DEFINE_MAT_REAL(mat3d, double, 3)
DEFINE_MAT_REAL(mat4d, double, 4)
DEFINE_MAT_REAL(mat5d, double, 5)
DEFINE_MAT_REAL(mat6d, double, 6)
DEFINE_MAT_REAL(mat7f, float, 7)
DEFINE_MAT_REAL(mat8f, float, 8)
DEFINE_MAT_REAL(mat7d, double, 7)
DEFINE_MAT_REAL(mat8d, double, 8)

/* 3-D graphics helpers. */
void mat4f_translate(mat4f *r, float x, float y, float z) {
  /* The offsets go in the last column because vectors are columns, as in the generated apply
     functions. A point needs 1 as its fourth component to be moved; with 0 there, a direction
     passes through unchanged. */
  mat4f_identity(r);
  r->m[0][3] = x;
  r->m[1][3] = y;
  r->m[2][3] = z;
}

/* Builds the axis-angle rotation matrix for column vectors, with the angle in radians. For axis
   (0, 0, 1) and a quarter turn, c is 0 and s is 1, so m[0][1] is -1 and m[1][0] is 1, which
   carries the x axis onto the y axis. */
void mat4f_rotate_axis(mat4f *r, float ax, float ay, float az, float angle) {
  float c = (float)cos(angle), s = (float)sin(angle), t = 1 - c;
  float n = sqrtf(ax * ax + ay * ay + az * az);
  /* The formula below holds for a unit axis, so any nonzero length is divided out first. The test
     keeps a zero axis from dividing by zero, but the axis must be nonzero for the result to be a
     rotation. */
  if (n > 0) {
    ax /= n;
    ay /= n;
    az /= n;
  }
  /* Sets the fourth row and column, which the nine assignments below do not touch. */
  mat4f_identity(r);
  r->m[0][0] = t * ax * ax + c;
  r->m[0][1] = t * ax * ay - s * az;
  r->m[0][2] = t * ax * az + s * ay;
  r->m[1][0] = t * ax * ay + s * az;
  r->m[1][1] = t * ay * ay + c;
  r->m[1][2] = t * ay * az - s * ax;
  r->m[2][0] = t * ax * az - s * ay;
  r->m[2][1] = t * ay * az + s * ax;
  r->m[2][2] = t * az * az + c;
}

/* Maps the view volume in front of a camera looking down negative z to clip space, with depth
   running from -1 at znear to 1 at zfar after the divide by w. With znear 1 and zfar 3 the depth
   terms are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w = 3. The two planes
   must differ and aspect must be nonzero. */
void mat4f_perspective(mat4f *r, float fovy, float aspect, float znear, float zfar) {
  /* Cotangent of half the vertical field of view, which is in radians. A narrower angle gives a
     larger factor and so a larger image. */
  float f = (float)(1.0 / (sin(fovy / 2) / cos(fovy / 2)));
  memset(r, 0, sizeof *r);
  r->m[0][0] = f / aspect;
  r->m[1][1] = f;
  r->m[2][2] = (zfar + znear) / (znear - zfar);
  r->m[2][3] = 2 * zfar * znear / (znear - zfar);
  /* Puts -z into w, so the later divide by w shrinks distant points. */
  r->m[3][2] = -1;
}

/* Builds a view matrix that moves eye to the origin and turns the viewing direction onto negative
   z. The eye and target must be different points, and up must not be parallel to the line between
   them, because both lengths computed here are used as divisors. */
void mat4f_look_at(mat4f *r, const float eye[3], const float at[3], const float up[3]) {
  float f[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  float n = sqrtf(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  for (int i = 0; i < 3; i++)
    f[i] /= n;
  /* Cross product of forward and up, giving the right-hand direction. It needs normalizing even
     when up has unit length, since the two are seldom perpendicular. */
  float s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
  n = sqrtf(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  for (int i = 0; i < 3; i++)
    s[i] /= n;
  /* The true up direction, perpendicular to the other two. It needs no normalizing because s and f
     are already perpendicular unit vectors. */
  float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  mat4f_identity(r);
  for (int i = 0; i < 3; i++) {
    r->m[0][i] = s[i];
    r->m[1][i] = u[i];
    /* Forward is negated because the camera looks along negative z. The matching translation in
       m[2][3] is therefore a plain dot product, without the minus sign of the other two. */
    r->m[2][i] = -f[i];
  }
  /* The translation is the eye position expressed in the rotated axes and negated. With the eye at
     (0, 0, 5) looking at the origin, f is (0, 0, -1) and m[2][3] becomes -5, so the target lands
     five units ahead on negative z. */
  r->m[0][3] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
  r->m[1][3] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
  r->m[2][3] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
}

/* Quaternions. */
struct quat {
  /* The scalar part comes first, and the positional initializers in quat_mul and quat_slerp depend
     on this order. */
  double w, x, y, z;
};

/* Hamilton product, so operand order matters: x times y gives +z, while y times x gives -z. Under
   the convention of quat_to_mat3, the product of unit a and b rotates by b first and then by a. */
struct quat quat_mul(struct quat a, struct quat b) {
  struct quat r = {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                   a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  return r;
}

/* Interpolates between two unit quaternions at constant angular speed, from a at t = 0 to b, or
   its negation, at t = 1. The inputs are not normalized here, and d is read as the cosine of the
   angle between them. */
struct quat quat_slerp(struct quat a, struct quat b, double t) {
  double d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  /* A quaternion and its negation describe the same rotation, so flipping b when the dot product
     is negative picks the shorter arc. b was passed by value, so the caller's copy keeps its sign. */
  if (d < 0) {
    d = -d;
    b.w = -b.w;
    b.x = -b.x;
    b.y = -b.y;
    b.z = -b.z;
  }
  double s0, s1;
  /* For nearly equal inputs sin(th) approaches zero and the weights below would divide by it, so
     plain linear weights are used instead. At such small angles the two sets of weights almost
     agree. */
  if (d > 0.9995) {
    s0 = 1 - t;
    s1 = t;
  } else {
    double th = 0, x = d;
    /* acos by Newton on cos: the range is small here. */
    th = sqrt(2 * (1 - x));
    /* The starting guess comes from cos(th) being about 1 - th * th / 2, and each pass refines it
       by a Newton step. With d between 0 and 0.9995 the angle stays between about 0.03 and a right
       angle, so sin(th) is well away from zero. */
    for (int i = 0; i < 4; i++)
      th -= (cos(th) - x) / -sin(th);
    double st = sin(th);
    /* The weights are sines of the partial angles over the sine of the whole. For perpendicular
       inputs and t = 0.5 both come to about 0.707, which keeps the result at unit length. */
    s0 = sin((1 - t) * th) / st;
    s1 = sin(t * th) / st;
  }
  struct quat r = {s0 * a.w + s1 * b.w, s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z};
  return r;
}

/* Converts a unit quaternion to a rotation matrix for column vectors; other lengths do not give a
   rotation. Entries use products of two components, so q and -q give the same matrix. With w and z
   both about 0.707, zz and wz are 0.5, giving 0 and -1 in the first row and 1 and 0 in the second:
   a quarter turn about z. */
void quat_to_mat3(mat3d *r, struct quat q) {
  double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r->m[0][0] = 1 - 2 * (yy + zz);
  r->m[0][1] = 2 * (xy - wz);
  r->m[0][2] = 2 * (xz + wy);
  r->m[1][0] = 2 * (xy + wz);
  r->m[1][1] = 1 - 2 * (xx + zz);
  r->m[1][2] = 2 * (yz - wx);
  r->m[2][0] = 2 * (xz - wy);
  r->m[2][1] = 2 * (yz + wx);
  r->m[2][2] = 1 - 2 * (xx + yy);
}

/* Dense matrices of any size, row-major. */
void dgemm(size_t m, size_t n, size_t k, double alpha, const double *a, size_t lda, const double *b, size_t ldb,
           double beta, double *c, size_t ldc) {
  /* Computes c = beta * c + alpha * a * b, where a is m by k, b is k by n and c is m by n. The
     strides count elements between row starts, so they must be at least k for a and n for b and c;
     larger strides allow work on part of a bigger matrix. c must not overlap a or b, since it is
     written while they are still being read. */
  for (size_t i = 0; i < m; i++) {
    /* Scaling happens once per row, before any product is added, or beta would also scale the new
       terms. The old values are read even when beta is 0, so c must hold finite numbers
       beforehand. */
    for (size_t j = 0; j < n; j++)
      c[i * ldc + j] *= beta;
    /* Taking the p loop outside the j loop walks b and c along their rows, which touches memory in
       sequence instead of jumping down columns. */
    for (size_t p = 0; p < k; p++) {
      double x = alpha * a[i * lda + p];
      for (size_t j = 0; j < n; j++)
        c[i * ldc + j] += x * b[p * ldb + j];
    }
  }
}

/* Adds the product of two n by n matrices to c, so the caller must clear c first to get the
   product alone. Work is split into tiles of 32 by 32 so that the parts of a, b and c in use stay
   in cache. The second test in each inner loop trims the last tile: with n = 40 it covers indices
   32 to 39. c must not overlap the inputs. */
void sgemm_blocked(size_t n, const float *a, const float *b, float *c) {
  enum { B = 32 };
  for (size_t ii = 0; ii < n; ii += B)
    for (size_t kk = 0; kk < n; kk += B)
      for (size_t jj = 0; jj < n; jj += B)
        for (size_t i = ii; i < ii + B && i < n; i++)
          for (size_t k = kk; k < kk + B && k < n; k++) {
            float x = a[i * n + k];
            for (size_t j = jj; j < jj + B && j < n; j++)
              c[i * n + j] += x * b[k * n + j];
          }
}

/* Factors a in place into a lower and an upper triangle with row pivoting. The upper factor
   includes the diagonal; the lower one sits below it, with its diagonal of ones implied. perm[i]
   names the original row now at position i, and the determinant is sign times the product of the
   diagonal. For rows (1, 2) and (4, 2), the swap gives perm (1, 0), multiplier 0.25, diagonal 4
   and 1.5 and sign -1, so the determinant is -6. */
int lu_decompose(double *a, size_t n, size_t *perm, int *sign) {
  *sign = 1;
  for (size_t i = 0; i < n; i++)
    perm[i] = i;
  for (size_t c = 0; c < n; c++) {
    /* Choosing the largest entry on or below the diagonal keeps multipliers at magnitude 1 or
       less, which limits the growth of rounding errors. */
    size_t piv = c;
    double best = fabs(a[c * n + c]);
    for (size_t r = c + 1; r < n; r++)
      if (fabs(a[r * n + c]) > best) {
        best = fabs(a[r * n + c]);
        piv = r;
      }
    /* The threshold is absolute and does not scale with the matrix. On this return a, perm and
       sign hold a partly finished factorization and must not go to lu_solve. */
    if (best < 1e-300)
      return -1;
    if (piv != c) {
      /* Whole rows are exchanged, including the multipliers stored in earlier columns, so the
         lower factor stays in step with perm. */
      for (size_t k = 0; k < n; k++) {
        double t = a[c * n + k];
        a[c * n + k] = a[piv * n + k];
        a[piv * n + k] = t;
      }
      size_t t = perm[c];
      perm[c] = perm[piv];
      perm[piv] = t;
      *sign = -*sign;
    }
    for (size_t r = c + 1; r < n; r++) {
      /* The multiplier is stored where elimination would leave a zero. The update therefore starts
         at column c + 1, so as not to overwrite it. */
      double f = a[r * n + c] /= a[c * n + c];
      for (size_t k = c + 1; k < n; k++)
        a[r * n + k] -= f * a[c * n + k];
    }
  }
  return 0;
}

/* Solves for x using the output of a successful lu_decompose, which can serve many right-hand
   sides. x must not share storage with b, because the permuted reads of b may reach entries that x
   has already replaced. */
void lu_solve(const double *lu, size_t n, const size_t *perm, const double *b, double *x) {
  /* Forward substitution through the lower factor, taking b in pivoted row order. There is no
     division because that factor has ones on its diagonal. */
  for (size_t i = 0; i < n; i++) {
    double s = b[perm[i]];
    for (size_t k = 0; k < i; k++)
      s -= lu[i * n + k] * x[k];
    x[i] = s;
  }
  /* Back substitution from the last row upward, since each unknown needs those after it. The index
     is unsigned, so the decrement sits inside the test: the loop still handles row 0 and then
     stops without wrapping. */
  for (size_t i = n; i-- > 0;) {
    double s = x[i];
    for (size_t k = i + 1; k < n; k++)
      s -= lu[i * n + k] * x[k];
    x[i] = s / lu[i * n + i];
  }
}

/* Overwrites the lower triangle of a symmetric matrix with the factor L for which L times its
   transpose gives the input. Entries above the diagonal are neither read nor changed. For rows (4,
   2) and (2, 5) the factor is 2 on top and 1, 2 below: 2 / 2 is 1, and 5 - 1 leaves 4, whose root
   is 2. */
int cholesky(double *a, size_t n) {
  for (size_t j = 0; j < n; j++) {
    double s = a[j * n + j];
    for (size_t k = 0; k < j; k++)
      s -= a[j * n + k] * a[j * n + k];
    /* A positive definite matrix keeps this remainder above zero, so failure here means the input
       is not one. Columns before j have already been overwritten by then. */
    if (s <= 0)
      return -1;
    a[j * n + j] = sqrt(s);
    for (size_t i = j + 1; i < n; i++) {
      double t = a[i * n + j];
      for (size_t k = 0; k < j; k++)
        t -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = t / a[j * n + j];
    }
  }
  return 0;
}

/* Estimates the magnitude of the dominant eigenvalue by repeated multiplication, leaving the
   matching unit vector in v. The result is a length, so the sign of the eigenvalue is lost. v and
   tmp must be separate arrays of n entries, because the product reads all of v while filling tmp.
   With iters at 0 the result is 0 and v is all ones. */
double power_iteration(const double *a, size_t n, double *v, double *tmp, int iters) {
  double lambda = 0;
  for (size_t i = 0; i < n; i++)
    v[i] = 1;
  for (int it = 0; it < iters; it++) {
    for (size_t i = 0; i < n; i++) {
      double s = 0;
      for (size_t k = 0; k < n; k++)
        s += a[i * n + k] * v[k];
      tmp[i] = s;
    }
    double norm = 0;
    for (size_t i = 0; i < n; i++)
      norm += tmp[i] * tmp[i];
    norm = sqrt(norm);
    /* The product vanished, so there is no direction to normalize; v keeps its value from the
       previous pass. */
    if (norm == 0)
      return 0;
    for (size_t i = 0; i < n; i++)
      v[i] = tmp[i] / norm;
    /* The norm estimates the eigenvalue once v has unit length, which holds from the second pass
       on. For a diagonal matrix of 3 and 1 the passes give about 3.16 and then 2.86, closing in on
       3. */
    lambda = norm;
  }
  return lambda;
}

/* Weights the neighbours of each pixel by the kernel, which is applied as stored without being
   flipped. Images are row-major with w entries per row. out must not overlap img, since later
   pixels still need the original values around them. */
void conv2d(const float *img, size_t w, size_t h, const float *kernel, int kw, int kh, float *out) {
  for (size_t y = 0; y < h; y++)
    for (size_t x = 0; x < w; x++) {
      float s = 0;
      for (int j = 0; j < kh; j++)
        for (int i = 0; i < kw; i++) {
          /* The kernel is centred on entry kw / 2, kh / 2. Positions outside the image are clamped
             to the nearest edge pixel: with kw = 3 at x = 0, the first column asks for -1 and
             reads column 0. Signed arithmetic is needed for such negative positions to be
             detected. */
          long sx = (long)x + i - kw / 2, sy = (long)y + j - kh / 2;
          if (sx < 0)
            sx = 0;
          if (sy < 0)
            sy = 0;
          if (sx >= (long)w)
            sx = (long)w - 1;
          if (sy >= (long)h)
            sy = (long)h - 1;
          s += img[(size_t)sy * w + (size_t)sx] * kernel[j * kw + i];
        }
      out[y * w + x] = s;
    }
}

/* Fixed-point 16.16 arithmetic. */
typedef i32 fix16;
/* The raw product carries 32 fraction bits, so it is formed in 64 bits and shifted back to 16. For
   1.5 times 2.0, 98304 * 131072 shifted right by 16 is 196608, which is 3.0. Results beyond the
   32-bit range are not saturated. */
fix16 fix_mul(fix16 a, fix16 b) { return (fix16)(((i64)a * b) >> 16); }
/* Widening the dividend by 16 bits first keeps the fraction in the quotient: 1.0 over 2.0 is 2^32
   / 131072, or 32768. A zero divisor gives the lowest value for a negative dividend and the
   highest otherwise, including for 0 / 0. */
fix16 fix_div(fix16 a, fix16 b) { return b ? (fix16)(((i64)a << 16) / b) : (a < 0 ? (fix16)0x80000000 : 0x7fffffff); }
/* Integer square root found one bit at a time, rounding down; zero and negative inputs give 0. */
fix16 fix_sqrt(fix16 x) {
  if (x <= 0)
    return 0;
  /* Scaling by 2^16 first makes the root come out in 16.16 form: 4.0 is 2^18, becomes 2^34, and
     its root 2^17 is 2.0. The scaled value stays below 2^47, so 2^46 is the largest power of four
     that can fit. */
  u64 v = (u64)x << 16, r = 0, bit = 1ull << 46;
  while (bit > v)
    bit >>= 2;
  while (bit) {
    /* v holds what remains and r the partial root, shifted to line up with the current bit. Each
       step subtracts the trial amount if it fits, then moves down one power of four. */
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else
      r >>= 1;
    bit >>= 2;
  }
  return (fix16)r;
}
/* Sine of an angle in radians by its power series, after reducing the angle to between -pi and pi.
   Both constants are in the same 16.16 form as x. */
fix16 fix_sin(fix16 x) {
  const fix16 pi = 205887, two_pi = 411775;
  /* The remainder keeps the sign of x, so it may lie anywhere between minus and plus one full
     turn. That is why both ends are adjusted below. */
  x %= two_pi;
  if (x > pi)
    x -= two_pi;
  if (x < -pi)
    x += two_pi;
  fix16 x2 = fix_mul(x, x);
  fix16 r = x, term = x;
  for (int i = 1; i < 6; i++) {
    /* Each term is made from the previous one by multiplying by x squared and dividing by the next
       two factorial factors: 2 * 3, then 4 * 5, up to 10 * 11. The divisor is a plain integer, so
       ordinary division keeps the scale. Odd steps are subtracted, giving the alternating signs. */
    term = fix_mul(term, x2) / ((2 * i) * (2 * i + 1));
    r += i & 1 ? -term : term;
  }
  return r;
}

/* Polynomials. */
double poly_eval(const double *c, int n, double x) {
  /* Horner's rule, with c[0] as the constant term and n as the number of coefficients, not the
     degree. For coefficients 1, 2, 3 at x = 2, r goes 3, 8, 17. With n at 0 the result is 0. */
  double r = 0;
  for (int i = n - 1; i >= 0; i--)
    r = r * x + c[i];
  return r;
}

/* Multiplies coefficient lists stored lowest power first and returns the length of the product.
   Both inputs need at least one coefficient, and r needs room for na + nb - 1. It must not overlap
   a or b, because it is cleared before they are read. Lists (1, 1) and (1, -1) give (1, 0, -1) and
   return 3. */
int poly_mul(const double *a, int na, const double *b, int nb, double *r) {
  for (int i = 0; i < na + nb - 1; i++)
    r[i] = 0;
  for (int i = 0; i < na; i++)
    for (int j = 0; j < nb; j++)
      r[i + j] += a[i] * b[j];
  return na + nb - 1;
}

/* Refines a starting guess x for a root of the polynomial, with coefficients ordered as in
   poly_eval. It stops when a step is below 1e-12, the slope is zero or iters runs out. The return
   value does not tell these cases apart, so a caller that needs certainty should evaluate the
   polynomial there. */
double newton_root(const double *c, int n, double x, int iters) {
  for (int it = 0; it < iters; it++) {
    double f = 0, df = 0;
    for (int i = n - 1; i >= 0; i--) {
      /* The derivative must be updated first, since it needs f from before this coefficient is
         added. For x * x - 2 at x = 1 the loop ends with f = -1 and df = 2, so the next guess is
         1.5. */
      df = df * x + f;
      f = f * x + c[i];
    }
    if (df == 0)
      break;
    double nx = x - f / df;
    if (fabs(nx - x) < 1e-12)
      return nx;
    x = nx;
  }
  return x;
}

/* Simpson's rule over n equal intervals. n must be positive and even, because the weights cover
   intervals in pairs: with n = 4 they are 1, 4, 2, 4, 1. If b is less than a, h is negative and so
   the integral changes sign. */
double simpson(double (*f)(double), double a, double b, int n) {
  double h = (b - a) / n, s = f(a) + f(b);
  for (int i = 1; i < n; i++)
    s += f(a + i * h) * (i & 1 ? 4 : 2);
  return s * h / 3;
}

/* Transforms n complex values in place, held as separate real and imaginary arrays. n must be a
   power of two, because the reordering and the doubling passes both depend on it. A forward call
   followed by an inverse one restores the input up to rounding. */
void fft(double *re, double *im, size_t n, int inverse) {
  for (size_t i = 1, j = 0; i < n; i++) {
    /* Advances j as a counter whose bits are reversed, carrying from the top bit downward. For n =
       8, index 1 pairs with 4 and index 3 with 6. Swapping just when i < j exchanges each pair
       once; otherwise a second visit would undo it. */
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j) {
      double t = re[i];
      re[i] = re[j];
      re[j] = t;
      t = im[i];
      im[i] = im[j];
      im[j] = t;
    }
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    /* The forward direction uses a positive angle and the inverse a negative one. Code that
       expects the opposite sign convention will see the two directions exchanged. */
    double ang = 2 * 3.14159265358979323846 / (double)len * (inverse ? -1 : 1);
    double wr = cos(ang), wi = sin(ang);
    for (size_t i = 0; i < n; i += len) {
      double cr = 1, ci = 0;
      for (size_t j = 0; j < len / 2; j++) {
        /* Combines two half-length transforms: the upper half is turned by the current factor,
           then added for one output and subtracted for the other. All four inputs are read before
           any output is written, which makes the in-place update possible. */
        double ur = re[i + j], ui = im[i + j];
        double vr = re[i + j + len / 2] * cr - im[i + j + len / 2] * ci;
        double vi = re[i + j + len / 2] * ci + im[i + j + len / 2] * cr;
        re[i + j] = ur + vr;
        im[i + j] = ui + vi;
        re[i + j + len / 2] = ur - vr;
        im[i + j + len / 2] = ui - vi;
        /* The factor is advanced by one complex multiplication instead of calling sin and cos
           again. The new real part waits in nr because the imaginary part still needs the old cr. */
        double nr = cr * wr - ci * wi;
        ci = cr * wi + ci * wr;
        cr = nr;
      }
    }
  }
  if (inverse)
    for (size_t i = 0; i < n; i++) {
      /* The passes alone scale a round trip by n, so the inverse divides it out; the forward
         result stays unscaled. */
      re[i] /= (double)n;
      im[i] /= (double)n;
    }
}
