// Times the message editor headless. First Edit message as the application
// carries it out (the header dialog, taken with Enter, the header box and the
// editor window drawn) on a 60 KB and a 16 MB message of the same kind of
// text in turn: time per byte of each and their ratio. Then, on a message of
// the size given: building TMsgEditWindow with its buffer, putting the
// message's text into it (EditorTextOf and LoadText), and showing it on the
// desktop; F2 (Save, with Store message), and the view moving to the end of
// the text and back. Prints figures; not run by the tests.
//
//   msg_editor_bench [kilobytes] [runs] [pairs]     (60 KB, 100 runs, 7 pairs)
//
// Each figure is the median and the slowest of the runs.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "commands.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "messages/edit_message.h"
#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "session/msg_store.h"
#include "session/packet_session.h"
#include "shell/editor_app.h"
#include "windows/desktop_windows.h"

namespace {

packet::MsgFields Fields() {
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5020;
  f.destNode = 2;
  f.date = "13 Dec 26  15:00:00";
  f.fromName = "Bench";
  f.toName = "All";
  f.subject = "A large message";
  return f;
}

// Edit message in QUAVERN on a 60 KB and a 16 MB message, each opened and closed in turn.
void OpenInApplication(int pairs) {
  const bench::TempDir dir("msg_editor_bench");
  if (dir.path().empty()) std::exit(1);

  kit::HeadlessBackend backend(80, 25);
  // A switch it ignores: no packet, no About box.
  editor::TEditorApp program(backend, {"-b"}, dir.path() + "/");
  program.console = nullptr;
  if (!program.Init()) std::exit(1);
  editor::PacketSession& session = program.session();
  session.adopt(packet::TPacket::FromHeader(packet::TPktHeader{}));
  std::size_t bytes[2] = {};
  const std::size_t sizes[2] = {60 * 1024, 16 * 1024 * 1024};
  for (int i = 0; i < 2; ++i) {
    auto msg = packet::BuildMsg(Fields(), bench::MessageText(sizes[i]));
    if (!msg) std::exit(1);
    bytes[i] = msg->head().size() + msg->body().size() + msg->tail().size();
    session.packet()->Messages.push_back(std::move(msg));
  }
  program.settings().config.options &= ~editor::cfShowKludges;
  auto open = [&](int index) {
    session.currentMsg = index;
    program.PutEvent(kit::TEvent::command(editor::cmEditMsg));
    backend.pushKey(kit::kbEnter);  // the header dialog's OK
    program.RunPending();
    const auto* w = dynamic_cast<const editor::TMsgEditWindow*>(kit::deskTop->current);
    if (!w || w->editor->BufLen() < bytes[index] / 2) {
      std::printf("the editor did not open on message %d\n", index + 1);
      std::exit(1);
    }
  };
  auto close = [&] {
    editor::CloseDesktopWindows(program.scene());
    program.RunPending();
  };
  for (int wrap = 0; wrap < 2; ++wrap) {
    if (wrap)
      program.settings().config.options |= editor::cfCrByWords;
    else
      program.settings().config.options &= ~editor::cfCrByWords;
    const std::string label =
        std::string("Edit message 60 KB / 16 MB, first screen drawn") + (wrap ? ", word wrap" : "");
    bench::PrintPerByte(label.c_str(), bench::PerByte(
                                           pairs, bytes[0],
                                           [&] {
                                             open(0);
                                             close();
                                           },
                                           bytes[1],
                                           [&] {
                                             open(1);
                                             close();
                                           }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every large buffer comes fresh from the system and goes back to it, as on the first
  // opening in a fresh QUAVERN (the allocator would otherwise keep them for the next run).
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  const std::size_t kb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  const int pairs = std::max(argc > 3 ? std::atoi(argv[3]) : 7, 1);
  OpenInApplication(pairs);

  auto msg = packet::BuildMsg(Fields(), bench::MessageText(kb * 1024));
  if (!msg) return 1;
  std::printf("message: %zu bytes (head %d, body %d, tail %d), %d runs\n",
              static_cast<std::size_t>(msg->HeadLen() + msg->BodyLen() + msg->TailLen()),
              msg->HeadLen(), msg->BodyLen(), msg->TailLen(), runs);

  kit::HeadlessBackend backend(80, 25);
  kit::TApplication program(backend);
  program.Init();
  program.RedrawAll();
  editor::PacketSession session;
  editor::SceneFlags scene;
  session.adopt(packet::TPacket::FromHeader(packet::TPktHeader{}));
  session.packet()->Messages.push_back(std::move(msg));
  const packet::TPktMsg& m = *session.message(0);
  // What the editor window stores: the message's header record, its text
  // as shown with or without kludges.
  auto draft = [&](bool shown) {
    editor::MessageEdit d;
    d.header = editor::FillMsgHeaderData(m);
    d.attribute = m.attribute();
    d.kludgesShown = shown;
    return d;
  };

  std::size_t sink = 0;
  for (bool shown : {false, true}) {
    for (bool wrap : {false, true}) {
      const std::string label = std::string("open the editor, kludges ") +
                                (shown ? "shown" : "hidden") + (wrap ? ", word wrap" : "");
      bench::Print(label.c_str(), bench::Time(runs, [&] {
                     const std::string text = editor::EditorTextOf(m, shown, wrap);
                     auto* w =
                         new editor::TMsgEditWindow(kit::TRect(-1, 6, 80, 24), "", 0,
                                                    std::max(text.size(), m.body().size()) + 20479,
                                                    session, scene, draft(shown), 0);
                     w->LoadText(text);
                     kit::deskTop->Insert(w);  // drawn here
                     program.FlushScreen();
                     sink += w->editor->BufLen();
                     kit::Destroy(w);
                   }));
    }
  }
  {
    const std::string text = editor::EditorTextOf(m, true, true);
    auto* w = new editor::TMsgEditWindow(kit::TRect(-1, 6, 80, 24), "", 0, text.size() + 20479,
                                         session, scene, draft(true), 0);
    w->LoadText(text);
    kit::deskTop->Insert(w);
    bench::Print("F2 (Save and Store message)", bench::Time(runs, [&] {
                   kit::TEvent e = kit::TEvent::key(kit::kbF2);
                   w->HandleEvent(e);
                   sink += session.message(0)->body().size();
                 }));
    bench::Print("to the end of the text and back, drawn", bench::Time(runs, [&] {
                   kit::TEvent e = kit::TEvent::key(kit::kbCtrlPgDn);
                   w->HandleEvent(e);
                   program.FlushScreen();
                   e = kit::TEvent::key(kit::kbCtrlPgUp);
                   w->HandleEvent(e);
                   program.FlushScreen();
                   sink += w->editor->model().cursor();
                 }));
    kit::Destroy(w);
  }
  std::printf("(checksum %zu; F2 stored the message: %s)\n", sink,
              session.msgsModified ? "yes" : "no");
  session.close();
  program.Done();
  return 0;
}
