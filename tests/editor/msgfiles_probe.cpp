// QUAVERN's *.MSG export and import on the command line, for the tests with
// a real tosser (crashmail): the same routines the two commands use.
//   msgfiles_probe export PACKET INDEX FILE   writes message INDEX of PACKET to FILE
//   msgfiles_probe show-pkt PACKET            prints every message of PACKET
//   msgfiles_probe show-msg FILE...           imports each FILE and prints it
// A message prints as lines "field=value" (control characters as ^A, CR as
// \r, LF as \n), ended by a line "--". Exit 1 on any failure.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "exchange/msg_files.h"
#include "packet/error_codes.h"
#include "packet/file_stream.h"
#include "packet/ftn.h"
#include "packet/packet.h"

namespace {

std::string Shown(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (static_cast<unsigned char>(c) < 32)
      out += std::string("^") + static_cast<char>(c + 64);
    else
      out += c;
  }
  return out;
}

void Print(const packet::TPktMsg& m) {
  char attr[8];
  std::snprintf(attr, sizeof attr, "0x%04X", m.attribute());
  std::cout << "from=" << Shown(m.fromName()) << "\n"
            << "to=" << Shown(m.toName()) << "\n"
            << "subject=" << Shown(m.subject()) << "\n"
            << "date=" << Shown(m.dateText()) << "\n"
            << "orig=" << packet::FormatFtnAddr(m.orig()) << "\n"
            << "dest=" << packet::FormatFtnAddr(m.dest()) << "\n"
            << "attr=" << attr << "\n"
            << "area=" << Shown(m.areaName()) << "\n"
            << "head=" << Shown(m.head()) << "\n"
            << "body=" << Shown(m.body()) << "\n"
            << "tail=" << Shown(m.tail()) << "\n"
            << "--\n";
}

std::unique_ptr<packet::TPacket> LoadPacket(const std::string& name) {
  packet::FileStream s(name, packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  if (s.status() != packet::stOk) return nullptr;
  auto load = packet::TPacket::Load(s);
  if (load.hdrError != packet::hdrOk || load.msgError != packet::msgOk) return nullptr;
  return std::move(load.packet);
}

int Usage() {
  std::cerr
      << "usage: msgfiles_probe export PACKET INDEX FILE | show-pkt PACKET | show-msg FILE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string what = argv[1];
  if (what == "export" && argc == 5) {
    auto pkt = LoadPacket(argv[2]);
    const std::size_t index = std::stoul(argv[3]);
    if (!pkt || index >= pkt->Messages.size()) {
      std::cerr << "cannot read message " << index << " of " << argv[2] << "\n";
      return 1;
    }
    std::string why;
    if (!editor::ExportMsgFile(*pkt->Messages[index], argv[4], packet::PackedNow(), &why)) {
      std::cerr << editor::kExportErrorText << ": " << why << "\n";
      return 1;
    }
    return 0;
  }
  if (what == "show-pkt" && argc == 3) {
    auto pkt = LoadPacket(argv[2]);
    if (!pkt) {
      std::cerr << "cannot read " << argv[2] << "\n";
      return 1;
    }
    for (const auto& m : pkt->Messages) Print(*m);
    return 0;
  }
  if (what == "show-msg") {
    for (int i = 2; i < argc; ++i) {
      std::unique_ptr<packet::TPktMsg> m;
      const int status = editor::ImportMsgFile(argv[i], m);
      if (status != packet::stOk) {
        std::cerr << argv[i] << ": " << editor::ImportErrorText(status) << "\n";
        return 1;
      }
      Print(*m);
    }
    return 0;
  }
  return Usage();
}
