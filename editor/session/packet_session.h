// PacketSession: the packet being edited. It holds the packet in memory with
// the file it came from, its marks and the current message, and carries out
// every operation on them that the shell and the windows ask for: load,
// save, save as, save the header, new, close, store and append a message,
// mark one deleted, import and export *.MSG files.
//
// The application owns one session; windows get it by reference and call it
// directly. Each operation answers what went wrong (a code, the file, the
// system's reason) and leaves nothing half done: an operation that fails
// leaves the session as it was. What the user is told is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "packet/charset.h"
#include "packet/file_stream.h"
#include "packet/packet.h"
#include "packet/save.h"
#include "session/header_data.h"
#include "session/msg_header_data.h"
#include "settings/settings.h"

namespace editor {

inline constexpr const char* kWriteProtectedText = "The file is write-protected";
inline constexpr const char* kPacketChangedText =
    "The packet file was changed by another program; reload it";

// What a load did. The packet is in the session when `loaded`; a load
// stopped by a damaged message keeps the messages before it.
struct LoadResult {
  std::string file;
  bool loaded = false;
  int openStatus = packet::stOk;  // the stream's status when the file did not open
  int hdrError = packet::hdrOk;   // the header could not be read (no packet)
  int msgError = packet::msgOk;   // reading stopped at a damaged message
  std::uint64_t damageAt = 0;     // where, from the file's start
  bool repaired = false;          // a record was mended: the packet counts as modified
};

// What a save did. Not saved: the reason is the failing step and the
// system's words, and the codes tell what writing the packet's bytes met.
struct SaveResult {
  bool saved = false;
  std::string file;
  std::string reason;
  int hdrError = packet::hdrOk;
  int msgError = packet::msgOk;
};

// Why a message was not stored.
enum class StoreError {
  None,
  NoMessage,  // no packet, or no message at that index
  NoMemory,
};

struct StoreResult {
  StoreError error = StoreError::None;
  std::size_t index = 0;  // where the message stands now
  bool stored() const { return error == StoreError::None; }
};

// A message as the editor hands it over: the header record, the attribute
// word, the text, and whether the text holds the message's control lines
// (they were shown when the editor was opened).
struct MessageEdit {
  TMsgHeaderData header;
  std::uint16_t attribute = 0;
  std::string text;
  bool kludgesShown = false;
  // The text was laid out by the word-wrap rule (EditorTextOf): the lines
  // the user left as shown get their own bytes back when it is stored.
  bool crByWords = false;
  // A reply's "^AREPLY: " line (with its CR), which the first save puts into
  // the head after the MSGID; empty for any other message.
  std::string replyLine;
  // The set the text is written in. A new message names it in a CHRS line when it holds
  // a byte above 127 (NameCharsetOfNewMsg); null names none.
  const packet::Charset* charset = nullptr;
};

// Stands in for the system's refusal of a read-write open (tests: root may
// write any file, so a write-protected packet cannot be made for it).
struct PacketOpenHooks {
  // True refuses the read-write open of `name` as for want of permission.
  std::function<bool(const std::string& name)> refuseWrite;
};

class PacketSession {
 public:
  PacketSession();
  ~PacketSession();
  PacketSession(const PacketSession&) = delete;
  PacketSession& operator=(const PacketSession&) = delete;

  // ---- the packet ---------------------------------------------------------
  packet::TPacket* packet() { return packet_.get(); }
  const packet::TPacket* packet() const { return packet_.get(); }
  bool hasPacket() const { return packet_ != nullptr; }
  bool hasMessages() const { return packet_ && !packet_->Messages.empty(); }
  std::size_t messageCount() const { return packet_ ? packet_->Messages.size() : 0; }
  // Message `index`, or nullptr when there is no such message.
  packet::TPktMsg* message(int index);
  const packet::TPktMsg* message(int index) const;
  const packet::TPktMsg* current() const { return message(currentMsg); }
  // The highest index the viewer may step to: count - 1 from two messages on.
  int lastMsgIndex() const;

  // The packet file's name as loaded or last saved under; empty for a new
  // packet that has not been saved.
  const std::string& fileName() const { return fileName_; }
  // The packet's file is open under `name` (its header can be written in
  // place).
  bool holdsFile(const std::string& name) const;
  // The file was opened read-only: the user may read it but not write it.
  // Saving over it is refused; Save As writes elsewhere.
  bool readOnly() const { return readOnly_; }
  // The packet's file as it was opened, once the bytes read from it were
  // found changed under the packet (another program wrote or cut it while
  // QUAVERN could not answer): the packet is not safe to save over that file
  // any more. Empty while nothing changed; a load or close clears it.
  const std::string& changedFile() const { return changedFile_; }
  // Asks the packet whether the bytes it was read from changed
  // (packet::TPacket::SourceChanged; one system call while the lease
  // holds, so it may be asked at every idle moment). True only the first
  // time it finds so, when changedFile() takes the file's name.
  bool watchSource();

  // Index of the current message (0-based): the one the list focuses and
  // the message windows work on.
  int currentMsg = 0;
  // Unsaved changes of the messages and of the header.
  bool msgsModified = false;
  bool headerModified = false;
  // The header pane's record; Save header writes its values.
  TPktHeaderData headerData;

