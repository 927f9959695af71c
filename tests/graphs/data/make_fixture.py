#!/usr/bin/env python3
"""Writes graphs.log and routes.dat for the graph tests (see README.md); run once from this folder."""
import struct

def performance(day, month, year, route, h, m, s, weight, heart, status=0):
    record = struct.pack("<BBBBHHBBBB100sBBBBH", status, 0, day, month, year, route, h, m, s, 0,
                         b"".ljust(100, b"\0"), 2, 0, weight, heart, 0)
    assert len(record) == 118
    return record

def route(name, distance):
    record = struct.pack("<B15sf1s100sBH", 0, name.ljust(15, b"\0"), distance, b"A",
                         b"".ljust(100, b"\0"), 0, 0)
    assert len(record) == 124
    return record

records = [
    performance(5, 3, 1998, 0, 0, 45, 10, 72, 150),
    performance(10, 1, 1997, 1, 0, 52, 0, 0, 72),
    performance(7, 4, 1998, 0, 0, 0, 0, 71, 0),
    performance(12, 3, 1998, 0, 0, 40, 0, 70, 140, status=1),
    performance(1, 2, 1998, 0, 0, 47, 0, 73, 148),
    performance(5, 3, 1998, 0, 1, 2, 3, 72, 155),
    performance(31, 12, 1999, 1, 10, 0, 0, 255, 255),
    performance(20, 3, 1998, 0, 0, 44, 0, 74, 0, status=2),
]
with open("graphs.log", "wb") as f:
    f.write(b"".join(records))
with open("routes.dat", "wb") as f:
    f.write(route(b"Hill", 5.0) + route(b"Lake", 10.0))
