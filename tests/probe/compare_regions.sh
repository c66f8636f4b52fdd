#!/usr/bin/env bash
# Compares the pictures two logs of one probe hold, region by region, with
# the tolerance each region names: for what may differ in its pixels
# without being wrong (the same text drawn by two systems' fonts).
#   compare_regions.sh WINE.log LINUX.log
# A probe prints its picture as notes, a row a line, top row first, a bit a
# pixel in hex digits (set where the pixel is lit):
#   ~ pixels ROW HEX
# and each region to compare as
#   ~ region NAME LEFT TOP RIGHT BOTTOM TOLERANCE
# (RIGHT and BOTTOM excluded; TOLERANCE in per cent). A region agrees when
# the pixels lit in one log and not the other are at most TOLERANCE per cent
# of those lit in either, and the boxes round the lit pixels are within a
# pixel of each other on every side: a glyph a pixel out of place in a word
# differs in several per cent of the word's pixels, and a box moves when a
# glyph is missing or added. Prints a line a region; exits 1 if any differs,
# 0 when the logs hold no regions.
set -u
[ $# -eq 2 ] || { echo "usage: $0 WINE.log LINUX.log" >&2; exit 2; }
awk '
  function bit(hex, x,   nibble) {
    nibble = index("0123456789abcdef", substr(hex, int(x / 4) + 1, 1)) - 1
    if (nibble < 0) return 0
    return int(nibble / (2 ^ (3 - x % 4))) % 2
  }
  FNR == 1 { side++ }
  $1 == "~" && $2 == "pixels" { row[side, $3] = $4 }
  $1 == "~" && $2 == "region" && side == 1 {
    regions[++count] = $3
    left[$3] = $4; top[$3] = $5; right[$3] = $6; bottom[$3] = $7; tolerance[$3] = $8
  }
  END {
    failed = 0
    for (r = 1; r <= count; r++) {
      name = regions[r]
      lit[1] = lit[2] = differing = either = 0
      for (s = 1; s <= 2; s++) { minX[s] = minY[s] = 1e9; maxX[s] = maxY[s] = -1 }
      for (y = top[name]; y < bottom[name]; y++) {
        for (x = left[name]; x < right[name]; x++) {
          for (s = 1; s <= 2; s++) {
            on[s] = bit(row[s, y], x)
            if (on[s]) {
              lit[s]++
              if (x < minX[s]) minX[s] = x
              if (x > maxX[s]) maxX[s] = x
              if (y < minY[s]) minY[s] = y
              if (y > maxY[s]) maxY[s] = y
            }
          }
          if (on[1] || on[2]) either++
          if (on[1] != on[2]) differing++
        }
      }
      share = either > 0 ? 100 * differing / either : 0
      box = (minX[1] - minX[2]) ^ 2 <= 1 && (maxX[1] - maxX[2]) ^ 2 <= 1 && (minY[1] - minY[2]) ^ 2 <= 1 && (maxY[1] - maxY[2]) ^ 2 <= 1
      ok = lit[1] > 0 && lit[2] > 0 && share <= tolerance[name] && box
      printf "%s region %s: %d and %d pixels lit, %d differ (%.1f%% of %d, at most %s%%), boxes %d,%d-%d,%d and %d,%d-%d,%d\n",
             ok ? "ok  " : "FAIL", name, lit[1], lit[2], differing, share, either, tolerance[name],
             minX[1], minY[1], maxX[1], maxY[1], minX[2], minY[2], maxX[2], maxY[2]
      if (!ok) failed = 1
    }
    exit failed
  }
' "$1" "$2"
