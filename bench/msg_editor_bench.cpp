// Times opening the message editor's window on a large message, headless:
// building TMsgEditWindow with its buffer, putting the message's text into
// it (EditorTextOf and LoadText), and showing it on the desktop; then F2
// (Save, with Store message), and the view moving to the end of the text
// and back. Prints figures; not run by the tests.
//
//   msg_editor_bench [kilobytes] [runs]     (60 KB, 100 runs)
//
// Each figure is the median and the slowest of the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

int main(int argc, char** argv) {
  const std::size_t kb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5020;
  f.destNode = 2;
  f.date = "13 Dec 26  15:00:00";
  f.fromName = "Bench";
  f.toName = "All";
  f.subject = "A large message";
  auto msg = packet::BuildMsg(f, bench::MessageText(kb * 1024));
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
