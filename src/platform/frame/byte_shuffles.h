#pragma once
// Sixteen bytes and the few operations on them the frame's converter needs,
// in each instruction set's own terms: SSSE3 on x86 (asked of the processor
// as the program runs: shuffles_at_hand), WebAssembly's SIMD where the page's
// build has it. QUOMBEL_TABLE_SHUFFLE is defined where either is.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUOMBEL_TABLE_SHUFFLE 1
#define QUOMBEL_SHUFFLE_TARGET __attribute__((target("ssse3")))
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define QUOMBEL_TABLE_SHUFFLE 1
#define QUOMBEL_SHUFFLE_TARGET
#endif

#ifdef QUOMBEL_TABLE_SHUFFLE
namespace quombel {

#if defined(__wasm_simd128__)
using Bytes = v128_t;
inline Bytes load_bytes(const void* from) {
  return wasm_v128_load(from);
}
inline void store_bytes(void* to, Bytes bytes) {
  wasm_v128_store(to, bytes);
}
inline Bytes low_nibbles(Bytes bytes) {
  return wasm_v128_and(bytes, wasm_i8x16_splat(0x0F));
}
// Each byte of index (0 to 15) replaced by that byte of table.
inline Bytes look_up(Bytes table, Bytes index) {
  return wasm_i8x16_swizzle(table, index);
}
// The low or high halves of a and b, interleaved by bytes, pairs or words.
inline Bytes low_bytes(Bytes a, Bytes b) {
  return wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline Bytes high_bytes(Bytes a, Bytes b) {
  return wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
inline Bytes low_pairs(Bytes a, Bytes b) {
  return wasm_i16x8_shuffle(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
}
inline Bytes high_pairs(Bytes a, Bytes b) {
  return wasm_i16x8_shuffle(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
}
inline Bytes low_words(Bytes a, Bytes b) {
  return wasm_i32x4_shuffle(a, b, 0, 4, 1, 5);
}
inline Bytes high_words(Bytes a, Bytes b) {
  return wasm_i32x4_shuffle(a, b, 2, 6, 3, 7);
}
inline bool shuffles_at_hand() {
  return true;
}
#else
using Bytes = __m128i;
QUOMBEL_SHUFFLE_TARGET inline Bytes load_bytes(const void* from) {
  return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
QUOMBEL_SHUFFLE_TARGET inline void store_bytes(void* to, Bytes bytes) {
  _mm_storeu_si128(static_cast<__m128i*>(to), bytes);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes low_nibbles(Bytes bytes) {
  return _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
}
QUOMBEL_SHUFFLE_TARGET inline Bytes look_up(Bytes table, Bytes index) {
  return _mm_shuffle_epi8(table, index);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes low_bytes(Bytes a, Bytes b) {
  return _mm_unpacklo_epi8(a, b);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes high_bytes(Bytes a, Bytes b) {
  return _mm_unpackhi_epi8(a, b);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes low_pairs(Bytes a, Bytes b) {
  return _mm_unpacklo_epi16(a, b);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes high_pairs(Bytes a, Bytes b) {
  return _mm_unpackhi_epi16(a, b);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes low_words(Bytes a, Bytes b) {
  return _mm_unpacklo_epi32(a, b);
}
QUOMBEL_SHUFFLE_TARGET inline Bytes high_words(Bytes a, Bytes b) {
  return _mm_unpackhi_epi32(a, b);
}
inline bool shuffles_at_hand() {
  return __builtin_cpu_supports("ssse3");
}
#endif

}  // namespace quombel
#endif
