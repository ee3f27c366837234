#!/usr/bin/env python3
"""Derives the PDF417 codeword bar-space pattern table from zint's output.

One-off tool, kept for reference; its output is committed as
efiling/pdf417/data/BarSpacePatterns.inc.

Method: zint encodes strings of digits (numeric compaction, so every data
codeword is known in advance: length descriptor, 902, base-900 groups, pads
900) at error-correction level 8; this script computes the Reed-Solomon
codewords and the row indicators itself, reads every 17-module pattern of
`zint --dump` back and records it under its value and cluster.  Random digit
strings are encoded until each of the 3 x 929 entries has been seen.  Any
pattern seen twice for one value, or one pattern seen for two values, stops
the run (it would mean a wrong prediction of zint's codewords).

Usage: derive_patterns.py OUTPUT.inc
"""
import random
import subprocess
import sys

MOD = 929
START = "11111111010101000"   # 17 modules
STOP = "111111101000101001"   # 18 modules


def generator(k):
    """Coefficients a0..a(k-1) of (x-3)(x-3^2)...(x-3^k) mod 929, lowest first."""
    poly = [1]  # highest first
    root = 1
    for _ in range(k):
        root = root * 3 % MOD
        nxt = poly + [0]
        for i in range(1, len(nxt)):
            nxt[i] = (nxt[i] - root * poly[i - 1]) % MOD
        poly = nxt
    return list(reversed(poly))[:k]


def ec_codewords(seq, level):
    k = 2 ** (level + 1)
    a = generator(k)
    e = [0] * k
    for d in seq:
        t = (d + e[k - 1]) % MOD
        for j in range(k - 1, 0, -1):
            e[j] = (e[j - 1] - t * a[j]) % MOD
        e[0] = (-t * a[0]) % MOD
    e = [(MOD - v) % MOD for v in e]
    return list(reversed(e))


def numeric_codewords(digits):
    out = []
    for i in range(0, len(digits), 44):
        n = int("1" + digits[i:i + 44])
        group = []
        while n:
            group.append(n % 900)
            n //= 900
        out.extend(reversed(group))
    return out


def row_indicators(r, rows, cols, level):
    x = 30 * (r // 3)
    c = r % 3
    if c == 0:
        return x + (rows - 1) // 3, x + cols - 1
    if c == 1:
        return x + 3 * level + (rows - 1) % 3, x + (rows - 1) // 3
    return x + cols - 1, x + 3 * level + (rows - 1) % 3


def widths(bits):
    out = []
    run = 1
    for i in range(1, len(bits)):
        if bits[i] == bits[i - 1]:
            run += 1
        else:
            out.append(run)
            run = 1
    out.append(run)
    return int("".join(str(w) for w in out))


def zint_rows(data, cols, rows, level):
    res = subprocess.run(["zint", "-b", "55", "--dump", "--cols=%d" % cols,
                          "--rows=%d" % rows, "--secure=%d" % level, "-d", data],
                         capture_output=True, text=True, check=True)
    width = 17 * (cols + 4) + 1
    out = []
    for line in res.stdout.split("\n"):
        if not line.strip():
            continue
        bits = "".join(format(int(h, 16), "0%db" % (4 * len(h))) for h in line.split())
        out.append(bits[:width])
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: derive_patterns.py OUTPUT.inc")
    cols, rows, level = 29, 32, 8
    ecc = 2 ** (level + 1)
    room = cols * rows - ecc - 2        # length descriptor and 902
    groups = room // 15
    table = [dict() for _ in range(3)]
    seen = [dict() for _ in range(3)]
    rng = random.Random(417)

    def record(cluster, value, pattern):
        if table[cluster].setdefault(value, pattern) != pattern:
            sys.exit("value %d of cluster %d has two patterns" % (value, cluster * 3))
        if seen[cluster].setdefault(pattern, value) != value:
            sys.exit("pattern %d of cluster %d has two values" % (pattern, cluster * 3))

    symbols = 0
    while any(len(t) < MOD for t in table):
        symbols += 1
        if symbols > 400:
            sys.exit("table incomplete after 400 symbols")
        digits = "".join(rng.choice("0123456789") for _ in range(44 * groups))
        data = numeric_codewords(digits)
        seq = [cols * rows - ecc, 902] + data
        seq += [900] * (cols * rows - ecc - len(seq))
        seq[0] = len(seq)
        seq += ec_codewords(seq, level)
        lines = zint_rows(digits, cols, rows, level)
        if len(lines) != rows:
            sys.exit("zint made %d rows, expected %d" % (len(lines), rows))
        for r, bits in enumerate(lines):
            if bits[:17] != START or bits[-18:] != STOP:
                sys.exit("row %d lacks the start or stop pattern" % r)
            left, right = row_indicators(r, rows, cols, level)
            values = [left] + seq[r * cols:(r + 1) * cols] + [right]
            for j, v in enumerate(values):
                record(r % 3, v, widths(bits[17 + 17 * j:34 + 17 * j]))

    for k in range(3):
        for v, p in table[k].items():
            b = [int(ch) for ch in str(p)[0::2]]
            if (b[0] - b[1] + b[2] - b[3] + 9) % 9 != 3 * k:
                sys.exit("pattern %d breaks the cluster rule" % p)

    with open(sys.argv[1], "w") as f:
        f.write("// Bar-space patterns of the codewords 0 to 928 in clusters 0, 3 and 6,\n")
        f.write("// read back from %d zint symbols by tools/pdf417-table/derive_patterns.py.\n" % symbols)
        for k in range(3):
            f.write("{\n")
            vals = [table[k][v] for v in range(MOD)]
            for i in range(0, MOD, 8):
                f.write("  " + ", ".join(str(p) for p in vals[i:i + 8]) + ",\n")
            f.write("},\n")
    print("derived from %d symbols" % symbols)


if __name__ == "__main__":
    main()
