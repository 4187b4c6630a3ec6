// Packet bytes: the guarded mapping of a packet file, its buffer form, and the stream
// over them.
//
// The guard: every mapping is entered into a fixed table read by two signal handlers.
// The lease-break handler (the system signals it when another program opens the file for
// writing or truncates it, and holds that program up until the lease is let go) copies
// the mapped bytes into fresh anonymous memory and moves that memory over the mapping's
// addresses, so every part pointing into it keeps its bytes; then it lets the lease go.
// The bus-error handler covers what a lease cannot: a page of a registered mapping that
// vanished (the file cut while the lease-break time ran out, e.g. with the program
// stopped) is replaced by zero pages and the bytes are marked lost. Both handlers use
// system calls and memcpy only.
#include "packet/packet_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/large_memory.h"
#include "packet/file_stream.h"

namespace packet {

namespace {

constexpr int kSlots = 64;

struct Slot {
  std::atomic<char*> addr{nullptr};  // the mapping's first byte; null for a free slot
  std::atomic<std::size_t> len{0};   // whole pages
  std::atomic<int> fd{-1};           // holds the lease until the bytes are copied in
  std::atomic<bool> lost{false};
  std::atomic<bool> copyStarted{false};  // one copy only, whoever starts it
  std::atomic<bool> copied{false};
  bool taken = false;  // changed with the lease signal blocked
};

Slot g_slots[kSlots];
struct sigaction g_previousBus {};
bool g_installed = false;
int g_leaseSignal = 0;

std::size_t pageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// Lets the slot's lease go (when it still holds one).
void letLeaseGo(Slot& slot) {
  const int fd = slot.fd.exchange(-1);
  if (fd < 0) return;
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  ::close(fd);
}

// Copies the slot's mapped bytes into anonymous memory at the same addresses (once) and
// lets the lease go. Safe in a signal handler.
void copySlotIn(Slot& slot) {
  if (!slot.copyStarted.exchange(true)) {
    char* const addr = slot.addr.load();
    const std::size_t len = slot.len.load();
    void* fresh = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh != MAP_FAILED) {
      std::memcpy(fresh, addr, len);  // a vanished page reads as zeros (onBusError)
      ::mprotect(fresh, len, PROT_READ);
      if (::mremap(fresh, len, len, MREMAP_MAYMOVE | MREMAP_FIXED, addr) == MAP_FAILED)
        ::munmap(fresh, len);
      else
        slot.copied = true;
    }
    // Without memory for the copy the bytes stay mapped, unguarded: a cut file then
    // shows as lost bytes, never as a crash, and the bytes never count as unchanged.
  }
  letLeaseGo(slot);
}

void onLeaseBreak(int, siginfo_t* info, void*) {
  const int savedErrno = errno;
  for (Slot& slot : g_slots)
    if (slot.addr.load() != nullptr && slot.fd.load() == info->si_fd && info->si_fd >= 0)
      copySlotIn(slot);
  errno = savedErrno;
}

void onBusError(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  char* const at = static_cast<char*>(info->si_addr);
  for (Slot& slot : g_slots) {
    char* const addr = slot.addr.load();
    const std::size_t len = slot.len.load();
    if (addr == nullptr || at < addr || at >= addr + len) continue;
    const std::size_t page = pageSize();
    char* const from = addr + static_cast<std::size_t>(at - addr) / page * page;
    ::mmap(from, static_cast<std::size_t>(addr + len - from), PROT_READ,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    slot.lost = true;
    errno = savedErrno;
    return;  // the access is made again and reads zeros
  }
  // Not a packet's bytes: whoever handled bus errors before handles it.
  if (g_previousBus.sa_flags & SA_SIGINFO) {
    if (g_previousBus.sa_sigaction != nullptr) g_previousBus.sa_sigaction(sig, info, context);
    return;
  }
  if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN) {
    g_previousBus.sa_handler(sig);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);  // the access faults again and ends the program as usual
}

bool installHandlers() {
  if (g_installed) return true;
  g_leaseSignal = SIGRTMIN + 5;
  struct sigaction lease {};
  lease.sa_sigaction = onLeaseBreak;
  lease.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&lease.sa_mask);
  struct sigaction bus {};
  bus.sa_sigaction = onBusError;
  bus.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
  sigemptyset(&bus.sa_mask);
  if (::sigaction(g_leaseSignal, &lease, nullptr) != 0) return false;
  if (::sigaction(SIGBUS, &bus, &g_previousBus) != 0) return false;
  g_installed = true;
  return true;
}

