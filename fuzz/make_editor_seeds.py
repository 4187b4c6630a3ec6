#!/usr/bin/env python3
"""Writes the handmade seed files of the template, settings, MOSSGATE command-line and
edit-model fuzzers into tests/data/{template,settings,mossgate_args,edit_model}_corpus/.

The fuzzers split their input at NUL bytes (template: the template, then the macro
values; MOSSGATE: the arguments); the settings fuzzer's first byte chooses the file
(0 QUAVERN.INI, 1 *.PAL, 2 PRODCODE.DAT); the edit-model fuzzer's first byte sets the
buffer's size and each later byte is an edit with its arguments after it."""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data"


def write(corpus, name, data):
    out = DATA / corpus
    out.mkdir(parents=True, exist_ok=True)
    (out / name).write_bytes(data)


VALUES = [b"John Smith", b"All", b"2:5020/100.5", b"2:5020/200", b"Weekly notes",
          b"Sysop Jones", b"2:5020/99@fidonet", b"Pvt Crash", b"13 Dec 26  14:10:00"]


def template(text, values=VALUES):
    return text + b"\0" + b"\0".join(values)


write("template_corpus", "plain.tpl", template(
    b"; QUAVERN template\r\n@SAVE From : @FNAME          @OADDR\r\nHello @TNAME!\r\n\r\n"
    b"@POSITION\r\n@save Subj : @SUBJ\r\nBest regards, @NAME\r\n"))
write("template_corpus", "every_macro.tpl", template(
    b"@FNAME @TNAME @OADDR @DADDR @SUBJ @NAME @ADDR @FLAGS @DATETIME\r\n"
    b"@SAVE@FNAME @TNAME @OADDR @DADDR @SUBJ @NAME @ADDR @FLAGS @DATETIME\r\n"))
write("template_corpus", "position_after_flags.tpl",
      template(b"Hi\r\n@FLAGS@POSITION\r\nBye\r\n", VALUES[:7] + [b"", b""]))
write("template_corpus", "macro_in_value.tpl",
      template(b"@SUBJ@SUBJ @NAME\r\n@SAVE@SUBJ@FNAME    |\r\n",
               [b"@SUBJ", b"@TNAME", b"", b"", b"@SUBJ @FNAME", b"@NAME", b"", b"", b""]))
write("template_corpus", "long_lines.tpl",
      template(b"@SAVE" + b"@FNAME " * 60 + b"\r\n" + b"x" * 300 + b"@POSITION\n\x1a tail"))
write("template_corpus", "blank_values.tpl",
      template(b"@SAVE@TNAME|\r\n   ; comment\r\n @SAVE indented\r\n", [b"  \0 "] * 9))

INI_SIGNATURE = b"QUAVERN Configuration File"


def short(text, capacity):
    return bytes([len(text)]) + text + b"\0" * (capacity - len(text))


record = (short(b"Sysop Jones", 36) + struct.pack("<HHHH", 2, 5020, 99, 1) + short(b"fidonet", 8)
          + struct.pack("<I", 0x1F) + short(b"LPT1", 80) + short(b"My station", 80)
          + short(b"it iz good", 80) + bytes(range(16)))
assert len(record) == 317
ini = INI_SIGNATURE + bytes((i * 7) & 0xFF for i in range(132)) + record
assert len(ini) == 475
write("settings_corpus", "quavern.ini", b"\0" + ini)
write("settings_corpus", "quavern_lengths_too_long.ini",
      b"\0" + INI_SIGNATURE + bytes(132) + b"\xff" * 317)
write("settings_corpus", "quavern_short.ini", b"\0" + ini[:300])
write("settings_corpus", "full.pal", b"\1" + bytes((0x1F + i) & 0xFF for i in range(132)))
write("settings_corpus", "short.pal", b"\1" + b"\x70\x07\x0F")

PRODCODE_SIGNATURE = b"QUAVERN FtsProductCode DataBase"


def product(hi, lo, name):
    return bytes([hi, lo, len(name)]) + name


write("settings_corpus", "prodcode.dat", b"\2" + PRODCODE_SIGNATURE + product(0, 0x21, b"FastEcho")
      + product(0, 0xFE, b"MOSSGATE") + product(0x10, 0x01, b"A name longer than thirty chars")
      + b"\0\0\0")
write("settings_corpus", "prodcode_cut.dat",
      b"\2" + PRODCODE_SIGNATURE + product(0, 1, b"One") + bytes([0, 2, 40]) + b"short")

ARGS = [b"*.txt", b"-o", b"2:5020/100.5", b"-d", b"2:5020/200", b"-f", b"John_Smith", b"-s",
        b"Weekly_notes", b"-a", b"NET_CHAT", b"-z", b"My_station", b"-n", b"OUT.PKT"]
write("mossgate_args_corpus", "full.args", b"\0".join(ARGS))
write("mossgate_args_corpus", "help.args", b"-?")
write("mossgate_args_corpus", "shell_list.args",
      b"\0".join([b"a.txt", b"b.txt", b"/etc", b"-o2:5020/1", b"/d", b"2:5020/2"]))
write("mossgate_args_corpus", "odd_addresses.args",
      b"\0".join([b"x", b"-o", b"5020/1", b"-d", b"2:5020/2 junk", b"-tJohn_Smith", b"-f"]))
write("mossgate_args_corpus", "control_bytes.args",
      b"\0".join([b"\x1b]0;T\a*.txt", b"-\x07", b"-o", b"2:5020\r", b"-n", b"\x9b2J.pkt"]))
write("mossgate_args_corpus", "quotes.args", b"\0".join([b'""*.txt', b'-z', b'"Hello! World"']))


def edits(size, *ops):
    return bytes([size]) + b"".join(ops)


def insert(text, select=0, undo=1):
    return bytes([0, len(text)]) + text + bytes([select, undo])


write("edit_model_corpus", "typing.edits", edits(
    64, insert(b"Hello\r\nworld\r"), b"\x01a\x01b\x02", b"\x05\x05", b"\x0c",
    b"\x0d\x00\x03\x01", b"\x06\x07\x08", b"\x0c"))
write("edit_model_corpus", "full_buffer.edits", edits(
    0, insert(b"12345678"), insert(b"9"), b"\x02", b"\x11", b"\x03", b"\x0c"))
write("edit_model_corpus", "lines.edits", edits(
    200, insert(b"one\r\ntwo\rthree\nfour\r\n"), b"\x0e\x00\x02\x00\x0b", b"\x09",
    b"\x0d\x00\x05\x00", b"\x0a", b"\x0b", b"\x10\x02\x13\x01\x02", b"\x0f\x01X\x0c"))
write("edit_model_corpus", "ranges.edits", edits(
    100, insert(b"abc\r\ndef\r\n"), b"\x04\x00\x03\x00\x05\x01", b"\x04\x00\x00\x00\x09\x00",
    b"\x12\x0c"))
