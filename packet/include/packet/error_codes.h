// The header and message error codes. The readers and writers answer them in their
// results (HeaderRead, MessageRead, PacketWrite, PacketLoad); the caller turns them into
// what the user is told.
#pragma once

namespace packet {

// Header error codes.
inline constexpr int hdrOk = 0;
inline constexpr int hdrNoMemory = 1;     // no memory for the packet's bytes
inline constexpr int hdrBadType = 2;      // the word at offset 18 is not 2
inline constexpr int hdrTooShort = 3;     // the file is shorter than 58 bytes
inline constexpr int hdrNoSource = 4;     // a header copy without a source header
inline constexpr int hdrReadFailed = 5;   // reading the 58 bytes failed
inline constexpr int hdrWriteFailed = 6;  // writing the header failed

// Message error codes.
inline constexpr int msgOk = 0;
inline constexpr int msgNoMemory = 1;     // no memory for the message text
inline constexpr int msgBadType = 2;      // type word not 2 and no realignment fits
inline constexpr int msgDamaged = 3;      // empty file, record cut short, text runs to the end
inline constexpr int msgReadFailed = 6;   // a read failed
inline constexpr int msgWriteFailed = 7;  // a write failed

}  // namespace packet
