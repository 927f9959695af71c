#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_activity (run it here once; the outputs are committed): FIT files
of a small writer of its own (a session, records with compressed timestamp headers, a big-endian
definition with developer fields), a FIT file of gpsbabel when it is installed, a GPX track and
the multi-lap TCX fixture of the activity tests."""
import os
import shutil
import struct
import subprocess
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, 'corpus-activity')
FIT_EPOCH = 631065600
START = 1773298800 - FIT_EPOCH  # 2026-03-12T07:00:00Z


def crc(data):
    value = 0
    for byte in data:
        value ^= byte
        for _ in range(8):
            value = (value >> 1) ^ 0xA001 if value & 1 else value >> 1
    return value


def definition(local, number, fields, big_endian=False, developer=()):
    order = '>' if big_endian else '<'
    header = 0x40 | (0x20 if developer else 0) | local
    out = bytes([header, 0, 1 if big_endian else 0]) + struct.pack(order + 'H', number) + bytes([len(fields)])
    for field, size, base in fields:
        out += bytes([field, size, base])
    if developer:
        out += bytes([len(developer)]) + b''.join(bytes([i, size, 0]) for i, size in enumerate(developer))
    return out


def values(fields, numbers, big_endian=False, developer=()):
    order = '>' if big_endian else '<'
    codes = {1: 'B', 2: 'H', 4: 'I'}
    out = b''.join(struct.pack(order + codes[size], number) for (_, size, _), number in zip(fields, numbers))
    return out + b''.join(b'\xab' * size for size in developer)


def fit(messages, long_header=True):
    header = bytes([14 if long_header else 12, 0x20]) + struct.pack('<HI', 2132, len(messages)) + b'.FIT'
    if long_header:
        header += struct.pack('<H', crc(header))
    body = header + messages
    return body + struct.pack('<H', crc(body))


def session_file():
    file_id = [(0, 1, 0x00), (1, 2, 0x84)]
    record = [(253, 4, 0x86), (0, 4, 0x85), (1, 4, 0x85), (5, 4, 0x86), (3, 1, 0x02)]
    session = [(253, 4, 0x86), (2, 4, 0x86), (7, 4, 0x86), (9, 4, 0x86), (16, 1, 0x02)]
    out = definition(0, 0, file_id) + bytes([0]) + values(file_id, [4, 1])
    out += definition(1, 20, record)
    lat, lon = 614454613, (-1193046) & 0xFFFFFFFF
    for i in range(8):
        out += bytes([1]) + values(record, [START + i, lat + i * 400, lon, i * 300, 140 + i])
    out += definition(2, 18, session) + bytes([2]) + values(session, [START + 8, START, 8000, 2400, 143])
    return fit(out)


def compressed_file():
    record = [(253, 4, 0x86), (5, 4, 0x86), (3, 1, 0x02)]
    short = [(5, 4, 0x86), (3, 1, 0x02)]
    out = definition(1, 20, record, True, (3, 1)) + bytes([1]) + values(record, [START, 0, 150], True, (3, 1))
    out += definition(2, 20, short, True, (2,))
    for i in range(1, 40):
        out += bytes([0x80 | (2 << 5) | ((START + i) & 0x1F)]) + values(short, [i * 280, 155], True, (2,))
    return fit(out, long_header=False)


def gpx():
    points = ''.join('<trkpt lat="%.5f" lon="-0.10000"><time>2026-03-12T07:%02d:00Z</time>'
                     '<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>%d</gpxtpx:hr>'
                     '</gpxtpx:TrackPointExtension></extensions></trkpt>\n' % (51.5 + i / 1000, i, 140 + i)
                     for i in range(10))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="seed" '
            'xmlns="http://www.topografix.com/GPX/1/1" '
            'xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">\n'
            '<trk><name>Seed</name><trkseg>\n' + points + '</trkseg></trk></gpx>\n').encode()


def write(name, data):
    with open(os.path.join(corpus, name), 'wb') as f:
        f.write(data)


os.makedirs(corpus, exist_ok=True)
write('session.fit', session_file())
write('compressed.fit', compressed_file())
write('track.gpx', gpx())
shutil.copy(os.path.join(here, '..', 'activities', 'data', 'multilap.tcx'), os.path.join(corpus, 'multilap.tcx'))
if shutil.which('gpsbabel'):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'track.gpx')
        with open(source, 'wb') as f:
            f.write(gpx())
        subprocess.run(['gpsbabel', '-i', 'gpx', '-f', source, '-o', 'garmin_fit', '-F', os.path.join(corpus, 'gpsbabel.fit')], check=True)
        subprocess.run(['gpsbabel', '-i', 'gpx', '-f', source, '-o', 'gtrnctr,course=0', '-F', os.path.join(corpus, 'gpsbabel.tcx')], check=True)
