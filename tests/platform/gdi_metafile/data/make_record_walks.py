#!/usr/bin/env python3
"""Writes record_walks.txt: for every WMF and EMF of the real-data corpus,
the header values and the record types in file order, as the corpus's own
independent parser (realdata/tools/metainfo.py) walks them.

Usage: make_record_walks.py REALDATA_DIR > record_walks.txt

Each line: path, kind, then kind-specific fields, then the record types,
tab-separated.
  wmf: path wmf placeable mtSizeWords mtNoObjects types...
  emf: path emf left top right bottom frameL frameT frameR frameB devX devY nBytes types...
Types are decimal. The walk is the tool's: it stops at EOF or at a record
size it cannot use, and is not bounded by the header's size fields.
"""
import glob
import os
import struct
import sys


def wmf_walk(d):
    off = 0
    placeable = struct.unpack('<I', d[:4])[0] == 0x9AC6CDD7
    if placeable:
        off = 22
    typ, hs, ver, size, nobj, maxrec, npar = struct.unpack('<HHHIHIH', d[off:off + 18])
    head = ['wmf', str(int(placeable)), str(size), str(nobj)]
    off += hs * 2
    types = []
    while off + 6 <= len(d):
        sz, fn = struct.unpack('<IH', d[off:off + 6])
        if sz < 3:
            break
        types.append(fn)
        if fn == 0:
            break
        off += sz * 2
    return head, types


def emf_walk(d):
    bounds = struct.unpack('<8i', d[8:40])
    nbytes = struct.unpack('<I', d[48:52])[0]
    dev = struct.unpack('<ii', d[72:80])
    head = ['emf'] + [str(v) for v in bounds] + [str(dev[0]), str(dev[1]), str(nbytes)]
    off = 0
    types = []
    while off + 8 <= len(d):
        rt, rs = struct.unpack('<II', d[off:off + 8])
        if rs < 8 or rs % 4:
            break
        types.append(rt)
        if rt == 14:
            break
        off += rs
    return head, types


def main():
    root = sys.argv[1]
    paths = sorted(glob.glob(os.path.join(root, 'wmf', '**', '*.wmf'), recursive=True) +
                   glob.glob(os.path.join(root, 'emf', '**', '*.emf'), recursive=True))
    for path in paths:
        d = open(path, 'rb').read()
        if len(d) < 44:
            continue
        rel = os.path.relpath(path, root)
        is_emf = struct.unpack('<I', d[:4])[0] == 1 and d[40:44] == b' EMF'
        head, types = emf_walk(d) if is_emf else wmf_walk(d)
        print('\t'.join([rel] + head + [' '.join(str(t) for t in types)]))


if __name__ == '__main__':
    main()
