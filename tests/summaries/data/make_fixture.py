#!/usr/bin/env python3
"""Writes the summary tests' log and routes, byte by byte from the record layouts.

Run once from this folder; the outputs are committed. README.md lists what they hold.
"""
import struct

def performance(day, month, year, route, h, m, s, status=0):
    notes = b"".ljust(100, b"\0")
    return struct.pack("<BBBBHHBBBB100sBBBBH", status, 0, day, month, year, route, h, m, s, 0,
                       notes, 2, 0, 0, 0, 0)

def route(name, distance, description, status=0):
    return struct.pack("<B15sf1s100sBH", status, name.ljust(15, b"\0"), distance, b"A",
                       description.ljust(100, b"\0"), 0, 0)

routes = [
    route(b"Hill", 5.2, b"Up the hill and back"),
    route(b"Bay", 10.0, b"Round the bay"),
    route(b"bay", 3.0, b"Little bay"),
    route(b"Gone", 4.0, b"Deleted", status=1),
    route(b"Zed", 2.5, b"Never timed"),
    route("Öresund".encode("utf-8"), 7.5, b"Over the bridge"),
]

log = [
    performance(7, 3, 1998, 0, 0, 30, 0),
    performance(8, 3, 1998, 0, 0, 25, 0),
    performance(28, 3, 1998, 0, 0, 0, 0),
    performance(29, 5, 1998, 1, 0, 50, 0),
    performance(31, 5, 1998, 2, 0, 15, 0),
    performance(16, 3, 1998, 3, 0, 40, 0),
    performance(12, 6, 1998, 0, 0, 33, 0, status=1),
    performance(3, 1, 1997, 1, 0, 20, 0),
    performance(10, 1, 1997, 1, 0, 20, 1),
    performance(20, 1, 1997, 1, 0, 20, 1),
    performance(5, 11, 1997, 4, 0, 0, 0),
    performance(1, 5, 1997, 9, 0, 30, 0),
    performance(24, 12, 1996, 0, 1, 2, 3),
    performance(14, 2, 1999, 5, 0, 45, 0),
]

with open("routes.dat", "wb") as f:
    f.write(b"".join(routes))
with open("summaries.log", "wb") as f:
    f.write(b"".join(log))
