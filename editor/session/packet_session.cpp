/*
 * Holds one packet in memory together with the file stream it was read from, and carries the
 * editor's loads, saves and message edits out on it. load opens the file, read-only when writing
 * is refused, and keeps the packet and stream only when the header was read. saveAs and saveHeader
 * refuse to write over a read-only file or over a source whose change watchSource has recorded in
 * changedFile_. Message edits replace or append entries of Messages and set msgsModified. close
 * clears all of this state and runs before every load, new packet and adopted packet.
 */
#include "session/packet_session.h"

#include "session/msg_charset.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "packet/ftn.h"
#include "packet/reply.h"
#include "packet/stored_msg.h"
#include "session/msg_list_model.h"
#include "session/msg_store.h"
#include "session/stored_msg_files.h"

namespace editor {

namespace {

// Both names are one file: the same name, or the same file on the disk.
bool sameFile(const std::string& a, const std::string& b) {
  // An empty name matches nothing; equivalent is only asked about differing spellings, and any
  // error there, such as a missing file, counts as not the same file.
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

bool isRegularFile(const std::string& name) {
  // The error_code overload makes a missing or unreadable path count as not regular instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

// Read-write when the system allows it; a regular file it refuses for want
// of permission read-only, with `readOnly` set. Otherwise the stream that
// failed, whose status tells why.
std::unique_ptr<packet::FileStream> openPacketFile(const std::string& name,
                                                   const PacketOpenHooks& hooks, bool& readOnly) {
  // Cleared first, so the caller never sees a value left over from an earlier call.
  readOnly = false;
  auto rw = std::make_unique<packet::FileStream>();
  // The refuseWrite hook, when set, can skip the read-write attempt and go straight to opening for
  // reading.
  const bool refused = hooks.refuseWrite && hooks.refuseWrite(name);
  if (!refused) {
    if (rw->open(name, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize)) return rw;
    // Only a refusal for want of permission, and only of a regular file (a
    // FIFO opened for reading alone would wait for a writer).
    if (rw->status() != packet::stAccessDenied || !isRegularFile(name)) return rw;
  }
  // Reached after a hook refusal, or after a permission refusal on a regular file.
  auto ro = std::make_unique<packet::FileStream>(name, packet::OpenMode::OpenRead,
                                                 packet::kPacketBufferSize);
  if (ro->status() == packet::stOk) {
    readOnly = true;
    return ro;
  }
  // When reading fails too, the stream returned is the one whose status tells the cause: after a
  // hook refusal the read-only one, since read-write was never tried; otherwise the read-write one
  // with its access-denied status.
  return refused ? std::move(ro) : std::move(rw);
}

// The header with the record's addresses, password and date.
packet::TPktHeader headerWith(const packet::TPacket& pkt, const TPktHeaderData& data) {
  // The header is changed on a copy held in a scratch packet, because SetPacketDate works on a
  // packet; the session's own packet stays untouched.
  packet::TPacket scratch;
  scratch.Header = pkt.Header;
  packet::TPktHeader& h = scratch.Header;
  SetHeaderOrig(h, packet::ParseFtnAddr(data.from));
  SetHeaderDest(h, packet::ParseFtnAddr(data.to));
  // The field is cleared first, so any bytes setPassword leaves unwritten are zero.
  h.Password.fill('\0');
  h.setPassword(data.password);
  packet::SetPacketDate(scratch, data.date);
  return h;
}

}  // namespace

PacketSession::PacketSession() = default;
PacketSession::~PacketSession() = default;

packet::TPktMsg* PacketSession::message(int index) {
  // Null for no packet or an index out of range, so callers may pass any int.
  if (!packet_ || index < 0 || static_cast<std::size_t>(index) >= packet_->Messages.size())
    return nullptr;
  return packet_->Messages[static_cast<std::size_t>(index)].get();
}

const packet::TPktMsg* PacketSession::message(int index) const {
  return const_cast<PacketSession*>(this)->message(index);
}

int PacketSession::lastMsgIndex() const {
  return LastMsgIndexFor(messageCount());
}

bool PacketSession::holdsFile(const std::string& name) const {
  return stream_ && stream_->isOpen() && !name.empty() && stream_->name() == name;
}

bool PacketSession::writesOverReadOnly(const std::string& name) const {
  if (!readOnly_ || !stream_ || !stream_->isOpen()) return false;
  return sameFile(name, stream_->name());
}

bool PacketSession::watchSource() {
  // Only the first change is recorded: once changedFile_ is set it stays until close, and only the
  // call that notices the change returns true.
  if (!packet_ || !changedFile_.empty() || !packet_->SourceChanged()) return false;
  // The open stream's name is preferred; without a stream, the name given to load is used.
  changedFile_ = stream_ && stream_->isOpen() ? stream_->name() : fileName_;
  return true;
}

bool PacketSession::refusedForChangedFile(const std::string& name) {
  watchSource();
  // packet_ is dereferenced unchecked, so callers must hold a packet. A packet that does not
  // report Whole refuses every name, not just the changed file.
  return sameFile(name, changedFile_) || !packet_->Whole();
}

LoadResult PacketSession::load(const std::string& name, const std::function<void()>& opened) {
  // close runs first, so a failed load leaves the session empty with only fileName_ set to the new
  // name.
  close();
  fileName_ = name;
  LoadResult result;
  result.file = name;
  bool readOnly = false;
  std::unique_ptr<packet::FileStream> stream = openPacketFile(name, openHooks, readOnly);
  // An open failure returns openStatus alone; hdrError and msgError keep LoadResult's defaults.
  if (stream->status() != packet::stOk) {
    result.openStatus = stream->status();
    return result;
  }
  // Runs only once the file is open, before the packet is read.
  if (opened) opened();
  packet::PacketLoad load = packet::TPacket::Load(*stream);
  result.hdrError = load.hdrError;
  result.msgError = load.msgError;
  result.damageAt = load.damageAt;
  result.repaired = load.repaired;
  // A packet read with a header error is dropped, so the session keeps neither packet nor stream,
  // while the errors and damage position still reach the caller.
  if (!load.packet) return result;
  result.loaded = load.hdrError == packet::hdrOk;
  if (!result.loaded) return result;
  packet_ = std::move(load.packet);
  stream_ = std::move(stream);
  readOnly_ = readOnly;
  // A packet the loader reports as modified counts as holding changed messages from the start.
  if (load.modified) msgsModified = true;
  return result;
}

SaveResult PacketSession::saveAs(const std::string& name) {
  SaveResult result;
  result.file = name;
  if (!packet_) {
    result.reason = "No packet";
    return result;
  }
  if (name.empty()) {
    result.reason = "No file name";
    return result;
  }
  // The checks run in order (no packet, no name, read-only target, changed or incomplete source),
  // and each returns before anything is written.
  if (writesOverReadOnly(name)) {
    result.reason = kWriteProtectedText;
    return result;
  }
  if (refusedForChangedFile(name)) {
    result.reason = kPacketChangedText;
    return result;
  }
  // A packet made by newPacket has no stream yet, so SavePacketSafely is given an empty one.
  if (!stream_) stream_ = std::make_unique<packet::FileStream>();
  const packet::SaveResult saved = packet::SavePacketSafely(*packet_, name, *stream_, saveHooks);
  result.saved = saved.saved;
  result.reason = saved.reason;
  result.hdrError = saved.write.hdrError;
  result.msgError = saved.write.msgError;
  // Only a successful save moves fileName_; on failure the old name and read-only state stay.
  if (result.saved) {
    fileName_ = name;
    readOnly_ = false;  // the stream is on the saved file now, read-write
  }
  return result;
}

SaveResult PacketSession::saveHeader(const TPktHeaderData& data, const std::string& name) {
  SaveResult result;
  result.file = name;
  if (!packet_) {
    result.reason = "No packet";
    return result;
  }
  const packet::TPktHeader header = headerWith(*packet_, data);
  if (!holdsFile(name)) {
    // No file holds this packet yet: a header alone would make no packet,
    // so the whole packet is written.
    const packet::TPktHeader before = packet_->Header;
    // The new header goes into the packet before the full write so that the write carries it, and
    // the old one is restored on failure, leaving the packet as it was.
    packet_->Header = header;
    result = saveAs(name);
    if (!result.saved) {
      packet_->Header = before;
      return result;
    }
    // The full write saved the messages too, so both flags clear.
    msgsModified = false;
    headerModified = false;
    return result;
  }
  if (refusedForChangedFile(name)) {
    result.reason = kPacketChangedText;
    return result;
  }
  if (readOnly_) {
    result.reason = kWriteProtectedText;
    return result;
  }
  packet::FileStream& s = *stream_;
  // The position is kept and sought back to after writing, so the stream stays where it was.
  const std::uint64_t pos = s.position();
  if (!packet::WriteHeader(header, s) || !s.flush() || !s.seek(pos)) {
    // The system's error text is preferred. The status is reset and the position restored so the
    // stream stays usable, and the in-memory header is left unchanged.
    const int err = s.systemError();
    result.reason = err != 0 ? std::strerror(err) : "Cannot write the header";
    result.hdrError = packet::hdrWriteFailed;
    s.resetStatus();
    s.seek(pos);
    return result;
  }
  // The packet takes the header as it was written, so memory matches the file; msgsModified stays,
  // since only the header reached the file.
  packet_->Header = packet::HeaderAsWritten(header);
  result.saved = true;
  headerModified = false;
  return result;
}

void PacketSession::applyHeaderData(const TPktHeaderData& data) {
  // An all-default record is ignored. headerModified is set only when ApplyHeaderData reports a
  // change, and headerData is refilled from the header so it shows what the header now holds.
  if (!packet_ || data == TPktHeaderData{}) return;
  if (ApplyHeaderData(*packet_, data)) headerModified = true;
  headerData = FillHeaderData(packet_->Header);
}

void PacketSession::newPacket(const packet::TFtnAddr& own) {
  close();
  // After close there is no stream or file name, so the first saveHeader for this packet writes
  // the whole packet through saveAs.
  packet_ = packet::TPacket::FromHeader(NewOwnHeader(own));
}

void PacketSession::close() {
  stream_.reset();
  readOnly_ = false;
  changedFile_.clear();
  packet_.reset();
  msgsModified = false;
  currentMsg = 0;
  fileName_.clear();
}

bool PacketSession::toggleDeleted(int index) {
  // The flag is set only when ToggleDeleted succeeds; no packet or a negative index skips it.
  if (!packet_ || index < 0 || !packet_->ToggleDeleted(static_cast<std::size_t>(index)))
    return false;
  msgsModified = true;
  return true;
}

StoreResult PacketSession::storeMessage(int index, const MessageEdit& edit) {
  packet::TPktMsg* old = message(index);
  if (!old) return {StoreError::NoMessage};
  // The replacement is built before anything changes, so a build failure leaves the packet as it
  // was.
  auto msg = StoreEditedMsg(*old, edit.header, edit.attribute, edit.text, edit.kludgesShown,
                            edit.crByWords);
  if (!msg) return {StoreError::NoMemory};
  // Replacing the pointer frees the old message, so `old` must not be used after this line.
  packet_->Messages[static_cast<std::size_t>(index)] = std::move(msg);
  msgsModified = true;
  return {StoreError::None, static_cast<std::size_t>(index)};
}

StoreResult PacketSession::appendMessage(const MessageEdit& edit) {
  if (!packet_) return {StoreError::NoMessage};
  // The try block covers both the build and the push_back, so an allocation failure in either
  // returns NoMemory and adds nothing.
  try {
    auto msg = BuildAppendedMsg(edit.header, edit.attribute, edit.text, packet::FtnDateText(),
                                packet::NewMsgSerial(), edit.replyLine);
    if (!msg) return {StoreError::NoMemory};
    // When the draft names a charset, it is written into the message before the message joins the
    // packet.
    if (edit.charset) NameCharsetOfNewMsg(*msg, *edit.charset);
    packet_->Messages.push_back(std::move(msg));
  } catch (const std::bad_alloc&) {
    return {StoreError::NoMemory};
  }
  const std::size_t index = packet_->Messages.size() - 1;
  // The appended message becomes the current one.
  currentMsg = static_cast<int>(index);
  msgsModified = true;
  return {StoreError::None, index};
}

int PacketSession::importMessage(const std::string& path) {
  // Without a packet the result is stCannotOpen, the same status as a file that would not open.
  if (!packet_) return packet::stCannotOpen;
  std::unique_ptr<packet::TPktMsg> msg;
  const int status = ImportMsgFile(path, msg);
  if (status != packet::stOk) return status;
  try {
    packet_->Messages.push_back(std::move(msg));
  } catch (const std::bad_alloc&) {
    // A failed push_back leaves the vector unchanged, and the imported message is freed along with
    // msg.
    return packet::kStoredMsgNoMemory;
  }
  currentMsg = static_cast<int>(packet_->Messages.size()) - 1;
  msgsModified = true;
  return packet::stOk;
}

bool PacketSession::exportMessage(int index, const std::string& path, std::uint32_t packedStamp,
                                  std::string* why) const {
  const packet::TPktMsg* msg = message(index);
  if (!msg) {
    if (why) *why = "No such message";
    return false;
  }
  return ExportMsgFile(*msg, path, packedStamp, why);
}

void PacketSession::adopt(std::unique_ptr<packet::TPacket> pkt) {
  close();
  packet_ = std::move(pkt);
}

std::string PacketProductName(const PacketSession& session, Settings& settings) {
  const ProductList* products = settings.products ? &*settings.products : nullptr;
  const packet::TPacket* pkt = session.packet();
  // Without a packet the product codes passed are all zero, but lastProductIndex is still passed.
  if (!pkt) return ProductName(nullptr, 0, 0, 0, 0, settings.lastProductIndex);
  const packet::TPktHeader& h = pkt->Header;
  return ProductName(products, h.ProductHi, h.ProductLo, h.RevMajor, h.RevMinor,
                     settings.lastProductIndex);
}

MessageEdit OwnMessageDraft(const Settings& settings) {
  MessageEdit draft;
  draft.kludgesShown = settings.option(cfShowKludges);
  draft.charset = &packet::DefaultCharset(settings.charsets);
  draft.header.from = settings.config.name.str();
  // The origin address is filled only when the configured zone is set, and its domain is cleared
  // so the formatted text carries none.
  if (settings.config.address.Zone != 0) {
    packet::TFtnAddr a = settings.config.address;
    a.Domain.clear();
    draft.header.origAddr = packet::FormatFtnAddr(a, kMsgAddrMax);
  }
  return draft;
}

bool HasOriginAddress(const TMsgHeaderData& header) {
  // Zone and point are ignored, so "2:0/0" counts as no address.
  const packet::TFtnAddr a = packet::ParseFtnAddr(header.origAddr);
  return a.Net != 0 || a.Node != 0;
}

std::optional<ReplyDraft> MakeReplyDraft(const PacketSession& session, const Settings& settings,
                                         std::size_t quoteWidth) {
  const packet::TPktMsg* original = session.current();
  if (!original || !session.packet()) return std::nullopt;
  // The packet header's origin zone wins; when it is 0, the configured zone is used instead
  // (OrigZone 0 with config zone 2 gives 2).
  const std::uint16_t zone = session.packet()->Header.OrigZone != 0
                                 ? session.packet()->Header.OrigZone
                                 : settings.config.address.Zone;
  const packet::ReplyFields fields = packet::MakeReplyFields(*original, zone);
  // The draft starts as the user's own new message, and the reply fields then overwrite it.
  ReplyDraft draft{OwnMessageDraft(settings), {}};
  // A reply quotes the original's bytes, so it is written in the original's set.
  draft.edit.charset = &packet::CharsetOf(*original, settings.charsets);
  draft.edit.header.to = fields.toName;
  draft.edit.header.subject = fields.subject;
  draft.edit.header.area = fields.area;
  // The destination is set only when the original yields one; otherwise it keeps the own draft's
  // empty value.
  if (fields.dest) draft.edit.header.destAddr = packet::FormatFtnAddr(*fields.dest, kMsgAddrMax);
  draft.edit.replyLine = fields.replyLine;
  // The quote is the original's body, marked with the sender's initials and wrapped to quoteWidth.
  draft.quote =
      packet::QuoteText(original->body(), packet::QuoteInitials(original->fromName()), quoteWidth);
  return draft;
}

}  // namespace editor