  // ---- the packet and its file --------------------------------------------
  // Drops the current packet, then opens `name` read-write and reads it. A
  // regular file whose read-write open is refused for want of permission (a
  // write-protected packet, another user's inbound) is opened read-only and
  // read all the same. A repaired packet counts as modified. The name stays
  // as the packet's file name whatever happens. `opened` (when given) is
  // called once the file is open, before it is read (the shell shows its
  // "Status" window then).
  LoadResult load(const std::string& name, const std::function<void()>& opened = {});
  // Writes the packet into its file (see saveAs).
  SaveResult save() { return saveAs(fileName_); }
  // Writes the packet into `name` through a file beside it that replaces
  // the old one only when complete; on success `name` is the packet's file,
  // open read-write. A failure leaves the packet, its file and its name as
  // they were. The modified marks are the caller's. A packet whose file
  // changed under it (changedFile) is never written over that file, nor
  // anywhere while a message to be written still has text in the changed
  // bytes; the reason is then kPacketChangedText.
  SaveResult saveAs(const std::string& name);
  // Save header: the record's addresses, password and date go into the
  // header, and the header's 58 bytes are written over the start of the
  // packet's file, the rest left untouched. A packet that has no file open
  // under `name` yet is written whole there (a new packet, or a name from
  // Save As). On success the header counts as saved (and the messages too
  // when the whole packet was written); a failure changes nothing.
  SaveResult saveHeader(const TPktHeaderData& data, const std::string& name);
  // Stores what differs between the record and the header (ApplyHeaderData)
  // and sets headerModified when anything did; the record then shows the
  // header's values again. A record never filled from a header changes
  // nothing.
  void applyHeaderData(const TPktHeaderData& data);
  // Replaces the packet by an empty one with a header from our own address
  // (NewOwnHeader); it has no file until Save As.
  void newPacket(const packet::TFtnAddr& own);
  // Closes the file and drops the packet: no packet, no name, no unsaved
  // messages, message 0 current. headerModified stays as it is.
  void close();

  // ---- messages -----------------------------------------------------------
  // Flips the deleted mark of message `index`; msgsModified is set.
  bool toggleDeleted(int index);
  // Store message: message `index` is replaced by one built from the edit
  // (StoreEditedMsg); msgsModified is set. A refusal changes nothing.
  StoreResult storeMessage(int index, const MessageEdit& edit);
  // Append message: a new message built from the edit (BuildAppendedMsg),
  // dated now, with a new serial number, goes to the end and becomes the
  // current one; msgsModified is set. A refusal changes nothing.
  StoreResult appendMessage(const MessageEdit& edit);
  // Reads the stored message at `path` into a new last message, which
  // becomes current; msgsModified is set. Answers the stream status
  // (ImportMsgFile); anything but 0 changes nothing.
  int importMessage(const std::string& path);
  // Writes message `index` to `path` as a stored message dated
  // `packedStamp`. False with the reason in *why.
  bool exportMessage(int index, const std::string& path, std::uint32_t packedStamp,
                     std::string* why = nullptr) const;

  // ---- for tests ----------------------------------------------------------
  // Hands a packet to the session as if it had been loaded from nowhere.
  void adopt(std::unique_ptr<packet::TPacket> pkt);
  packet::SaveHooks saveHooks;  // given to every save
  PacketOpenHooks openHooks;    // asked at every load
  packet::FileStream* stream() { return stream_.get(); }

 private:
  // Saving to `name` would write over the file held read-only.
  bool writesOverReadOnly(const std::string& name) const;
  // A save to `name` may not be made because the packet changed under it:
  // `name` is the file that changed, or the packet is not whole.
  bool refusedForChangedFile(const std::string& name);

  std::unique_ptr<packet::TPacket> packet_;
  std::string fileName_;
  std::unique_ptr<packet::FileStream> stream_;
  bool readOnly_ = false;
  std::string changedFile_;
};

// The name of the product that made the open packet ("Unknown" without a
// packet or a match), from the settings' product codes; the matching record
// becomes settings.lastProductIndex.
std::string PacketProductName(const PacketSession& session, Settings& settings);

// The draft of a message we write: From and the origin address are the
// configured name and address (the address only when its zone is set), the
// kludges shown as configured.
MessageEdit OwnMessageDraft(const Settings& settings);

// A message we write names its origin in its MSGID, SEEN-BY, PATH and origin
// line: a record whose origin address has neither net nor node (empty, or
// not an address) has none to name.
bool HasOriginAddress(const TMsgHeaderData& header);

// The width quoted lines are wrapped at: the message editor's.
inline constexpr std::size_t kQuoteWidth = 79;

// A reply to the current message: the draft with the reply's fields
// (packet::MakeReplyFields; a zone the original lacks is the packet's, else
// ours) and the original's body quoted at `quoteWidth`.
struct ReplyDraft {
  MessageEdit edit;
  std::string quote;
};
std::optional<ReplyDraft> MakeReplyDraft(const PacketSession& session, const Settings& settings,
                                         std::size_t quoteWidth);

}  // namespace editor
