// The texts a failed load or save shows: every code the packet library and the
// file's stream can give has its own; "Unknown error ocurred!" is left for codes
// that name nothing.
#include "session/packet_errors.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(PacketErrors, BoxTextsForEveryCode) {
  const struct {
    int code;
    const char* packet;
    const char* message;
  } cases[] = {
      {-1,
       "\x03"
       "File Access denied\r\x03X.PKT",
       "\x03Unknown error ocurred!\r\x03X.PKT"},
      {-2,
       "\x03"
       "Error opening file\r\x03X.PKT",
       "\x03Unknown error ocurred!\r\x03X.PKT"},
      {-3, "\x03Read beyond end of stream\r\x03X.PKT", "\x03Unknown error ocurred!\r\x03X.PKT"},
      {1, "\x03Not enough memory\r\x03X.PKT", "\x03Not enough memory\r\x03X.PKT"},
      {2, "\x03Unknown packet type\r\x03X.PKT", "\x03Unknown message type\r\x03X.PKT"},
      {3, "\x03Packet header damaged!\r\x03Or this is not a packet.\r\x03X.PKT",
       "\x03Message header damaged\r\x03X.PKT"},
      {4,
       "\x03"
       "End of packet lost\r\x03X.PKT",
       "\x03Unknown error ocurred!\r\x03X.PKT"},
      {5,
       "\x03"
       "Can't read packet header\r\x03X.PKT",
       "\x03Unknown error ocurred!\r\x03X.PKT"},
      // A header that cannot be written: worded as the other save and read texts.
      {6,
       "\x03"
       "Can't save packet header\r\x03X.PKT",
       "\x03"
       "Can't read message header\r\x03X.PKT"},
      {7, "\x03Unknown error ocurred!\r\x03X.PKT",
       "\x03"
       "Can't save message\r\x03X.PKT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(PacketErrorText(c.code, "/home/fido/in/X.PKT"), c.packet);
    EXPECT_EQ(MessageErrorText(c.code, "C:\\FIDO\\X.PKT"), c.message);
  }
  EXPECT_EQ(PacketErrorText(5, ""),
            "\x03"
            "Can't read packet header\r\x03");
}

TEST(PacketErrors, CodesThatNameNothing) {
  for (int code : {-4, 0, 8, 100}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(PacketErrorLines(code), std::vector<std::string>{"Unknown error ocurred!"});
    EXPECT_EQ(MessageErrorLines(code), std::vector<std::string>{"Unknown error ocurred!"});
  }
}

}  // namespace
}  // namespace editor
