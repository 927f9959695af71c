#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_load from the data fixtures (run it here once; the outputs are
committed). Each seed is two little-endian bytes with the length of the log part, the log, and
the routes file."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, '..', 'data', 'fixtures')


def read(name):
    with open(os.path.join(fixtures, name), 'rb') as f:
        return f.read()


def seed(name, log, routes):
    with open(os.path.join(here, 'corpus', name), 'wb') as f:
        f.write(struct.pack('<H', len(log)) + log + routes)


os.makedirs(os.path.join(here, 'corpus'), exist_ok=True)
log = read('log-with-tail.log')
routes = read('routes-deleted.dat')
# A note and a name written by an older 8-bit program: not UTF-8.
legacy = bytearray(read('performance.rec'))
legacy[12:12 + 6] = b'Caf\xe9 \x80'
legacy_route = bytearray(read('route.rec'))
legacy_route[1:1 + 5] = b'S\xf6der'
seed('log-and-routes', log, routes)
seed('full-width-texts', read('performance-fullnote.rec'), read('route-fullname.rec'))
seed('legacy-text', bytes(legacy), bytes(legacy_route) + routes)
seed('log-only', log, b'')
seed('routes-only', b'', routes)
seed('cut-records', log[:200], routes[:130])