// Holds the lease signal off while the slot table changes.
class LeaseSignalBlock {
 public:
  LeaseSignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    if (g_leaseSignal != 0) sigaddset(&set, g_leaseSignal);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~LeaseSignalBlock() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  LeaseSignalBlock(const LeaseSignalBlock&) = delete;
  LeaseSignalBlock& operator=(const LeaseSignalBlock&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

PacketBytes* PacketBytes::NewBuffer(std::size_t size) {
  auto* bytes = new (std::nothrow) PacketBytes;
  if (bytes == nullptr) return nullptr;
  // A large buffer in large memory, made present at once: it is about to be filled.
  char* data = nullptr;
  if (!base::kHeapWatched && size >= base::kLargeArray) {
    data = static_cast<char*>(base::MapLarge(size, true));
    if (data != nullptr) bytes->mapLen_ = size;
  }
  if (data == nullptr) data = new (std::nothrow) char[size == 0 ? 1 : size];
  if (data == nullptr) {
    delete bytes;
    return nullptr;
  }
  bytes->data_ = data;
  bytes->size_ = size;
  return bytes;
}

PacketBytes* PacketBytes::MapFile(const FileStream& file) {
  if (!file.isOpen()) return nullptr;
  struct stat before {};
  if (::fstat(file.fd(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size <= 0)
    return nullptr;
  // A descriptor of our own, read-only: the lease is taken on it and it is let go with it.
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", file.fd());
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  LeaseSignalBlock block;
  if (!installHandlers()) {
    ::close(fd);
    return nullptr;
  }
  int freeSlot = -1;
  for (int i = 0; i < kSlots && freeSlot < 0; ++i)
    if (!g_slots[i].taken) freeSlot = i;
  struct stat st {};
  if (freeSlot < 0 || ::fstat(fd, &st) != 0 || st.st_dev != before.st_dev ||
      st.st_ino != before.st_ino || ::fcntl(fd, F_SETSIG, g_leaseSignal) != 0 ||
      ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  // Under the lease nobody changes the file any more; its size is now the one to map.
  auto* bytes = new (std::nothrow) PacketBytes;
  void* addr = MAP_FAILED;
  std::size_t len = 0;
  if (bytes != nullptr && ::fstat(fd, &st) == 0 && st.st_size > 0) {
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    len = (size + pageSize() - 1) / pageSize() * pageSize();
    // Not made present: the load reads the file (ReadAt), and only the pages of the
    // messages looked at are ever touched.
    addr = ::mmap(nullptr, len, PROT_READ, MAP_PRIVATE, fd, 0);
    bytes->size_ = size;
  }
  if (addr == MAP_FAILED) {
    delete bytes;
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return nullptr;
  }
  Slot& slot = g_slots[freeSlot];
  slot.taken = true;
  slot.len = len;
  slot.fd = fd;
  slot.lost = false;
  slot.copyStarted = false;
  slot.copied = false;
  slot.addr = static_cast<char*>(addr);
  bytes->data_ = static_cast<const char*>(addr);
  bytes->mapLen_ = len;
  bytes->slot_ = freeSlot;
  bytes->mapped_ = true;
  bytes->readFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // without it, no ReadAt
  return bytes;
}

PacketBytes::~PacketBytes() {
  if (!mapped_) {
    if (mapLen_ > 0)
      base::UnmapLarge(const_cast<char*>(data_), mapLen_);
    else
      delete[] data_;
    return;
  }
  if (readFd_ >= 0) ::close(readFd_);
  {
    LeaseSignalBlock block;
    Slot& slot = g_slots[slot_];
    letLeaseGo(slot);
    slot.addr = nullptr;
    slot.taken = false;
  }
  ::munmap(const_cast<char*>(data_), mapLen_);
}

bool PacketBytes::lost() const {
  return mapped_ && g_slots[slot_].lost.load();
}
bool PacketBytes::copiedIn() const {
  return mapped_ && g_slots[slot_].copied.load();
}

bool PacketBytes::ReadAt(std::uint64_t at, char* into, std::size_t n) const {
  if (!mapped_ || readFd_ < 0 || at > size_ || size_ - at < n) return false;
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(readFd_, into + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  // The file is the mapping's bytes while the lease holds. A break copies the mapping in
  // before it lets the other program go on, and it runs on this thread: had it come before
  // or during the read, the copy has started by now.
  const Slot& slot = g_slots[slot_];
  return !slot.copyStarted.load() && slot.fd.load() >= 0;
}

void PacketBytes::CopyIn() {
  if (!mapped_) return;
  LeaseSignalBlock block;
  copySlotIn(g_slots[slot_]);
}

void PacketBytes::LetLeaseGo() {
  if (!mapped_) return;
  LeaseSignalBlock block;
  letLeaseGo(g_slots[slot_]);
}

void PacketBytes::SetLoadSum(std::uint64_t sum) {
  if (!mapped_) return;
  Slot& slot = g_slots[slot_];
  LeaseSignalBlock block;
  const int fd = slot.fd.load();
  // Held all along (a break, even one still pending, has started the copy or given up
  // the lease): the bytes summed are the file's.
  if (fd >= 0 && !slot.lost && !slot.copyStarted && ::fcntl(fd, F_GETLEASE) == F_RDLCK) {
    loadSum_ = sum;
    sumTaken_ = true;
  }
}

bool PacketBytes::Unchanged() {
  if (!mapped_) return true;
  Slot& slot = g_slots[slot_];
  {
    LeaseSignalBlock block;
    const int fd = slot.fd.load();
    // Held (and not being broken): no other program can have written the file.
    if (fd >= 0 && !slot.lost && ::fcntl(fd, F_GETLEASE) == F_RDLCK) return true;
    // Broken, let go, or already copied: make sure the bytes are in private memory, where
    // nothing changes them, before they are judged.
    copySlotIn(slot);
  }
  if (slot.lost || !slot.copied || !sumTaken_) return false;
  if (verdict_ == Verdict::Unknown)
    verdict_ = Checksum(data_, size_) == loadSum_ ? Verdict::Same : Verdict::Different;
  return verdict_ == Verdict::Same;
}

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full,
                        kP3 = 0x165667B19E3779F9ull, kP4 = 0x85EBCA77C2B2AE63ull;

std::uint64_t rotl(std::uint64_t x, int r) {
  return (x << r) | (x >> (64 - r));
}
std::uint64_t mix(std::uint64_t acc, std::uint64_t word) {
  return rotl(acc + word * kP2, 31) * kP1;
}
std::uint64_t wordAt(const char* data, std::size_t at) {
  std::uint64_t w;
  std::memcpy(&w, data + at, sizeof w);
  return w;
}

}  // namespace

void ChecksumRun::blocks(const char* data, std::size_t n) {
  std::uint64_t lane[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
  for (std::size_t at = 0; at + 32 <= n; at += 32)
    for (int i = 0; i < 4; ++i)
      lane[i] = mix(lane[i], wordAt(data, at + 8 * static_cast<std::size_t>(i)));
  for (int i = 0; i < 4; ++i) lane_[i] = lane[i];
}

std::uint64_t ChecksumRun::finish(const char* data, std::size_t n, std::size_t total) const {
  std::uint64_t h = rotl(lane_[0], 1) + rotl(lane_[1], 7) + rotl(lane_[2], 12) + rotl(lane_[3], 18);
  for (int i = 0; i < 4; ++i) h = (h ^ mix(0, lane_[i])) * kP1 + kP4;
  h += total;
  std::size_t at = 0;
  for (; n - at >= 8; at += 8) h = rotl(h ^ mix(0, wordAt(data, at)), 27) * kP1 + kP4;
  for (; at < n; ++at) h = rotl(h ^ (static_cast<std::uint8_t>(data[at]) * kP3), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

std::uint64_t Checksum(const char* data, std::size_t size) {
  ChecksumRun run;
  const std::size_t whole = size / 32 * 32;
  run.blocks(data, whole);
  return run.finish(data + whole, size - whole, size);
}

bool BytesStream::read(void* dst, std::size_t n) {
  if (n == 0) return status_ == stOk;  // nothing asked, nothing past the end
  const std::uint64_t end = size();
  if (status_ != stOk || pos_ > end || end - pos_ < n) {
    std::memset(dst, 0, n);
    return status_ != stOk ? false : fail(stReadPastEnd);
  }
  std::memcpy(dst, bytes_->data() + pos_, n);
  pos_ += n;
  return true;
}

bool BytesStream::seek(std::uint64_t pos) {
  if (status_ != stOk) return false;
  pos_ = pos;
  return true;
}

const std::uint8_t* BytesStream::peek(std::size_t n) {
  const std::uint64_t end = size();
  if (!bytes_ || pos_ > end || end - pos_ < n) return nullptr;
  return reinterpret_cast<const std::uint8_t*>(bytes_->data() + pos_);
}

}  // namespace packet
