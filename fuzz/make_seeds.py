#!/usr/bin/env python3
"""Writes the handmade seed packets of the packet-load fuzzer into tests/data/corpus/.

Each seed is a small packet (or a piece of one) that leads loading down one of its
paths: cut headers, the three header variants, a bad message type, a shifted record
that loading realigns, texts without their NUL or without the terminator after them.
Run from anywhere; the sample packets are copied in beside them."""
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "data" / "corpus"


def header2p(orig=(2, 5020, 100, 5), dest=(2, 5020, 200, 0), password=b"PASS"):
    oz, on, onode, opt = orig
    dz, dn, dnode, dpt = dest
    h = struct.pack("<HHHHHHHHHHHHBB8sHHHHBBHHHHH4s",
                    onode, dnode, 2026, 12, 13, 9, 1, 7, 2400, 2, on, dn,
                    0xFE, 1, password.ljust(8, b"\0"), oz, dz, 0, 0x0100, 0, 14,
                    0x0001, oz, dz, opt, dpt, b"\0\0\0\0")
    assert len(h) == 58
    return h


def header22():
    h = struct.pack("<HHHH8sHHHHBB8sHH8s8s4s",
                    100, 200, 5, 0, b"\0" * 8, 2, 2, 5020, 5020, 0x1A, 3,
                    b"SECRET", 2, 2, b"fidonet", b"fidonet", b"\0\0\0\0")
    assert len(h) == 58
    return h


def header2_classic():
    h = struct.pack("<HHHHHHHHHHHHBB8s", 100, 200, 2026, 11, 30, 23, 59, 59, 9600, 2,
                    5020, 5020, 0, 0, b"")
    return h + b"\0" * (58 - len(h))


def message(text, area=None, to=b"Vasily Pupkin", frm=b"Ivan Petrov", subj=b"Hello",
            kind=2):
    rec = struct.pack("<HHHHHHH", kind, 100, 200, 5020, 5020, 0x0101, 0)
    rec += b"13 Dec 26  09:01:07".ljust(20, b"\0")
    rec += to + b"\0" + frm + b"\0" + subj + b"\0"
    if area:
        rec += b"AREA:" + area + b"\r"
    return rec + text + b"\0"


NET = (b"\x01INTL 2:5020/200 2:5020/100\r\x01FMPT 5\r\x01TOPT 3\r"
       b"\x01MSGID: 2:5020/100.5 1a2b3c4d\r\x01FLAGS DIR IMM\r"
       b"Hello!\r\rBye.\r--- tosser\r\x01Via 2:5020/100 @20261213\r")
ECHO = (b"\x01MSGID: 2:5020/100 deadbeef\rTalk in the echo.\r--- \r"
        b" * Origin: somewhere (2:5020/100)\rSEEN-BY: 5020/100 200\r\x01PATH: 5020/100\r")
END = b"\0\0"


def seeds():
    h = header2p()
    two = message(NET) + message(ECHO, area=b"NET.CHAT")
    yield "empty", b""
    yield "header_20_bytes", h[:20]
    yield "header_57_bytes", h[:57]
    yield "header_type_1", h[:18] + b"\1\0" + h[20:] + END
    yield "header_only", h
    yield "header_and_end", h + END
    yield "header_t2_classic", header2_classic() + message(NET) + END
    yield "header_t22", header22() + message(ECHO, area=b"R50.SYSOP") + END
    yield "netmail_and_echo", h + two + END
    yield "third_type_7", h + two + message(b"third", kind=7) + END
    yield "type_0_ends", h + message(b"one\r") + END + message(b"after end\r") + END
    # A record that lost one byte of its type word: loading realigns it.
    yield "realign_lost_byte", h + message(b"first\r") + message(b"second\r")[1:] + END
    yield "text_without_nul", h + message(b"no end")[:-1]
    yield "no_terminator", h + message(b"last\r")
    yield "record_cut_short", h + message(b"x")[:30]
    yield "name_40_no_nul", h + message(b"t\r", to=b"N" * 40, frm=b"", subj=b"") + END
    yield "area_crlf", h + message(b"body\r\n", area=b"AREA.CRLF\r") + END
    yield "area_no_cr", h + message(b"", area=None)[:-1] + b"AREA:JUST.AREA\0" + END
    yield "big_text", h + message(b"line of text\r" * 1000) + END


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in seeds():
        (OUT / (name + ".pkt")).write_bytes(data)
    for sample in sorted((ROOT / "samples").glob("*.pkt")):
        shutil.copyfile(sample, OUT / ("sample_" + sample.name))


if __name__ == "__main__":
    main()
