#!/usr/bin/env python3
"""Writes the handmade seed files of the stored-message fuzzer into tests/data/msg_corpus/.

Each seed is a small *.MSG file (or a piece of one): a netmail with INTL, FMPT and TOPT
lines, an echomail with its AREA line, fields with bytes after their NUL as some tossers
leave them, fields without a NUL, a bare header, a cut header and a text with bytes after
its NUL."""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "data" / "msg_corpus"


def field(text, width, filler=b"\0"):
    text = text[:width]
    if len(text) == width:
        return text
    return text + b"\0" + (filler * width)[: width - len(text) - 1]


def stored(text, frm=b"Ivan Petrov", to=b"Vasily Pupkin", subj=b"Hello",
           date=b"13 Dec 26  09:05:07", filler=b"\0", attr=0x0101):
    h = field(frm, 36, filler) + field(to, 36, filler) + field(subj, 72, filler)
    h += field(date, 20, filler)
    h += struct.pack("<HHHHHHHHHHHHH", 0, 200, 100, 0, 5020, 5021,
                     0x5B8D, 0x4821, 0, 0, 0, attr, 0)
    assert len(h) == 190
    return h + text


SEEDS = {
    "netmail.msg": stored(b"\x01INTL 2:5021/200 2:5020/100\r\x01FMPT 3\r\x01TOPT 4\r"
                          b"\x01MSGID: 2:5020/100.3 1234abcd\rHi there\r--- \r\0"),
    "echomail.msg": stored(b"AREA:R50.SYSOP\r\x01MSGID: 2:5020/100 1\rText\r--- \r"
                           b" * Origin: here (2:5020/100)\rSEEN-BY: 5020/100\r"
                           b"\x01PATH: 5020/100\r\0"),
    "garbage_after_nul.msg": stored(b"Body\r\0", filler=b"\xa5\x5a"),
    "full_fields.msg": stored(b"X\r\0", frm=b"F" * 36, to=b"T" * 36, subj=b"S" * 72,
                              date=b"9" * 20),
    "header_only.msg": stored(b""),
    "cut_header.msg": stored(b"")[:120],
    "text_then_junk.msg": stored(b"Text\r\0junk\0more"),
    "no_text_nul.msg": stored(b"AREA:TEST"),
    "crlf.msg": stored(b"AREA:TEST\r\nLine\r\n\0"),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
